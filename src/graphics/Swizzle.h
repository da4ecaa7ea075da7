/*
 * Builds vectors and colours by copying chosen components of an input into several output slots,
 * without arithmetic or stored state. The vector functions fill their result directly, while the
 * colour ones that repeat one or two channels pass them to a PackColor overload, picked by
 * argument count, that lays them out. Everything is constexpr and returns by value, so the input
 * stays as it was and the results can be used in constant expressions.
 */
#pragma once
// Swizzle: vectors and colours built by repeating or interleaving components.

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace Tarn::GFX::Utils
{

struct Swizzle
{
    // The struct only groups static functions, so no instance can be made.
    Swizzle() = delete;

    static constexpr Engine::Vector3 XXX(const Engine::Vector3& v) { return {v.x, v.x, v.x}; }
    static constexpr Engine::Vector3 YYY(const Engine::Vector3& v) { return {v.y, v.y, v.y}; }
    static constexpr Engine::Vector3 ZZZ(const Engine::Vector3& v) { return {v.z, v.z, v.z}; }
    static constexpr Engine::Vector4 XXXX(const Engine::Vector4& v) { return {v.x, v.x, v.x, v.x}; }
    static constexpr Engine::Vector4 YYYY(const Engine::Vector4& v) { return {v.y, v.y, v.y, v.y}; }
    static constexpr Engine::Vector4 ZZZZ(const Engine::Vector4& v) { return {v.z, v.z, v.z, v.z}; }
    static constexpr Engine::Vector4 WWWW(const Engine::Vector4& v) { return {v.w, v.w, v.w, v.w}; }
    static constexpr Engine::Vector3 PackVec3(float i) { return {i, i, i}; }
    static constexpr Engine::Vector4 PackVec4(float i) { return {i, i, i, i}; }

    // Alpha is dropped; r, g and b become x, y and z unchanged.
    static constexpr Engine::Vector3 XYZ(const Engine::Color& c) { return {c.r, c.g, c.b}; }
    static constexpr Engine::Color RRRR(const Engine::Color& c) { return PackColor(c.r); }
    static constexpr Engine::Color GGGG(const Engine::Color& c) { return PackColor(c.g); }
    static constexpr Engine::Color BBBB(const Engine::Color& c) { return PackColor(c.b); }
    static constexpr Engine::Color AAAA(const Engine::Color& c) { return PackColor(c.a); }
    // In these pair functions argument order decides the layout: for the colour (0.2, 0.5, 0.7,
    // 1), RGRG gives (0.2, 0.5, 0.2, 0.5) and GRGR gives (0.5, 0.2, 0.5, 0.2).
    static constexpr Engine::Color RGRG(const Engine::Color& c) { return PackColor(c.r, c.g); }
    static constexpr Engine::Color RBRB(const Engine::Color& c) { return PackColor(c.r, c.b); }
    static constexpr Engine::Color RARA(const Engine::Color& c) { return PackColor(c.r, c.a); }
    static constexpr Engine::Color GRGR(const Engine::Color& c) { return PackColor(c.g, c.r); }
    static constexpr Engine::Color GBGB(const Engine::Color& c) { return PackColor(c.g, c.b); }
    static constexpr Engine::Color GAGA(const Engine::Color& c) { return PackColor(c.g, c.a); }
    static constexpr Engine::Color BRBR(const Engine::Color& c) { return PackColor(c.b, c.r); }
    static constexpr Engine::Color BGBG(const Engine::Color& c) { return PackColor(c.b, c.g); }
    static constexpr Engine::Color BABA(const Engine::Color& c) { return PackColor(c.b, c.a); }

    // The value goes into alpha as well, so the result is opaque only when it is 1.
    static constexpr Engine::Color PackColor(float i) { return {i, i, i, i}; }
    static constexpr Engine::Color PackColor(float a, float b) { return {a, b, a, b}; }
    /// Alpha 0.
    static constexpr Engine::Color PackColor(float a, float b, float c) { return {a, b, c, 0.0f}; }
};

} // namespace Tarn::GFX::Utils
