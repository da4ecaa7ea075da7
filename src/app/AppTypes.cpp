#include "app/AppTypes.h"

#include "app/ScriptPlayer.h"
#include "entities/EntityTypes.h"

namespace Tarn::Corvale
{

void RegisterAppTypes()
{
    Data::RegisterEntityTypes();
    Engine::TypeRegistry::Instance().Register<Vignette::ScriptPlayer>();
}

} // namespace Tarn::Corvale
