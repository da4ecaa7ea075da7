/*
 * Turns a click on one of several buttons into a choice of output. Enter fills `buttons` and
 * `listeners_` side by side, both indexed by binder, and each listener carries its index to
 * OnButtonClicked. Whether the node is waiting is read from the listeners themselves, so detaching
 * them is all it takes to end the wait.
 */
#include "story/nodes/WaitForButtonPressNode.h"

#include "entities/CorvaleException.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/world/Reflect.h"
#include "story/graph/NodeMenuAttribute.h"

#include <algorithm>

namespace Tarn::Corvale::Vignette::Data
{

TARN_DEFINE_TYPE(WaitForButtonPressNode)
{
    type.Field("_binders", &WaitForButtonPressNode::_binders)
        .Field("_active", &WaitForButtonPressNode::_active)
        .Implements<IGazeTargets>()
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Wait For Button Press"))
        .Attribute(Plotweaver::VignetteData::NodeHelpAttribute(
            "Waits until one of the bound on-screen buttons is pressed and leaves through the output of that "
            "button: output 0 for the first binder, output 1 for the second, and so on."));
}

// A mismatch is only a warning, since the node can still run: with three buttons and two outputs
// the third button ends the graph, and a surplus output is simply not taken.
Plotweaver::Graph::ContentValidation WaitForButtonPressNode::Validate()
{
    Plotweaver::Graph::ContentValidation validation = VignetteNode::Validate();
    if (_binders.empty())
        validation.Warning(this, "(ID:{0}) Wait For Button Press has no buttons.", NodeID);
    else if (_binders.size() != Children.size())
        validation.Warning(this, "(ID:{0}) Wait For Button Press has {1} buttons but {2} outputs.", NodeID,
                           _binders.size(), Children.size());
    return validation;
}

void WaitForButtonPressNode::Enter(const std::any& input)
{
    VignetteNode::Enter(input);
    // Covers an Enter that was not preceded by Exit. Clearing before the resize matters too:
    // resize alone would keep old entries, and a binder that fails this time would still show its
    // earlier button.
    DetachAll();
    buttons.clear();
    listeners_.clear();
    buttons.resize(_binders.size());
    listeners_.resize(_binders.size());
    for (std::size_t i = 0; i < _binders.size(); ++i)
    {
        const int index = static_cast<int>(i);
        Engine::Log::Info(Engine::Format("Binder {0}", index), this);
        Engine::Button* button = nullptr;
        // Caught per binder, so one failure does not keep the later ones from being bound. The
        // failed index keeps its empty entry, and the others keep their output numbers.
        try
        {
            button = _binders[i].GetComponent<Engine::Button>();
        }
        catch (const Corvale::CorvaleException& error)
        {
            Log().Error(this, "Binder {0}: {1}", index, error.Message());
            continue;
        }
        if (button == nullptr)
        {
            Log().Error(this, "Unable to find Button for Binder {0} ({1}).", index, _binders[i].ToString());
            continue;
        }
        buttons[i] = button;
        // The index is captured by value, as the listener outlives this loop pass.
        listeners_[i].Attach(*button, button->OnClick(), [this, index] { OnButtonClicked(index); });
    }
}

void WaitForButtonPressNode::OnButtonClicked(int index)
{
    Engine::Log::Info(Engine::Format("Index: {0}", index), this);
    // Comes before the choice of output, so that a second listener on the same button can no
    // longer act and the next node starts with this one no longer listening.
    DetachAll();
    // A binder without an output (more buttons than outputs) ends the graph like an unconnected one.
    if (index < static_cast<int>(Children.size()))
        SelectChild(index);
    else
        EndVignette();
}

std::any WaitForButtonPressNode::Exit()
{
    DetachAll();
    return {};
}

// Entries are detached but not removed, which keeps both vectors aligned by binder index.
void WaitForButtonPressNode::DetachAll() noexcept
{
    for (NodeListener<>& listener : listeners_)
        listener.Detach();
}

bool WaitForButtonPressNode::IsWaiting() const noexcept
{
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [](const NodeListener<>& listener) { return listener.IsAttached(); });
}

// Appends without clearing `targets`. Both vectors have the same length, so one index serves both.
// An object is added twice when two binders name its button.
void WaitForButtonPressNode::CollectGazeTargets(std::vector<Engine::SceneObject*>& targets) const
{
    for (std::size_t i = 0; i < listeners_.size(); ++i)
        if (Engine::Button* button = buttons[i].GetIfPresent(); button != nullptr && listeners_[i].IsAttached())
            targets.push_back(&button->GetSceneObject());
}

} // namespace Tarn::Corvale::Vignette::Data
