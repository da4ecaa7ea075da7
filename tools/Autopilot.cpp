/*
 * Steers a simulated user one frame at a time: BeforeFrame gathers the targets of the waiting
 * story, takes the first, turns the headset toward it and taps the trigger if it is a button. The
 * current target and the next tap time last between calls, so a new target is logged once and taps
 * stay apart.
 */
#include "Autopilot.h"

#include "StoryWaits.h"

#include "input/CorvaleInputModule.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/world/Headset.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

namespace Corvale::Tools
{

void Autopilot::CollectTargets(Engine::World& world, std::vector<Engine::SceneObject*>& targets)
{
    std::vector<UserWait> waits;
    CollectUserWaits(world, waits);
    for (const UserWait& wait : waits)
        targets.insert(targets.end(), wait.targets.begin(), wait.targets.end());
}

void Autopilot::BeforeFrame(Engine::World& world, double gameDelta)
{
    Engine::Headset& headset = world.GetHeadset();
    turner_.ReleaseTaps(headset);

    targets_.clear();
    CollectTargets(world, targets_);
    Engine::SceneObject* target = targets_.empty() ? nullptr : targets_.front();
    if (target != current_.GetIfPresent())
    {
        current_ = target;
        if (target != nullptr)
            Engine::Log::Info(Engine::Format("autopilot: turning to '{0}'", target->Name()));
    }
    Engine::Transform* view = HeadTurner::View(world);
    if (target == nullptr || view == nullptr)
        return;

    const bool facing =
        turner_.TurnToward(headset, HeadTurner::Facing(*view, target->GetTransform().Position()), gameDelta, speed_);
    // The clock has not yet advanced, so the coming delta is added: at 4.75 with a delta of 0.25,
    // now is 5.0 and the next tap waits until 6.0.
    const double now = world.Clock().gameTime + gameDelta;
    if (!facing || target->GetComponent<Engine::Button>() == nullptr || now < nextTap_)
        return;
    const auto* input = Tarn::Corvale::Input::AppInputModule();
    if (input == nullptr || input->TriggerButton().empty())
        return;
    turner_.Tap(headset, input->TriggerButton());
    nextTap_ = now + TapInterval;
}

} // namespace Corvale::Tools
