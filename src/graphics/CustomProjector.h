#pragma once
// CustomProjector: publishes its camera's view-projection matrix to every shader, late in each frame
// while enabled, as the global matrix `customMatrixProperty` and the mode `customModeProperty` (-2 for
// an orthographic camera, else 2). An orthographic projector stays at height 0. Without a camera it
// logs an error and disables itself when enabled.

#include "core/Notify.h"
#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Camera.h"
#include "platform/world/Component.h"

#include <string>

namespace Tarn::GFX
{

class CustomProjector : public Engine::Component
{
    TARN_OBJECT(CustomProjector, Engine::Component, "Tarn.GFX.CustomProjector")

public:
    static const Core::Notify& Log();

    /// Centres the projector over the box at height 0 and makes its camera orthographic over the box's
    /// x and z extents. A box without depth along z gives an infinite aspect.
    void ConfigureOrthoProjectionFromBounds(const Engine::Bounds& bounds);

    const Engine::Matrix4x4& Matrix() const noexcept { return mvp; }

    float aspect = 1;

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    std::string customMatrixProperty = "_CustomProjector";
    std::string customModeProperty = "_CustomProjectorMode";
    int matrixPropertyID = 0;
    int modePropertyID = 0;
    Engine::Matrix4x4 mvp;
    Engine::Ref<Engine::Camera> cam;
};

} // namespace Tarn::GFX
