#pragma once
// AnimationClip: keyframed curves over time, each driving one property of a scene object or of one
// of its children (found by a path of child names below the animated object, "" for the object
// itself). A legacy Animation component plays clips as named states (see Animation.h).
//
// Properties a curve can drive:
//   "localPosition.x|y|z", "localEulerAngles.x|y|z", "localScale.x|y|z"   the transform (local values)
//   "material.<name>"                    a float property of the renderer's own material
//   "material.<name>.r|g|b|a"            one channel of a colour property of that material
//   "enabled"                            the renderer's enabled flag (on while the value is 0.5 or more)
//
// The clip's length is `length`, or the time of its last key when `length` is not positive. Its
// `events` are kept as authored and never fire. An unknown property is reported when the clip loads
// and its curve is left out.

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Curve.h"
#include "platform/math/WrapMode.h"
#include "platform/serialization/Serialization.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

/// What a curve's property name drives.
struct AnimatedProperty
{
    enum class Kind : std::uint8_t
    {
        LocalPosition,
        LocalEulerAngles,
        LocalScale,
        MaterialFloat,
        MaterialColor,
        RendererEnabled,
    };
    Kind kind = Kind::LocalPosition;
    /// The vector or colour channel (0 to 3); 0 for a float or the enabled flag.
    int component = 0;
    /// The material property's id (Shader::PropertyToID) for the material kinds.
    int propertyId = 0;

    bool OnTransform() const noexcept { return kind <= Kind::LocalScale; }
    /// Nothing for a name that is none of the forms above.
    static std::optional<AnimatedProperty> Parse(std::string_view property);
};

class AnimationClip : public Object
{
    TARN_OBJECT(AnimationClip, Object, "HostkitEngine.AnimationClip")

public:
    struct CurveBinding
    {
        std::string path;
        std::string property;
        AnimationCurve curve;
        /// Parsed from `property` when the curve is set or loaded; nothing for an unknown property.
        std::optional<AnimatedProperty> target;
        static void DescribeRecord(RecordBuilder<CurveBinding>& record);
    };
    struct Event
    {
        float time = 0;
        std::string functionName;
        static void DescribeRecord(RecordBuilder<Event>& record);
    };

    /// Seconds; the last key's time when no positive length is set.
    float Length() const noexcept { return length_ > 0 ? length_ : lastKeyTime_; }
    void SetLength(float seconds) noexcept { length_ = seconds; }
    WrapMode GetWrapMode() const noexcept { return wrapMode_; }
    void SetWrapMode(WrapMode mode) noexcept { wrapMode_ = mode; }

    const std::vector<CurveBinding>& Curves() const noexcept { return curves_; }
    /// Adds the curve, or replaces the one for the same path and property. An unknown property
    /// raises ArgumentException.
    void SetCurve(std::string path, std::string property, AnimationCurve curve);
    const std::vector<Event>& Events() const noexcept { return events_; }

    void OnAfterLoad() override;

private:
    void UpdateLastKeyTime() noexcept;

    float length_ = 0;
    WrapMode wrapMode_ = WrapMode::Default;
    // The time of the latest last key over the curves, kept as curves are set or loaded.
    float lastKeyTime_ = 0;
    std::vector<CurveBinding> curves_;
    std::vector<Event> events_;
};

} // namespace Engine
