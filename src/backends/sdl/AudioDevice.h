#pragma once
// AudioDevice: the default SDL sound output, fed interleaved stereo float samples as the mixer makes
// them (queued, so the program never waits on the device).

#include <memory>
#include <string>
#include <vector>

namespace Engine::Sdl
{

class AudioDevice
{
public:
    /// An open, playing device, or null with `error` saying why there is none.
    static std::unique_ptr<AudioDevice> Open(int sampleRate, std::string& error);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void Queue(const std::vector<float>& stereo);

private:
    AudioDevice() = default;
    unsigned device_ = 0;
};

} // namespace Engine::Sdl
