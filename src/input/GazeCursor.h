#pragma once
// GazeCursor: the gaze reticle, normally placed under the camera (its local z axis is the view
// direction). On every gaze change of the application's input module it shows its hover look while
// the gaze rests on something highlightable (an object, or one of its ancestors, that carries an
// IPointerHighlightHandler), and then sits at the hit distance (plus `_nearClipDistance`) with a
// scale that keeps its apparent size. Off anything highlightable it keeps its last placement.
// Namespace Tarn::Corvale::UI.

#include "input/CorvaleInputModule.h"
#include "platform/events/PointerEvents.h"
#include "platform/math/Vector.h"
#include "platform/world/Component.h"
#include "platform/world/SceneObject.h"

#include <optional>

namespace Tarn::Corvale::UI
{

class GazeCursor : public Engine::Component
{
    TARN_OBJECT(GazeCursor, Engine::Component, "Tarn.Corvale.UI.GazeCursor")

public:
    bool Hover() const noexcept { return _hover; }
    /// On a change, shows or hides the hover look.
    void SetHover(bool hover);

    /// For cursors built in code.
    void Configure(Engine::SceneObject* hoverState, float optimalScaleDistance, Engine::Vector3 optimalScale,
                   float nearClipDistance)
    {
        _hoverState = hoverState;
        _optimalScaleDistance = optimalScaleDistance;
        _optimalScale = optimalScale;
        _nearClipDistance = nearClipDistance;
    }

    /// The gaze-change handler: places the cursor from the record's current raycast.
    void OnGazeChange(Engine::PointerEventData* gaze);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::SceneObject> _hoverState;
    float _optimalScaleDistance = 1;
    Engine::Vector3 _optimalScale = Engine::Vector3::One();
    float _nearClipDistance = 0;

    bool _hover = false;
    // The module listened to, so that disabling detaches from that one even if the root's changed.
    Engine::Ref<Input::CorvaleInputModule> listenedTo_;
    std::optional<Engine::ListenerToken> listening_;
};

} // namespace Tarn::Corvale::UI
