#pragma once
// CameraProperties: the field of view, aspect and clip planes read back from a perspective
// projection matrix (clip z from -1 to 1, as Camera::ProjectionMatrix makes it).

#include "platform/math/Matrix4x4.h"

namespace Tarn::GFX
{

struct CameraProperties
{
    /// Vertical, in degrees.
    float fieldOfView = 0;
    float aspect = 0;
    float nearClip = 0;
    float farClip = 0;

    /// aspect = P[1,1] / P[0,0]; fov = 2 atan(1 / P[1,1]); with k = (P[2,2] - 1) / (P[2,2] + 1), which is
    /// far / near, near = P[2,3] (1 - k) / (2k) and far = k near.
    static CameraProperties FromProjection(const Engine::Matrix4x4& projection);
};

} // namespace Tarn::GFX
