#include "sequencer/ClipTypes.h"

#include "platform/core/TypeInfo.h"
#include "sequencer/BindAudioBankNode.h"
#include "sequencer/BindAudioClipNode.h"
#include "sequencer/BindAudioNode.h"
#include "sequencer/ScreenFadeNode.h"

namespace Tarn::Corvale::Sequencer
{

void RegisterClipTypes()
{
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<Data::ScreenFadeNode>();
    registry.Register<Data::BindAudioNode>();
    registry.Register<Data::BindAudioClipNode>();
    registry.Register<Data::BindAudioBankNode>();
}

} // namespace Tarn::Corvale::Sequencer
