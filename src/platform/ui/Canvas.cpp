/*
 * Registers the canvas's persisted fields and holds its camera reference.
 */
#include "platform/ui/Canvas.h"

#include "platform/render/Camera.h"
#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(Canvas)
{
    type.Field("renderMode", &Canvas::renderMode_).Field("worldCamera", &Canvas::worldCamera_);
}

Camera* Canvas::WorldCamera() const noexcept
{
    // Null leaves the choice to the caller; GraphicRaycaster::EventCamera then takes the main
    // camera.
    return worldCamera_.GetIfPresent();
}

void Canvas::SetWorldCamera(Camera* camera)
{
    worldCamera_ = camera;
}

} // namespace Engine
