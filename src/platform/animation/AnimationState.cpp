#include "platform/animation/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{

// std::fmod(time, length) for length > 0, bit for bit, without the library's bit-by-bit loop. With
// the whole number of lengths n below 2^29, n x length is exact in double precision, and so is the
// difference, which is the remainder; a quotient rounded up or down by the division is corrected by
// one length. Larger, infinite and NaN times take the library routine. `lengths` keeps the n of the
// last call: while the time stays in that pass, the exact difference is already in [0, length), the
// one remainder there is, so the division is skipped.
float StateTimeRemainder(float time, float length, double& lengths)
{
    const double magnitude = std::abs(static_cast<double>(time));
    double rest = magnitude - lengths * length;
    if (!(rest >= 0 && rest < length))
    {
        double whole = std::floor(magnitude / length);
        if (!(whole < 536870912.0))
            return std::fmod(time, length);
        rest = magnitude - whole * length;
        if (rest < 0)
        {
            rest += length;
            whole -= 1;
        }
        else if (rest >= length)
        {
            rest -= length;
            whole += 1;
        }
        lengths = whole;
    }
    return static_cast<float>(std::signbit(time) ? -rest : rest);
}

} // namespace

float AnimationState::Length() const noexcept
{
    const AnimationClip* clip = Clip();
    return clip != nullptr ? clip->Length() : 0.0f;
}

WrapMode AnimationState::EffectiveWrapMode() const noexcept
{
    const AnimationClip* clip = Clip();
    if (clip == nullptr)
        return wrapMode_ != WrapMode::Default ? wrapMode_ : WrapMode::Once;
    return EffectiveWrapMode(*clip);
}

WrapMode AnimationState::EffectiveWrapMode(const AnimationClip& clip) const noexcept
{
    if (wrapMode_ != WrapMode::Default)
        return wrapMode_;
    if (clip.GetWrapMode() != WrapMode::Default)
        return clip.GetWrapMode();
    return WrapMode::Once;
}

float AnimationState::NormalizedTime() const noexcept
{
    const float length = Length();
    return length > 0 ? time_ / length : 0.0f;
}

void AnimationState::AddMixingTransform(Transform& mix, bool recursive)
{
    mixes_.push_back({Ref<Transform>(mix), recursive});
    UpdateActiveBindings();
}

void AnimationState::RemoveMixingTransform(Transform& mix)
{
    std::erase_if(mixes_, [&mix](const Mix& entry) { return entry.root.GetIfPresent() == &mix; });
    UpdateActiveBindings();
}

void AnimationState::UpdateActiveBindings()
{
    static std::uint64_t lastStamp = 0;
    bindingsStamp_ = ++lastStamp;
    for (Binding& binding : bindings_)
    {
        const Transform* owner = binding.owner.GetIfPresent();
        binding.active = mixes_.empty();
        for (const Mix& mix : mixes_)
        {
            const Transform* root = mix.root.GetIfPresent();
            if (owner != nullptr && root != nullptr && (owner == root || (mix.recursive && owner->IsChildOf(*root))))
                binding.active = true;
        }
    }
}

float AnimationState::SampleTime(const AnimationClip& clip) noexcept
{
    const float length = clip.Length();
    if (length <= 0)
        return 0;
    // Inside the first pass every wrap mode samples the time itself.
    if (time_ >= 0 && time_ < length)
        return time_;
    switch (EffectiveWrapMode(clip))
    {
    case WrapMode::Loop:
    {
        const float wrapped = StateTimeRemainder(time_, length, wrapLengths_);
        return wrapped < 0 ? wrapped + length : wrapped;
    }
    case WrapMode::PingPong:
    {
        float wrapped = StateTimeRemainder(time_, 2 * length, wrapLengths_);
        if (wrapped < 0)
            wrapped += 2 * length;
        return wrapped > length ? 2 * length - wrapped : wrapped;
    }
    default:
        return std::clamp(time_, 0.0f, length);
    }
}

} // namespace Engine
