/*
 * Describes the clip's stored fields, carries out its step on the switch and words that step for
 * display. PerformInstantAction and ToViewString choose in the same order, so a change to one must
 * be made in the other.
 */
#include "sequencer/ControlDiscreteSwitchSequencerNode.h"

#include "input/DiscreteSwitch.h"
#include "platform/core/Exceptions.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "sequencer/SequenceGraph.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(ControlDiscreteSwitchSequencerNode)
{
    type.Field("_decrement", &ControlDiscreteSwitchSequencerNode::_decrement)
        .Field("_jump", &ControlDiscreteSwitchSequencerNode::_jump)
        .Field("_jumpValue", &ControlDiscreteSwitchSequencerNode::_jumpValue)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Control Discrete Switch", SequenceGraph::StaticType()));
}

void ControlDiscreteSwitchSequencerNode::PerformInstantAction()
{
    auto* discrete = Target().GetComponent<Input::DiscreteSwitch>();
    if (discrete == nullptr)
        throw Engine::NullReferenceException("The target has no DiscreteSwitch.");
    // A jump wins over the direction: with _jump and _decrement both set and _jumpValue 3, this
    // calls Jump(3) and ToViewString gives "Jump -> 3".
    if (_jump)
        discrete->Jump(_jumpValue);
    else if (_decrement)
        discrete->Decrement();
    else
        discrete->Increment();
}

std::string ControlDiscreteSwitchSequencerNode::ToViewString() const
{
    if (_jump)
        return "Jump -> " + std::to_string(_jumpValue);
    return _decrement ? "Decrement" : "Increment";
}

} // namespace Tarn::Corvale::Sequencer::Data
