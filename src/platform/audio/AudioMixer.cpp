/*
 * Resolves mixer parameters by name over two parallel lists, the authored entries and their
 * optional overrides, matched by index. A read prefers the override and falls back to the snapshot
 * value. The override list may lag behind the authored one, so code that indexes it checks or
 * grows it first.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/world/Reflect.h"

namespace Engine
{

void ExposedParameter::DescribeRecord(RecordBuilder<ExposedParameter>& record)
{
    record.Field("name", &ExposedParameter::Name).Field("value", &ExposedParameter::Value);
}

TARN_DEFINE_TYPE(AudioMixer)
{
    type.Field("exposedParameters", &AudioMixer::exposed_);
}

TARN_DEFINE_TYPE(AudioMixerGroup)
{
    type.Field("mixer", &AudioMixerGroup::mixer_);
}

void AudioMixer::ExposeParameter(std::string name, float snapshotValue)
{
    if (const auto index = IndexOf(name))
    {
        // Only the snapshot value changes; an override in force stays, and GetFloat goes on
        // returning it.
        exposed_[*index].Value = snapshotValue;
        return;
    }
    exposed_.push_back({std::move(name), snapshotValue});
    overrides_.resize(exposed_.size());
}

void AudioMixer::OnAfterLoad()
{
    // Loading replaced the parameter list: overrides of the old list no longer apply.
    overrides_.assign(exposed_.size(), std::nullopt);
}

std::optional<std::size_t> AudioMixer::IndexOf(std::string_view name) const
{
    for (std::size_t i = 0; i < exposed_.size(); ++i)
        if (exposed_[i].Name == name)
            return i;
    return std::nullopt;
}

bool AudioMixer::SetFloat(std::string_view name, float value)
{
    const auto index = IndexOf(name);
    if (!index)
        return false;
    // Fields read outside a file load (no after-load step) may have grown the list.
    if (overrides_.size() < exposed_.size())
        overrides_.resize(exposed_.size());
    overrides_[*index] = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const
{
    const auto index = IndexOf(name);
    if (!index)
        return false;
    // With a snapshot of -6 and an override of 0 this gives 0, and after ClearFloat -6 again.
    value = *index < overrides_.size() ? overrides_[*index].value_or(exposed_[*index].Value) : exposed_[*index].Value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name)
{
    const auto index = IndexOf(name);
    if (!index)
        return false;
    // A missing slot already means no override, so the call still succeeds.
    if (*index < overrides_.size())
        overrides_[*index].reset();
    return true;
}

} // namespace Engine
