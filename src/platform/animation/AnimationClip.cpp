/*
 * Holds a clip's curves and resolves each curve's property text into a target that Animation can
 * bind. SetCurve and OnAfterLoad both use AnimatedProperty::Parse, but SetCurve throws on unknown
 * text while loading only warns and keeps the curve without a target. A change to curves_ must be
 * followed by UpdateLastKeyTime, because the last key time is stored, not worked out on demand.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/render/Shader.h"
#include "platform/world/Reflect.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Engine
{

namespace
{

// The channel a ".x" (or ".r") suffix names; -1 for anything else.
int ChannelOfSuffix(std::string_view suffix, std::string_view letters)
{
    if (suffix.size() != 1)
        return -1;
    const std::size_t at = letters.find(suffix[0]);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

} // namespace

// Accepts "enabled", a transform vector with x, y or z, or a "material." name. The last dot
// decides the material kind: "material.glow.r" is channel 0 of the colour "glow", "material.glow"
// is a float. A transform prefix with a bad suffix, as in "localScale.w", fails at once.
std::optional<AnimatedProperty> AnimatedProperty::Parse(std::string_view property)
{
    if (property == "enabled")
        return AnimatedProperty{Kind::RendererEnabled, 0, 0};
    constexpr std::array<std::pair<std::string_view, Kind>, 3> transformParts{
        {{"localPosition.", Kind::LocalPosition},
         {"localEulerAngles.", Kind::LocalEulerAngles},
         {"localScale.", Kind::LocalScale}}};
    for (const auto& [prefix, kind] : transformParts)
        if (property.starts_with(prefix))
        {
            const int component = ChannelOfSuffix(property.substr(prefix.size()), "xyz");
            if (component < 0)
                return std::nullopt;
            return AnimatedProperty{kind, component, 0};
        }
    constexpr std::string_view materialPrefix = "material.";
    if (!property.starts_with(materialPrefix))
        return std::nullopt;
    std::string_view name = property.substr(materialPrefix.size());
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos)
    {
        const int channel = ChannelOfSuffix(name.substr(dot + 1), "rgba");
        if (channel < 0 || dot == 0)
            return std::nullopt;
        return AnimatedProperty{Kind::MaterialColor, channel, Shader::PropertyToID(name.substr(0, dot))};
    }
    if (name.empty())
        return std::nullopt;
    return AnimatedProperty{Kind::MaterialFloat, 0, Shader::PropertyToID(name)};
}

void AnimationClip::CurveBinding::DescribeRecord(RecordBuilder<CurveBinding>& record)
{
    record.Field("path", &CurveBinding::path)
        .Field("property", &CurveBinding::property)
        .Field("curve", &CurveBinding::curve);
}

void AnimationClip::Event::DescribeRecord(RecordBuilder<Event>& record)
{
    record.Field("time", &Event::time).Field("functionName", &Event::functionName);
}

TARN_DEFINE_TYPE(AnimationClip)
{
    type.Field("length", &AnimationClip::length_)
        .Field("wrapMode", &AnimationClip::wrapMode_)
        .Field("curves", &AnimationClip::curves_)
        .Field("events", &AnimationClip::events_);
}

// Looks only at the last key of each curve, so keys must be in time order. Without keys, or with
// none after 0, the result is 0.
void AnimationClip::UpdateLastKeyTime() noexcept
{
    lastKeyTime_ = 0;
    for (const CurveBinding& binding : curves_)
        if (!binding.curve.keys.empty())
            lastKeyTime_ = std::max(lastKeyTime_, binding.curve.keys.back().time);
}

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve)
{
    std::optional<AnimatedProperty> target = AnimatedProperty::Parse(property);
    if (!target)
        throw ArgumentException("'" + property + "' is not a property an animation clip can drive.", "property");
    for (CurveBinding& binding : curves_)
        if (binding.path == path && binding.property == property)
        {
            // Replacing in place keeps the curve's index, which the bindings made by Animation
            // hold. The target stays right because the property text is the same.
            binding.curve = std::move(curve);
            UpdateLastKeyTime();
            return;
        }
    curves_.push_back({std::move(path), std::move(property), std::move(curve), target});
    UpdateLastKeyTime();
}

void AnimationClip::OnAfterLoad()
{
    UpdateLastKeyTime();
    for (std::size_t i = 0; i < curves_.size(); ++i)
    {
        CurveBinding& binding = curves_[i];
        // The target is not among the fields DescribeRecord registers, so it is parsed here. An
        // unknown curve stays in the list, where Animation's Bind skips it, and the other indices
        // do not shift.
        binding.target = AnimatedProperty::Parse(binding.property);
        if (!binding.target)
            Log::Warning(Format("Animation clip '{0}': curves[{1}]: unknown property '{2}'; the curve is ignored.",
                                Name(), i, binding.property),
                         this);
    }
}

} // namespace Engine
