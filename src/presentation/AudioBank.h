#pragma once
// AudioBank: an authored set of interchangeable clips (footsteps, key clicks), possibly nested, from
// which one clip is picked at random with a volume and pitch shaped by an optional AudioVariation.
// Asset menu "Audio/Bank", default file name "NewAudioBank.asset".
//
// Every clip of the whole tree is equally likely for a uniform clip sample. The same samples reach
// every level, so nested variations multiply their factors.
//
// Broken nesting is reported when the bank loads, naming its file: an empty entry in _subClips or
// _subBanks, and a bank that contains itself (directly or through other banks). When played, an
// empty clip entry counts as a clip slot that yields no clip, an empty bank entry counts as
// nothing, and a bank met again while its own contents are being walked adds nothing, so no walk
// loops. Counts and durations are cached once known; those of a bank inside a cycle are recomputed
// on each request.

#include "presentation/AudioVariation.h"

#include "core/Notify.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

#include <optional>
#include <vector>

namespace Tarn::Corvale::Audio
{

class AudioBank : public Engine::Object
{
    TARN_OBJECT(AudioBank, Engine::Object, "Tarn.Corvale.Audio.AudioBank")

public:
    /// One roll of a bank.
    struct AudioBankResult
    {
        /// Null when the roll found no clip.
        Engine::Ref<Engine::AudioClip> Clip;
        float Volume = 1;
        float Pitch = 1;

        /// Sets the source's clip, volume and pitch to the result's.
        void SetupAudioSource(Engine::AudioSource& source) const;
    };

    /// The number of clip slots, nested banks included.
    int Length() const;
    /// The longest clip length in seconds, nested banks included; 0 for a bank without clips.
    float LongestDuration() const;

    /// Rolls the bank: the clip at floor(Length × clipRand), with a clipRand of 1 taking the last
    /// one. Samples outside [0, 1] (NaN included) are taken as the nearest end.
    AudioBankResult GetResult(float clipRand, float volRand, float pitchRand) const;
    /// The clip at `clipLocation` (own clips first, then each sub-bank's in order) with the
    /// variation's volume and pitch for the samples; no clip for a location outside the bank.
    AudioBankResult GetResult(int clipLocation, float clipRand, float volRand, float pitchRand) const;

    AudioVariation* Variation() const noexcept { return _variation.GetIfPresent(); }
    const std::vector<Engine::Ref<Engine::AudioClip>>& SubClips() const noexcept { return _subClips; }
    const std::vector<Engine::Ref<AudioBank>>& SubBanks() const noexcept { return _subBanks; }

    /// For banks made in code and by the authoring tool; each clears the caches of this bank.
    void SetVariation(AudioVariation* variation) { _variation = variation; }
    void SetSubClips(std::vector<Engine::Ref<Engine::AudioClip>> clips);
    void SetSubBanks(std::vector<Engine::Ref<AudioBank>> banks);
    /// Forgets the cached count and duration (an edit in the authoring tool does this).
    void ClearCaches() noexcept;

    /// Reports empty entries and a bank that contains itself.
    void OnAfterLoad() override;

    static const Core::Notify& Log();

private:
    // A count or duration, and whether a bank already being walked was left out of it.
    template <class T> struct Partial
    {
        T value;
        bool cut;
    };
    Partial<int> CountSlots() const;
    Partial<float> FindLongest() const;
    // The banks from this one back to itself (first and last entries are this bank); empty when
    // this bank does not contain itself.
    std::vector<const AudioBank*> CycleThroughThis() const;

    Engine::Ref<AudioVariation> _variation;
    std::vector<Engine::Ref<Engine::AudioClip>> _subClips;
    std::vector<Engine::Ref<AudioBank>> _subBanks;

    mutable int _length = -1;
    mutable std::optional<float> _longestDuration;
    // Set while this bank's contents are being walked.
    mutable bool walking_ = false;
};

} // namespace Tarn::Corvale::Audio
