/*
 * Treats a tree of banks as one flat row of clip slots and turns a random sample into a slot of
 * that row. Length sizes the row; GetResult walks along it, subtracting what it passes, until the
 * slot falls among a bank's own clips. Both rely on the walking_ flag, which makes a bank met
 * again count as empty, so counting and picking agree even when banks contain each other. Const
 * methods write the flag and caches without locking, so use a bank tree from one thread at a time.
 */
#include "presentation/AudioBank.h"

#include "core/NotifyManager.h"
#include "platform/assets/Project.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

namespace Tarn::Corvale::Audio
{

namespace
{
// Marks a bank as being walked for the guard's life.
class WalkGuard
{
public:
    // The destructor clears the flag whatever it was before, so take a guard only for a bank whose
    // flag is not yet set.
    explicit WalkGuard(bool& flag) noexcept : flag_(flag) { flag_ = true; }
    ~WalkGuard() { flag_ = false; }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    bool& flag_;
};

// The project path of the bank's file, or its name when it was not loaded from one.
std::string FileOf(const Engine::Object& bank)
{
    // There may be no current project, no location for the bank or no path for its file; each case
    // ends at the name below.
    if (Engine::Project* project = Engine::Project::CurrentOrNull())
        if (const auto location = project->Assets().LocationOf(bank))
            if (std::string path = project->Assets().PathOfGuid(location->File); !path.empty())
                return path;
    return bank.Name();
}
} // namespace

TARN_DEFINE_TYPE(AudioBank)
{
    type.Field("_variation", &AudioBank::_variation)
        .Field("_subClips", &AudioBank::_subClips)
        .Field("_subBanks", &AudioBank::_subBanks);
}

const Core::Notify& AudioBank::Log()
{
    return Core::LoggerOf<AudioBank>();
}

void AudioBank::AudioBankResult::SetupAudioSource(Engine::AudioSource& source) const
{
    source.SetClip(Clip.GetIfPresent());
    source.SetVolume(Volume);
    source.SetPitch(Pitch);
}

int AudioBank::Length() const
{
    return CountSlots().value;
}

float AudioBank::LongestDuration() const
{
    return FindLongest().value;
}

AudioBank::Partial<int> AudioBank::CountSlots() const
{
    if (_length >= 0)
        return {_length, false};
    if (walking_)
        return {0, true};
    WalkGuard guard(walking_);
    Partial<int> total{static_cast<int>(_subClips.size()), false};
    for (const Engine::Ref<AudioBank>& sub : _subBanks)
        if (const AudioBank* bank = sub.GetIfPresent())
        {
            const Partial<int> nested = bank->CountSlots();
            total.value += nested.value;
            // One cut below marks each total above it, so a bank that merely leads to a cycle is
            // recounted too.
            total.cut = total.cut || nested.cut;
        }
    // A count that left out a bank of a cycle depends on where the walk started: not kept.
    if (!total.cut)
        _length = total.value;
    return total;
}

AudioBank::Partial<float> AudioBank::FindLongest() const
{
    if (_longestDuration)
        return {*_longestDuration, false};
    if (walking_)
        return {0.0f, true};
    WalkGuard guard(walking_);
    Partial<float> longest{0.0f, false};
    for (const Engine::Ref<Engine::AudioClip>& clip : _subClips)
        if (const Engine::AudioClip* present = clip.GetIfPresent())
            longest.value = std::max(longest.value, present->Length());
    for (const Engine::Ref<AudioBank>& sub : _subBanks)
        if (const AudioBank* bank = sub.GetIfPresent())
        {
            const Partial<float> nested = bank->FindLongest();
            longest.value = std::max(longest.value, nested.value);
            longest.cut = longest.cut || nested.cut;
        }
    // With A of 9 seconds and B of 5 containing each other, a walk from A sees B as 5, yet B asked
    // directly gives 9; keeping the 5 would spoil later answers.
    if (!longest.cut)
        _longestDuration = longest.value;
    return longest;
}

AudioBank::AudioBankResult AudioBank::GetResult(float clipRand, float volRand, float pitchRand) const
{
    const int length = Length();
    // A draw of exactly 1 (the engine's random value includes it) would point past the last clip.
    const double sample = clipRand > 0 ? std::min(clipRand, 1.0f) : 0.0f;
    // With 5 slots, a sample of 0.5 gives floor(2.5) = 2, and 1 gives 5, which the limit brings
    // down to 4. A bank without slots asks for location 0, which then finds no clip.
    const int location =
        length > 0 ? std::min(static_cast<int>(std::floor(static_cast<double>(length) * sample)), length - 1) : 0;
    return GetResult(location, clipRand, volRand, pitchRand);
}

AudioBank::AudioBankResult AudioBank::GetResult(int clipLocation, float clipRand, float volRand, float pitchRand) const
{
    AudioBankResult result;
    // Applied before the location is checked, so a roll that finds no clip still carries this
    // bank's factors.
    if (const AudioVariation* variation = Variation())
    {
        result.Volume = variation->GetVolume(volRand);
        result.Pitch = variation->GetPitch(pitchRand);
    }
    // A negative location would pass the test against a sub-bank's length below and lead into the
    // first one present.
    if (clipLocation < 0)
        return result;
    if (static_cast<std::size_t>(clipLocation) < _subClips.size())
    {
        result.Clip = _subClips[static_cast<std::size_t>(clipLocation)];
        return result;
    }
    // From here the location counts from the first sub-bank's start. With 3 own clips and
    // sub-banks of 2 and 4 slots, location 6 becomes 3, passes the first sub-bank as 1, and picks
    // slot 1 of the second.
    int location = clipLocation - static_cast<int>(_subClips.size());
    WalkGuard guard(walking_);
    for (const Engine::Ref<AudioBank>& sub : _subBanks)
    {
        const AudioBank* bank = sub.GetIfPresent();
        if (bank == nullptr)
            continue;
        // A bank already being walked counts 0 here, so a cycle is never entered twice.
        const int length = bank->Length();
        if (location < length)
        {
            // The nested bank applies its own variation, so an outer volume of 0.5 and an inner
            // one of 0.8 give 0.4.
            const AudioBankResult nested = bank->GetResult(location, clipRand, volRand, pitchRand);
            result.Clip = nested.Clip;
            result.Volume *= nested.Volume;
            result.Pitch *= nested.Pitch;
            return result;
        }
        location -= length;
    }
    return result;
}

void AudioBank::SetSubClips(std::vector<Engine::Ref<Engine::AudioClip>> clips)
{
    _subClips = std::move(clips);
    ClearCaches();
}

void AudioBank::SetSubBanks(std::vector<Engine::Ref<AudioBank>> banks)
{
    _subBanks = std::move(banks);
    ClearCaches();
}

void AudioBank::ClearCaches() noexcept
{
    _length = -1;
    _longestDuration.reset();
}

void AudioBank::OnAfterLoad()
{
    const std::string file = FileOf(*this);
    for (std::size_t i = 0; i < _subClips.size(); ++i)
        if (!_subClips[i])
            Log().Error(this, "{0}: _subClips[{1}] of the audio bank '{2}' is empty.", file, i, Name());
    for (std::size_t i = 0; i < _subBanks.size(); ++i)
        if (!_subBanks[i])
            Log().Error(this, "{0}: _subBanks[{1}] of the audio bank '{2}' is empty.", file, i, Name());

    const std::vector<const AudioBank*> cycle = CycleThroughThis();
    if (cycle.empty())
        return;
    std::string chain;
    for (const AudioBank* bank : cycle)
        chain += (chain.empty() ? "" : " > ") + bank->Name();
    Log().Error(this, "{0}: the audio bank '{1}' contains itself ({2}); the repeat adds no clips when it plays.", file,
                Name(), chain);
}

std::vector<const AudioBank*> AudioBank::CycleThroughThis() const
{
    struct Step
    {
        const AudioBank* bank;
        std::size_t next;
    };
    // Depth first, each bank entered once: the path on the stack is the nesting that leads back here.
    std::vector<Step> path{{this, 0}};
    std::unordered_set<const AudioBank*> seen{this};
    while (!path.empty())
    {
        // The push at the end of the loop may move the steps in memory, so this reference must not
        // be used after it.
        Step& top = path.back();
        if (top.next == top.bank->_subBanks.size())
        {
            path.pop_back();
            continue;
        }
        const AudioBank* child = top.bank->_subBanks[top.next++].GetIfPresent();
        // Tested before the seen set, which holds this bank from the start and would hide the way
        // back.
        if (child == this)
        {
            std::vector<const AudioBank*> cycle;
            for (const Step& step : path)
                cycle.push_back(step.bank);
            cycle.push_back(this);
            return cycle;
        }
        // A bank seen before has been searched or is still on the path, so a cycle that misses
        // this bank ends here.
        if (child != nullptr && seen.insert(child).second)
            path.push_back({child, 0});
    }
    return {};
}

} // namespace Tarn::Corvale::Audio
