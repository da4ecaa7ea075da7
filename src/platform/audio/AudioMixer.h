#pragma once
// AudioMixer: a mixer as a data asset, with exposed float parameters (a bus level in decibels, a
// filter cutoff) that code may take over by name. Each parameter has the value the mixer's own
// snapshot gives it; SetFloat overrides that value until ClearFloat hands the parameter back.
// Values are kept as given (no unit conversion, no clamping). This stand-in mixes no sound.
//
// AudioMixerGroup: an output group of a mixer, the routing target of audio sources. Groups are
// usually stored as sub-objects of their mixer's file:
//
//   {"type": "HostkitEngine.AudioMixer", "name": "Main",
//    "fields": {"exposedParameters": [{"name": "MusicVolume", "value": -6}]},
//    "objects": [{"id": 1, "type": "HostkitEngine.AudioMixerGroup", "name": "Music",
//                 "fields": {"mixer": {"id": 0}}}]}

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/serialization/RecordBuilderFwd.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

/// One exposed parameter as authored: its name and its snapshot value.
struct ExposedParameter
{
    std::string Name;
    float Value = 0;
    static void DescribeRecord(RecordBuilder<ExposedParameter>& record);
};

class AudioMixer : public Object
{
    TARN_OBJECT(AudioMixer, Object, "HostkitEngine.AudioMixer")

public:
    /// Exposes a parameter with its snapshot value (code-made mixers and tests); an existing name
    /// keeps its place and takes the new snapshot value.
    void ExposeParameter(std::string name, float snapshotValue);
    std::span<const ExposedParameter> ExposedParameters() const noexcept { return exposed_; }

    /// Overrides the named parameter; false (nothing changes) when the mixer exposes no such name.
    bool SetFloat(std::string_view name, float value);
    /// The parameter's current value (the override, else the snapshot value); false and `value`
    /// untouched for an unknown name.
    bool GetFloat(std::string_view name, float& value) const;
    /// Hands the parameter back to the snapshot; false for an unknown name.
    bool ClearFloat(std::string_view name);

    void OnAfterLoad() override;

private:
    // The first parameter of that name (a repeated name in authored data is shadowed).
    std::optional<std::size_t> IndexOf(std::string_view name) const;

    std::vector<ExposedParameter> exposed_;
    // Slots by exposed parameter index; may be shorter than exposed_ (no override for the rest).
    std::vector<std::optional<float>> overrides_;
};

class AudioMixerGroup : public Object
{
    TARN_OBJECT(AudioMixerGroup, Object, "HostkitEngine.AudioMixerGroup")

public:
    /// The mixer this group belongs to; null when unset or destroyed.
    AudioMixer* Mixer() const noexcept { return mixer_.GetIfPresent(); }
    void SetMixer(AudioMixer* mixer) { mixer_ = mixer; }

private:
    Ref<AudioMixer> mixer_;
};

} // namespace Engine
