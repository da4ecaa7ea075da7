#include "platform/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{

// A strict weak order even with NaN times, which sort after every number, so sorting stays defined.
bool EarlierTime(const Keyframe& a, const Keyframe& b)
{
    if (std::isnan(a.time))
    {
        return false;
    }
    return std::isnan(b.time) || a.time < b.time;
}

float Hermite(const Keyframe& left, const Keyframe& right, float time)
{
    const float span = right.time - left.time;
    if (!std::isfinite(left.outTangent) || !std::isfinite(right.inTangent))
    {
        return left.value;
    }
    if (!(span > 0.0f))
    {
        return right.value;
    }
    const float s = (time - left.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * left.value + h10 * span * left.outTangent + h01 * right.value + h11 * span * right.inTangent;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes))
{
    std::stable_sort(keys.begin(), keys.end(), EarlierTime);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1)
{
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v)
{
    return AnimationCurve({Keyframe(t0, v), Keyframe(t1, v)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1)
{
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

int AnimationCurve::AddKey(const Keyframe& key)
{
    const auto index = std::upper_bound(keys.begin(), keys.end(), key, EarlierTime) - keys.begin();
    keys.insert(keys.begin() + index, key);
    return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float time) const
{
    if (keys.empty())
    {
        return 0.0f;
    }
    const Keyframe& first = keys.front();
    const Keyframe& last = keys.back();
    // Written so that a NaN time holds the first value.
    if (keys.size() == 1 || !(time > first.time))
    {
        return first.value;
    }
    if (time >= last.time)
    {
        return last.value;
    }
    // The first key after `time`; the search is bounded so both neighbours exist even for unsorted keys.
    // Most curves are two keys (tweens' eases), whose one segment needs no search.
    const auto right = keys.size() == 2 ? keys.begin() + 1
                                        : std::upper_bound(keys.begin() + 1, keys.end() - 1, time,
                                                           [](float t, const Keyframe& key) { return t < key.time; });
    return Hermite(*(right - 1), *right, time);
}

float AnimationCurve::Length() const
{
    return keys.size() < 2 ? 0.0f : keys.back().time - keys.front().time;
}

} // namespace Engine
