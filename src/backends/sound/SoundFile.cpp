/*
 * Decodes whole sound files into memory and writes float samples out as WAV, both through
 * libsndfile. Reading is one call: open, compare the container with the extension, check the
 * header's numbers, then allocate and decode; a failed check fills `error` and gives no sound.
 * Writing lasts as long as a WavWriter: Create opens the file, Write converts and appends blocks,
 * and the destructor closes it.
 */
#include "backends/sound/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace Engine::Sound
{

namespace
{
// The container libsndfile found must be the one the extension names.
bool FormatMatchesExtension(int format, std::string extension)
{
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The format also carries the sample encoding (a 16-bit WAV is SF_FORMAT_WAV |
    // SF_FORMAT_PCM_16), so without the mask no comparison below would hold.
    const int container = format & SF_FORMAT_TYPEMASK;
    if (extension == ".wav")
        return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_RF64;
    if (extension == ".ogg")
        return container == SF_FORMAT_OGG;
    if (extension == ".flac")
        return container == SF_FORMAT_FLAC;
    return false;
}

struct SoundFileCloser
{
    void operator()(SNDFILE* file) const { sf_close(file); }
};
} // namespace

std::optional<DecodedSound> ReadSoundFile(const std::filesystem::path& file, std::string& error)
{
    const std::string extension = file.extension().string();
    // libsndfile requires a zeroed format field when it opens a file for reading.
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SoundFileCloser> sound(sf_open(file.string().c_str(), SFM_READ, &info));
    if (!sound)
    {
        // The error_code overload keeps exists() from throwing. With no handle to ask,
        // sf_strerror(nullptr) gives the reason the open failed.
        std::error_code failure;
        error = std::filesystem::exists(file, failure) ? std::string("cannot decode: ") + sf_strerror(nullptr)
                                                       : "cannot read the file (no such file)";
        return std::nullopt;
    }
    if (!FormatMatchesExtension(info.format, extension))
    {
        error = "not a WAV, OGG or FLAC file of the kind its extension says";
        return std::nullopt;
    }
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 8000 || info.samplerate > 192000 || info.frames < 0)
    {
        error = "unsupported: " + std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) +
                " Hz (1 to 8 channels, 8 to 192 kHz are played)";
        return std::nullopt;
    }
    const auto count = static_cast<std::uint64_t>(info.frames) * static_cast<std::uint64_t>(info.channels);
    // 256 MB hold 67108864 floats: 33554432 stereo frames, or about 699 seconds at 48 kHz.
    if (count * sizeof(float) > MaxDecodedSoundBytes)
    {
        error = "the sound is " + std::to_string(info.frames) + " frames long: at most 256 MB decoded are played";
        return std::nullopt;
    }
    DecodedSound decoded{info.samplerate, info.channels, std::vector<float>(static_cast<std::size_t>(count))};
    // Counts frames, not samples: 600 of 1000 stereo frames read leave 1200 samples after the
    // resize below.
    const sf_count_t read = sf_readf_float(sound.get(), decoded.samples.data(), info.frames);
    if (read < info.frames)
    {
        // A file cut short plays what it has.
        decoded.samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)) *
                               static_cast<std::size_t>(info.channels));
    }
    return decoded;
}

std::unique_ptr<WavWriter> WavWriter::Create(const std::filesystem::path& file, int sampleRate, std::string& error)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* handle = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (handle == nullptr)
    {
        error = "cannot write " + file.string() + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it.
    auto writer = std::unique_ptr<WavWriter>(new WavWriter());
    writer->file_ = handle;
    return writer;
}

WavWriter::~WavWriter()
{
    // Closing also completes the WAV header, so the file is finished only once the writer is
    // destroyed.
    if (file_ != nullptr)
        sf_close(static_cast<SNDFILE*>(file_));
}

bool WavWriter::Write(const std::vector<float>& stereo)
{
    // The member buffer keeps its capacity from one call to the next. The input size must be even,
    // because libsndfile takes whole frames.
    converted_.resize(stereo.size());
    std::transform(stereo.begin(), stereo.end(), converted_.begin(),
                   [](float sample)
                   {
                       // std::clamp passes NaN through, and std::lround has no defined result for
                       // it, so NaN becomes silence first.
                       const float kept = std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
                       // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives
                       // -32767, and 0.5 gives 16383.5, which rounds away from zero to 16384.
                       return static_cast<short>(std::lround(kept * 32767.0f));
                   });
    const auto written =
        sf_write_short(static_cast<SNDFILE*>(file_), converted_.data(), static_cast<sf_count_t>(converted_.size()));
    return written == static_cast<sf_count_t>(converted_.size());
}

} // namespace Engine::Sound
