#pragma once
// Light: a light source on a scene object: its kind, colour, intensity and shadows; for point and spot
// lights the distance they reach (`range`) and, for spot lights, the cone's full angle in degrees
// (`spotAngle`). Its direction is its scene object's rotation, its place the object's position. A render
// back end lights the scene by them (docs/RENDERING.md); headless, nothing is lit.

#include "platform/core/Enum.h"
#include "platform/math/Color.h"
#include "platform/world/Component.h"

#include <cstdint>

namespace Engine
{

enum class LightType : std::int32_t
{
    Spot = 0,
    Directional = 1,
    Point = 2,
};
TARN_ENUM(LightType, "HostkitEngine.LightType", Spot, Directional, Point)

enum class LightShadows : std::int32_t
{
    None = 0,
    Hard = 1,
    Soft = 2,
};
TARN_ENUM(LightShadows, "HostkitEngine.LightShadows", None, Hard, Soft)

class Light : public Component
{
    TARN_OBJECT(Light, Component, "HostkitEngine.Light")

public:
    LightType Type() const noexcept { return type_; }
    void SetType(LightType type) noexcept { type_ = type; }
    Color GetColor() const noexcept { return color_; }
    void SetColor(const Color& color) noexcept { color_ = color; }
    float Intensity() const noexcept { return intensity_; }
    void SetIntensity(float intensity) noexcept { intensity_ = intensity; }
    LightShadows Shadows() const noexcept { return shadows_; }
    void SetShadows(LightShadows shadows) noexcept { shadows_ = shadows; }
    /// Persisted `range`, default 10.
    float Range() const noexcept { return range_; }
    void SetRange(float range) noexcept { range_ = range; }
    /// Persisted `spotAngle`, default 30.
    float SpotAngle() const noexcept { return spotAngle_; }
    void SetSpotAngle(float angle) noexcept { spotAngle_ = angle; }

private:
    LightType type_ = LightType::Point;
    Color color_ = Color::White();
    float intensity_ = 1.0f;
    LightShadows shadows_ = LightShadows::None;
    float range_ = 10;
    float spotAngle_ = 30;
};

} // namespace Engine
