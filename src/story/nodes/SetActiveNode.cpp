/*
 * Resolves the binder, switches the target's active state and moves on, all within Enter.
 */
#include "story/nodes/SetActiveNode.h"

#include "entities/NodeBinding.h"
#include "platform/core/Format.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(SetActiveNode)
{
    type.Field("_binder", &SetActiveNode::_binder)
        .Field("_active", &SetActiveNode::_active)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Set Active"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Sets the bound scene object active or inactive, then moves on."));
}

void SetActiveNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    // Target() yields a reference, so once BindOrSkip succeeds this pointer is set and needs no
    // null test.
    Engine::SceneObject* target = nullptr;
    if (!Corvale::Data::Entities::BindOrSkip(*this, [&] { target = &_binder.Target(); }))
        return;
    // Done before Skip, so that whatever the story enters next finds the object in its new state.
    target->SetActive(_active);
    Skip();
}

std::string SetActiveNode::ToViewString() const
{
    return Engine::Format("{0}\nTo : {1}", _binder.ToString(), _active ? "Active" : "Inactive");
}

} // namespace Tarn::Corvale::Vignette::Data
