#pragma once
// WaitingNode: the base of story nodes that find a component through their binder and wait for one
// of its hooks (a sequence player's Finished, a switch's trigger, a script player's Ended).
//
// The node calls WaitFor with the component, its hook and the reaction; the reaction calls
// StopWaiting before it moves the story on. The base detaches the listener on Exit, so a node left
// by other means never moves the story on later, and checks in each frame step that the component
// still exists: when it was destroyed while the node waits, the node warns "<what> destroyed while
// waiting" and moves on. Enter counts a visit in `visits_` so that code which called out can tell
// whether the node was left meanwhile.

#include "story/graph/VignetteNode.h"
#include "story/nodes/NodeListener.h"

#include <any>
#include <string_view>
#include <utility>

namespace Tarn::Corvale::Vignette::Data
{

template <class... HookArgs> class WaitingNode : public Plotweaver::VignetteData::VignetteNode
{
public:
    Plotweaver::VignetteData::OutputRule GetOutputRule() const override
    {
        return Plotweaver::VignetteData::OutputRule::Passthrough();
    }
    bool TakesTime() const override { return true; }

    /// Moves on with a warning when the component waited on was destroyed.
    void Update() override
    {
        if (listener_.IsAttached() && !Engine::IsPresent(listener_.Owner()))
        {
            Log().Warning(this, vanishedWarning_);
            StopWaiting();
            Skip();
        }
    }
    /// Ends the visit and detaches the listener. Idempotent.
    std::any Exit() override
    {
        visits_.Exit();
        StopWaiting();
        return {};
    }

    /// The node listens to its component's hook.
    bool IsWaiting() const noexcept { return listener_.IsAttached(); }

protected:
    using Hook = Engine::EventHook<HookArgs...>;

    /// `vanishedWarning`: the warning when the component is destroyed while the node waits.
    explicit WaitingNode(std::string_view vanishedWarning) : vanishedWarning_(vanishedWarning) {}

    /// Listens to `hook` of `target` (the component that owns it); a listener attached before goes.
    void WaitFor(Engine::Object& target, Hook& hook, typename Hook::Listener reaction)
    {
        listener_.Attach(target, hook, std::move(reaction));
    }
    void StopWaiting() noexcept { listener_.Detach(); }

    NodeVisits visits_;

private:
    std::string_view vanishedWarning_;
    NodeListener<HookArgs...> listener_;
};

} // namespace Tarn::Corvale::Vignette::Data
