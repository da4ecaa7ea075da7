#pragma once
// Light: a light source on a scene object. This stand-in keeps the values the system sets and reads
// (kind, colour, intensity, shadows); its direction is its scene object's rotation. Nothing is lit.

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

private:
    LightType type_ = LightType::Point;
    Color color_ = Color::White();
    float intensity_ = 1.0f;
    LightShadows shadows_ = LightShadows::None;
};

} // namespace Engine
