#include "support/FrameTimes.h"
#include "support/SceneFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"

#include <vector>

using Engine::ParticleSystem;

namespace
{

constexpr double ParticleFrame = Testing::SequencerFrame;

class ParticleSystemTest : public Testing::SceneFixture
{
protected:
    ParticleSystemTest()
    {
        Engine::RegisterPlatformTypes();
        Engine::Random::ClearScript();
        Engine::Random::InitState(7);
    }

    // A system that emits 4 particles a second, each living 1 s, made stopped.
    ParticleSystem& System(const char* name = "Sparks")
    {
        Engine::SceneObject& object = Create(name);
        object.SetActive(false);
        auto& system = object.AddComponent<ParticleSystem>();
        system.SetPlayOnAwake(false);
        system.SetEmissionRate(4);
        system.SetStartLifetime(1);
        object.SetActive(true);
        return system;
    }

    // The particle count after each of `frames` frames.
    std::vector<int> Counts(const ParticleSystem& system, int frames)
    {
        std::vector<int> counts;
        for (int i = 0; i < frames; ++i)
        {
            Step(1, ParticleFrame);
            counts.push_back(system.ParticleCount());
        }
        return counts;
    }
};

TEST_F(ParticleSystemTest, EmissionIsEvenlySpacedFromPlayAndEachParticleLivesItsLifetime)
{
    ParticleSystem& system = System();
    EXPECT_FALSE(system.IsAlive());
    system.Play();
    // Frames of 1/16 s; births at 0, 0.25, 0.5, ...; each particle dies 1 s after its birth.
    EXPECT_EQ(Counts(system, 20), (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
    system.Stop();
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsAlive()) << "the living particles live out their lifetimes";
    Step(16, ParticleFrame);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, ASystemThatDoesNotLoopStopsPlayingOnceItsDurationAndItsParticlesAreOver)
{
    ParticleSystem& system = System();
    system.SetLooping(false);
    system.SetDuration(0.5f);
    system.SetMaxParticles(2);
    system.Play();
    // The birth due at 0.5 s finds the system full.
    EXPECT_EQ(Counts(system, 10), (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_FALSE(system.IsEmitting());
    Step(9, ParticleFrame);
    EXPECT_TRUE(system.IsPlaying()) << "the second particle dies at 1.25 s";
    Step(1, ParticleFrame);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleSystemTest, ClearRemovesTheLivingParticlesAndPlayOnAwakeStartsACopy)
{
    ParticleSystem& system = System();
    system.Play();
    Step(8, ParticleFrame);
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_TRUE(system.IsEmitting());
    Step(1, ParticleFrame);
    EXPECT_EQ(system.ParticleCount(), 0) << "the next birth is at 0.75 s";

    auto& awake = Create("Awake").AddComponent<ParticleSystem>();
    EXPECT_TRUE(awake.IsPlaying());
    EXPECT_EQ(ParticleSystem::LiveSystems(), (std::vector<ParticleSystem*>{&system, &awake}));
    awake.SetEnabled(false);
    EXPECT_EQ(ParticleSystem::LiveSystems(), (std::vector<ParticleSystem*>{&system}));
}

TEST_F(ParticleSystemTest, RandomLifetimesRepeatForTheSameSeed)
{
    const auto run = [this](const char* name)
    {
        Engine::Random::InitState(11);
        ParticleSystem& system = System(name);
        system.SetEmissionRate(16);
        system.SetLifetimeRandomness(0.75f);
        system.Play();
        std::vector<int> counts = Counts(system, 48);
        system.Stop();
        system.Clear();
        return counts;
    };
    const std::vector<int> first = run("First");
    EXPECT_EQ(run("Second"), first);
    EXPECT_LT(first.back(), 16) << "shortened lifetimes leave fewer than rate x lifetime alive";
}

} // namespace
