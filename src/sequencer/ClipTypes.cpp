/*
 * Fills the engine's shared type registry with the sequencer's clip nodes and one component they
 * rely on. It keeps no state of its own.
 */
#include "sequencer/ClipTypes.h"

#include "platform/core/TypeInfo.h"
#include "sequencer/BindAudioBankNode.h"
#include "sequencer/BindAudioClipNode.h"
#include "sequencer/BindAudioNode.h"
#include "sequencer/ControlDiscreteSwitchSequencerNode.h"
#include "sequencer/CrossFadeAnimationNode.h"
#include "sequencer/MixerParameterNode.h"
#include "sequencer/PlayParticleSystemNode.h"
#include "sequencer/RendererActiveNode.h"
#include "sequencer/ScreenFadeNode.h"
#include "sequencer/SequenceLegacyAnim.h"
#include "sequencer/TypewriterNode.h"

namespace Tarn::Corvale::Sequencer
{

// Types are listed by hand, so a new clip kind is not registered here until its header and a line
// are added.
void RegisterClipTypes()
{
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<Data::ScreenFadeNode>();
    registry.Register<Data::BindAudioNode>();
    registry.Register<Data::BindAudioClipNode>();
    registry.Register<Data::BindAudioBankNode>();
    // Not a clip node but the component that CrossFadeAnimationPlayable looks up on its target.
    registry.Register<Tarn::Sequencer::SequenceLegacyAnim>();
    registry.Register<Data::CrossFadeAnimationNode>();
    registry.Register<Data::MixerParameterNode>();
    registry.Register<Data::PlayParticleSystemNode>();
    registry.Register<Data::TypewriterNode>();
    registry.Register<Data::RendererActiveNode>();
    registry.Register<Data::ControlDiscreteSwitchSequencerNode>();
}

} // namespace Tarn::Corvale::Sequencer
