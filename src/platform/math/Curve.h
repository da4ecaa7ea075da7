#pragma once
// Keyframed float curves, evaluated as cubic Hermite segments between neighbouring keys.
//
// Between two keys the curve uses the left key's outTangent and the right key's inTangent, both as
// slopes (value per unit of time). Before the first key it holds the first value, after the last key the
// last value; a curve with no keys is 0 everywhere and one with a single key is that key's value. A
// segment with an infinite tangent is a step: it holds the left key's value until the right key.
//
// `keys` is public and meant to be sorted by time (AddKey and the constructor keep it so). Keys given
// out of order, or with NaN or infinite times, still evaluate without crashing or hanging; the result
// is then whatever the segments found by the search give.

#include <initializer_list>
#include <vector>

namespace Engine
{

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
        : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_)
    {
    }

    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve
{
public:
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    /// Keeps the keys in time order (a stable sort: keys at equal times keep their given order; keys with
    /// a NaN time go last).
    explicit AnimationCurve(std::vector<Keyframe> keyframes);
    AnimationCurve(std::initializer_list<Keyframe> keyframes) : AnimationCurve(std::vector<Keyframe>(keyframes)) {}

    /// The straight line from (t0, v0) to (t1, v1): both tangents are the slope (0 when t0 == t1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// v from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float v);
    /// An S-shaped ease from (t0, v0) to (t1, v1): zero tangents at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    /// Inserts the key after any keys at the same or earlier times and returns its index.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

    float Evaluate(float time) const;
    /// Time of the last key minus time of the first; 0 with fewer than two keys.
    float Length() const;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
};

} // namespace Engine
