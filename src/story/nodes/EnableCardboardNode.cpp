/*
 * Sets the headset's stereo rendering to a stored flag on entry and moves on in the same call.
 */
#include "story/nodes/EnableCardboardNode.h"

#include "platform/core/Format.h"
#include "platform/world/Headset.h"
#include "platform/world/Reflect.h"
#include "platform/world/World.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(EnableCardboardNode)
{
    type.Field("_enabled", &EnableCardboardNode::_enabled)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Enable Cardboard"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Switches the headset's stereo rendering on or off, then moves on."));
}

void EnableCardboardNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    // Requires a current world, since the headset is reached through it. The flag defaults to
    // false, so a node left unconfigured turns stereo off.
    Engine::World::Current().GetHeadset().SetStereoEnabled(_enabled);
    Skip();
}

std::string EnableCardboardNode::ToViewString() const
{
    // For example, a true flag reads "Cardboard To : Enabled".
    return Engine::Format("Cardboard To : {0}", _enabled ? "Enabled" : "Disabled");
}

} // namespace Tarn::Corvale::Vignette::Data
