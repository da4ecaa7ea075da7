/*
 * Opens the default SDL output as stereo float and hands it samples through SDL's own queue, with
 * no callback. A successful Open keeps one hold on SDL's audio subsystem, which the destructor
 * gives back after closing the device.
 */
#include "backends/sdl/AudioDevice.h"

#include <SDL.h>

namespace Engine::Sdl
{

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    // With no format changes allowed, SDL converts when the hardware differs, so Queue can rely on
    // this format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0)
    {
        error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto opened = std::unique_ptr<AudioDevice>(new AudioDevice());
    opened->device_ = device;
    // SDL opens devices paused; without this nothing queued would be heard.
    SDL_PauseAudioDevice(device, 0);
    return opened;
}

AudioDevice::~AudioDevice()
{
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Queue(const std::vector<float>& stereo)
{
    SDL_QueueAudio(device_, stereo.data(), static_cast<Uint32>(stereo.size() * sizeof(float)));
}

} // namespace Engine::Sdl
