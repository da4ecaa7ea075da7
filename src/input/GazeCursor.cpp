/*
 * Moves and scales a reticle from the gaze events of the application's input module. Enabling
 * subscribes OnGazeChange and disabling removes it; each event first settles the hover state
 * through SetHover and places the cursor only while hovering.
 */
#include "input/GazeCursor.h"

#include "core/SceneObjectExtensions.h"
#include "input/PointerHighlight.h"
#include "platform/world/Reflect.h"
#include "platform/world/Transform.h"

namespace Tarn::Corvale::UI
{

TARN_DEFINE_TYPE(GazeCursor)
{
    type.Field("_hoverState", &GazeCursor::_hoverState)
        .Field("_optimalScaleDistance", &GazeCursor::_optimalScaleDistance)
        .Field("_optimalScale", &GazeCursor::_optimalScale)
        .Field("_nearClipDistance", &GazeCursor::_nearClipDistance);
}

void GazeCursor::OnEnable()
{
    // Without an input module the cursor stays unsubscribed, and the lookup is tried again only at
    // the next enabling.
    Input::CorvaleInputModule* input = Input::AppInputModule();
    if (input == nullptr)
        return;
    listenedTo_ = input;
    listening_ = input->GazeChange.AddListener([this](Engine::PointerEventData* gaze) { OnGazeChange(gaze); });
}

void GazeCursor::OnDisable()
{
    if (Input::CorvaleInputModule* input = listenedTo_.GetIfPresent(); input != nullptr && listening_)
        input->GazeChange.RemoveListener(*listening_);
    listening_.reset();
    listenedTo_ = nullptr;
}

void GazeCursor::SetHover(bool hover)
{
    if (hover == _hover)
        return;
    _hover = hover;
    if (Engine::SceneObject* look = _hoverState.GetIfPresent())
        look->SetActive(hover);
}

void GazeCursor::OnGazeChange(Engine::PointerEventData* gaze)
{
    // A null record and a raycast without a live object both count as looking at nothing.
    Engine::SceneObject* hit = gaze != nullptr ? gaze->currentRaycast.sceneObject.GetIfPresent() : nullptr;
    if (hit == nullptr)
    {
        SetHover(false);
        return;
    }
    SetHover(Core::SceneObjectExtensions::GetComponentInAncestor<Input::IPointerHighlightHandler>(hit) != nullptr);
    // SetHover has just updated `_hover`, so this tests the present gaze and not the previous one.
    if (!_hover)
        return;
    // The scale grows in step with the distance: with `_optimalScaleDistance` 2, a hit at 4
    // doubles `_optimalScale`. The near clip offset moves the cursor but does not enter the scale.
    const float distance = gaze->currentRaycast.distance;
    Engine::Transform& transform = GetTransform();
    transform.SetLocalPosition({0, 0, distance + _nearClipDistance});
    // A zero optimal distance would make the scale undefined; the cursor then keeps its scale.
    if (_optimalScaleDistance != 0)
        transform.SetLocalScale(_optimalScale * (distance / _optimalScaleDistance));
}

} // namespace Tarn::Corvale::UI
