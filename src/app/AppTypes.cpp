#include "app/AppTypes.h"

#include "app/ScriptPlayer.h"
#include "story/graph/StoryGraphTypes.h"

namespace Tarn::Corvale
{

void RegisterAppTypes()
{
    Plotweaver::RegisterStoryGraphTypes();
    Engine::TypeRegistry::Instance().Register<Vignette::ScriptPlayer>();
}

} // namespace Tarn::Corvale
