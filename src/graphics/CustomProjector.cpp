/*
 * Drives a camera and hands its combined matrix and a mode value to shaders as globals. Enabling
 * looks up the property IDs and the camera, which the late update then uses. The bounds setup can
 * run earlier, as it finds the camera itself; the aspect it stores reaches the camera at the next
 * late update.
 */
#include "graphics/CustomProjector.h"

#include "core/NotifyManager.h"
#include "platform/render/Shader.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"

namespace Tarn::GFX
{

TARN_DEFINE_TYPE(CustomProjector)
{
    type.Field("aspect", &CustomProjector::aspect)
        .Field("customMatrixProperty", &CustomProjector::customMatrixProperty)
        .Field("customModeProperty", &CustomProjector::customModeProperty);
}

const Core::Notify& CustomProjector::Log()
{
    return Core::LoggerOf<CustomProjector>();
}

void CustomProjector::OnEnable()
{
    // Names are resolved only here, so a changed property name takes effect at the next enable.
    matrixPropertyID = Engine::Shader::PropertyToID(customMatrixProperty);
    modePropertyID = Engine::Shader::PropertyToID(customModeProperty);
    cam = GetComponent<Engine::Camera>();
    if (!cam)
    {
        Log().Error(this, "'{0}' requires a HostkitEngine.Camera Component.", Name());
        SetEnabled(false);
    }
}

void CustomProjector::OnLateUpdate()
{
    // The camera may have gone since enabling; the globals then keep their last values.
    Engine::Camera* camera = cam.GetIfPresent();
    if (camera == nullptr)
        return;
    Engine::Transform& transform = camera->GetTransform();
    if (camera->Orthographic())
        transform.SetPosition(Engine::Vector3::Scale(transform.Position(), {1, 0, 1}));
    // Position and aspect are set before the matrices are read, so the published product reflects
    // both.
    camera->SetAspect(aspect);
    mvp = camera->ProjectionMatrix() * camera->WorldToCameraMatrix();
    Engine::Shader::SetGlobalMatrix(matrixPropertyID, mvp);
    Engine::Shader::SetGlobalFloat(modePropertyID, camera->Orthographic() ? -2.0f : 2.0f);
}

void CustomProjector::ConfigureOrthoProjectionFromBounds(const Engine::Bounds& bounds)
{
    GetTransform().SetPosition({bounds.center.x, 0, bounds.center.z});
    if (Engine::Camera* camera = cam ? cam.GetIfPresent() : GetComponent<Engine::Camera>())
    {
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(2 * bounds.extents.z);
    }
    // Extents of 4 along x and 2 along z give an aspect of 2.
    aspect = (2 * bounds.extents.x) / (2 * bounds.extents.z);
}

} // namespace Tarn::GFX
