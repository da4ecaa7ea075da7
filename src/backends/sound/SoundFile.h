#pragma once
// Sound files through libsndfile: clips read (WAV, OGG/Vorbis, FLAC) as float samples, and the mix
// written as a 16-bit stereo WAV file.
//
// Reading checks the file before decoding it: contents that match the extension, 1 to 8 channels, a
// sample rate from 8 kHz to 192 kHz, and at most 256 MB of decoded samples; only then are the
// samples allocated.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Sound
{

struct DecodedSound
{
    int sampleRate = 0;
    int channels = 0;
    /// Interleaved, channel after channel, in [-1, 1].
    std::vector<float> samples;

    std::int64_t Frames() const noexcept
    {
        return channels == 0 ? 0 : static_cast<std::int64_t>(samples.size()) / channels;
    }
};

inline constexpr std::size_t MaxDecodedSoundBytes = std::size_t{256} << 20;

/// The sound, or none with `error` saying what is wrong (without the file's name).
std::optional<DecodedSound> ReadSoundFile(const std::filesystem::path& file, std::string& error);

/// Writes stereo 16-bit PCM WAV; samples are clamped to [-1, 1] and rounded the same way every run.
class WavWriter
{
public:
    /// An open file, or null with `error` saying why it cannot be written.
    static std::unique_ptr<WavWriter> Create(const std::filesystem::path& file, int sampleRate, std::string& error);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Appends interleaved stereo samples; false when the disk refuses them.
    bool Write(const std::vector<float>& stereo);

private:
    WavWriter() = default;
    void* file_ = nullptr;
    std::vector<short> converted_;
};

} // namespace Engine::Sound
