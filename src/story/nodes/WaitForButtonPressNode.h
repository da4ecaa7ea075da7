#pragma once
// WaitForButtonPressNode (menu "Wait For Button Press"): offers one output per on-screen button.
// Binder i names the object of button i; pressing that button takes output i.
//
// Enter attaches a click listener to the button of every binder. A binder that finds no button is
// reported as an error naming it, and the node waits on the other buttons. The first press detaches
// every listener and takes the pressed button's output, inside the button's click; a button whose
// output is missing or unconnected ends the graph. Exit detaches whatever is still attached, so a
// node left by other means is never moved on by a later press. Two binders naming the same button:
// a press takes the output of the first.

#include "entities/Binder.h"
#include "platform/ui/Button.h"
#include "story/graph/VignetteNode.h"
#include "story/nodes/GazeTargets.h"
#include "story/nodes/NodeListener.h"

#include <vector>

namespace Tarn::Corvale::Vignette::Data
{

class WaitForButtonPressNode : public Plotweaver::VignetteData::VignetteNode, public IGazeTargets
{
    TARN_OBJECT(WaitForButtonPressNode, Plotweaver::VignetteData::VignetteNode,
                "Tarn.Corvale.Vignette.Data.WaitForButtonPressNode")

public:
    using Binder = Corvale::Data::Entities::Binder;

    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Variable();
    }
    /// The base checks, and a warning when there are no buttons or their number differs from the
    /// number of outputs.
    Plotweaver::Graph::ContentValidation Validate() override;
    void Enter(const std::any& input) override;
    /// Detaches every listener still attached. Idempotent.
    std::any Exit() override;

    /// While waiting: the objects of the buttons still listened to, in binder order.
    void CollectGazeTargets(std::vector<Engine::SceneObject*>& targets) const override;

    const std::vector<Binder>& Binders() const noexcept { return _binders; }
    void SetBinders(std::vector<Binder> binders) { _binders = std::move(binders); }
    /// Stored with the node; nothing reads it.
    bool Active() const noexcept { return _active; }
    void SetActive(bool active) noexcept { _active = active; }

    /// Whether the node listens to at least one button.
    bool IsWaiting() const noexcept;

private:
    void OnButtonClicked(int index);
    void DetachAll() noexcept;

    std::vector<Binder> _binders;
    bool _active = false;

    // By binder index; an entry stays empty (and its listener detached) when the binder found no
    // button.
    std::vector<Engine::Ref<Engine::Button>> buttons;
    std::vector<NodeListener<>> listeners_;
};

} // namespace Tarn::Corvale::Vignette::Data
