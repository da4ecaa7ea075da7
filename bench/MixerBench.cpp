// Mixing 32 voices of a one-second stereo clip at 48 kHz, one frame's block (1/60 s, 800 samples) at a
// time: 5 % of one core is 0.83 ms a block. Also counts the heap allocations of a block after warm-up.
// With argument 1 the voices are spatial, around a listener at distances of 1 to 9 m.

#include "support/AllocationCounter.h"

#include "backends/sound/Mixer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace
{

// Argument 0 is the number of voices, argument 1 turns on spatial sound.
void MixVoices(benchmark::State& state)
{
    // The process id keeps two runs at the same time from sharing, and deleting, one folder.
    const auto folder = std::filesystem::temp_directory_path() / ("corvale-mixer-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // This scope destroys the writer before the mixer is made on the same folder.
        std::string error;
        auto writer = Engine::Sound::WavWriter::Create(folder / "tone.wav", 48000, error);
        std::vector<float> samples;
        // Each value goes in twice, for left and right: 48,000 frames make 96,000 samples. A step
        // of 0.0576 radians is a tone of about 440 Hz.
        for (int n = 0; n < 48000; ++n)
            samples.insert(samples.end(), 2, 0.1f * std::sin(static_cast<float>(n) * 0.0576f));
        writer->Write(samples);
    }
    Engine::World world;
    Engine::AudioClip clip;
    clip.SetLength(1);
    clip.SetFilePath("tone.wav");
    const bool spatial = state.range(1) != 0;
    if (spatial)
        Engine::SceneObject::Create("Ears").AddComponent<Engine::AudioListener>();
    for (int voice = 0; voice < static_cast<int>(state.range(0)); ++voice)
    {
        auto& source = Engine::SceneObject::Create("Voice").AddComponent<Engine::AudioSource>();
        source.SetClip(&clip);
        // Without looping the voices would run out after a second or two of sound, and the later
        // blocks would mix silence.
        source.SetLoop(true);
        // With 32 voices the pitch runs from 0.5 to 1.43 and is never exactly 1 (voice 16 has
        // 0.98, voice 17 1.01).
        source.SetPitch(0.5f + static_cast<float>(voice) * 0.03f);
        if (spatial)
        {
            // Voice 10, for example, is at 7 radians and 2 m, which is about (1.31, 0, 1.51).
            const float angle = static_cast<float>(voice) * 0.7f, distance = 1.0f + static_cast<float>(voice % 9);
            source.SetSpatialBlend(1);
            source.GetTransform().SetPosition({distance * std::sin(angle), 0, distance * std::cos(angle)});
        }
        source.Play();
    }
    Engine::Sound::Mixer mixer(folder);
    std::vector<float> block;
    std::int64_t at = 0;
    // Renders the block at 0 as warm-up, which is why the loop advances before it renders.
    mixer.Render(world, at, 800, block);
    const auto before = Testing::AllocationCount();
    for (auto _ : state)
    {
        at += 800;
        mixer.Render(world, at, 800, block);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(Testing::AllocationCount() - before),
                                                       benchmark::Counter::kAvgIterations);
    // Comes after the counter is read, so the clean-up's own allocations are not counted.
    std::filesystem::remove_all(folder);
}
BENCHMARK(MixVoices)->Args({32, 0})->Args({32, 1})->Unit(benchmark::kMillisecond);

} // namespace
