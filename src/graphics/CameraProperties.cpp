/*
 * Recovers camera settings by inverting the terms of a perspective matrix.
 */
#include "graphics/CameraProperties.h"

#include <cmath>

namespace Tarn::GFX
{

CameraProperties CameraProperties::FromProjection(const Engine::Matrix4x4& p)
{
    CameraProperties properties;
    properties.aspect = p(1, 1) / p(0, 0);
    properties.fieldOfView = 2 * std::atan(1 / p(1, 1)) * 57.29578f;
    const float k = (p(2, 2) - 1) / (p(2, 2) + 1);
    // With near 1 and far 3, P[2,2] is -2 and P[2,3] is -3: k is 3, near is 1, far is 3.
    properties.nearClip = p(2, 3) * (1 - k) / (2 * k);
    properties.farClip = k * properties.nearClip;
    return properties;
}

} // namespace Tarn::GFX
