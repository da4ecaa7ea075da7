/*
 * Turns finger reports that arrive between frames into one fixed list of touches per frame. Press,
 * Move and Release only edit the finger records; Sample, run in the world's time phase, derives
 * each phase and delta from them and rebuilds the list. Input reads that list through the current
 * world's TouchScreen, so a report shows up only after the next Sample.
 */
#include "platform/gui/TouchInput.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <string>

namespace Engine
{

TouchScreen::TouchScreen(World& world) : world_(world)
{
    // The handler captures this, so the destructor has to unregister it before the object goes
    // away.
    handler_ = world.AddPhaseHandler(FramePhase::Time, [this] { Sample(); });
}

TouchScreen::~TouchScreen()
{
    world_.RemovePhaseHandler(handler_);
}

void TouchScreen::Press(int fingerId, Vector2 position)
{
    // Only a finger still down matches; pressing a released id that is not yet sampled adds a
    // second record.
    for (Finger& finger : fingers_)
        if (finger.id == fingerId && finger.down)
        {
            finger.position = position;
            return;
        }
    fingers_.push_back({fingerId, position, position, true, true});
}

void TouchScreen::Move(int fingerId, Vector2 position)
{
    for (Finger& finger : fingers_)
        if (finger.id == fingerId && finger.down)
            finger.position = position;
}

void TouchScreen::Release(int fingerId)
{
    // The record stays in the list so that Sample can still report the end of the touch.
    for (Finger& finger : fingers_)
        if (finger.id == fingerId)
            finger.down = false;
}

void TouchScreen::Sample()
{
    frame_.clear();
    for (Finger& finger : fingers_)
    {
        Touch touch;
        touch.fingerId = finger.id;
        touch.position = finger.position;
        // A press at (10, 10) moved to (14, 10) before the first sample begins at (14, 10) with
        // zero delta.
        touch.deltaPosition = finger.new_ ? Vector2() : finger.position - finger.sampledPosition;
        // The order matters: new is tested before released, and released before movement, so an
        // ending touch may carry a nonzero delta.
        touch.phase = finger.new_                        ? TouchPhase::Began
                      : !finger.down                     ? TouchPhase::Ended
                      : touch.deltaPosition == Vector2() ? TouchPhase::Stationary
                                                         : TouchPhase::Moved;
        frame_.push_back(touch);
        finger.sampledPosition = finger.position;
        finger.new_ = false;
    }
    // A finger pressed and released between two frames is seen as begun, and ends in the next one.
    std::erase_if(fingers_,
                  [this](const Finger& finger)
                  {
                      return !finger.down &&
                             std::any_of(frame_.begin(), frame_.end(),
                                         [&](const Touch& touch)
                                         { return touch.fingerId == finger.id && touch.phase == TouchPhase::Ended; });
                  });
}

int Input::TouchCount()
{
    return static_cast<int>(TouchScreen::Of(World::Current()).Touches().size());
}

Touch Input::GetTouch(int index)
{
    const auto& touches = TouchScreen::Of(World::Current()).Touches();
    // The sign is checked before the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw ArgumentOutOfRangeException("index", std::to_string(index), "No touch has this index.");
    return touches[static_cast<std::size_t>(index)];
}

} // namespace Engine
