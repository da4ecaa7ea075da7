/*
 * Steps a scene by frames of fixed length and checks how many particles are alive after each one,
 * through play, pause, stop, clear, looping and simulating ahead. The standard system of the
 * fixture emits 4 a second that live 1 s, so expected counts follow from birth and death times
 * alone. Frames of 1/16 s and births 1/4 s apart are exact in binary, so both fall on frame
 * boundaries without drift. The random generator is shared, so the fixture seeds it for each test.
 */
#include "support/FrameTimes.h"
#include "support/SceneFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/math/Random.h"
#include "platform/render/ParticleSystem.h"

#include <limits>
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
        // Inactive while the component is added, so that play on awake can be switched off before
        // the system wakes. On an active object it would start playing at once.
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
    // A particle is born at time 0, so the first frame already counts 1. At 1 s the fifth birth
    // and the first death fall in the same frame, and from there the count holds at rate times
    // lifetime, 4.
    system.Play();
    // Frames of 1/16 s; births at 0, 0.25, 0.5, ...; each particle dies 1 s after its birth.
    EXPECT_EQ(Counts(system, 20), (std::vector<int>{1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
    system.Stop();
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsAlive()) << "the living particles live out their lifetimes";
    // Sixteen frames make 1 s, a whole lifetime, so even a particle born in the last frame before
    // the Stop is gone.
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
    // Ten frames have passed, so nine more reach 1.1875 s and the one after that reaches 1.25 s.
    // Emission ended at 0.5 s, but the system counts as playing until its last particle dies.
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
    // Play on awake is on by default, so adding the component to an active object is enough to
    // start it.
    EXPECT_TRUE(awake.IsPlaying());
    EXPECT_EQ(ParticleSystem::LiveSystems(), (std::vector<ParticleSystem*>{&system, &awake}));
    // Disabling the component takes it off the list of live systems, although the object still
    // exists.
    awake.SetEnabled(false);
    EXPECT_EQ(ParticleSystem::LiveSystems(), (std::vector<ParticleSystem*>{&system}));
}

TEST_F(ParticleSystemTest, RandomLifetimesRepeatForTheSameSeed)
{
    const auto run = [this](const char* name)
    {
        Engine::Random::InitState(11);
        ParticleSystem& system = System(name);
        // One birth per frame, so each of the 48 frames draws a lifetime and a difference in the
        // random sequence has many chances to show in the counts.
        system.SetEmissionRate(16);
        system.SetLifetimeRandomness(0.75f);
        system.Play();
        std::vector<int> counts = Counts(system, 48);
        // Stopped and cleared so that the first system draws no random numbers during the second
        // run, which would shift the sequence.
        system.Stop();
        system.Clear();
        return counts;
    };
    const std::vector<int> first = run("First");
    EXPECT_EQ(run("Second"), first);
    EXPECT_LT(first.back(), 16) << "shortened lifetimes leave fewer than rate x lifetime alive";
}

TEST_F(ParticleSystemTest, PauseHoldsTheSystemWhereItStandsUntilPlayOrStop)
{
    ParticleSystem& system = System();
    system.Play();
    Step(8, ParticleFrame);
    EXPECT_FLOAT_EQ(system.Time(), 0.5f);
    system.Pause();
    // Paused is a state of its own, neither playing nor stopped: nothing is emitted, yet the
    // system is alive because it still holds particles.
    EXPECT_TRUE(system.IsPaused());
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsStopped());
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsAlive());
    Step(40, ParticleFrame);
    EXPECT_EQ(system.ParticleCount(), 3) << "no births and no deaths while paused";
    EXPECT_FLOAT_EQ(system.Time(), 0.5f);
    system.Play();
    EXPECT_TRUE(system.IsPlaying());
    // The counts go on as if the pause had not happened (compare the first test from its 9th frame).
    EXPECT_EQ(Counts(system, 12), (std::vector<int>{3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
    EXPECT_FLOAT_EQ(system.Time(), 1.25f);

    system.Pause();
    Step(40, ParticleFrame);
    // Stop sets the system's time back to 0, but each particle keeps the lifetime it has left.
    system.Stop();
    EXPECT_TRUE(system.IsStopped());
    EXPECT_FALSE(system.IsPaused());
    EXPECT_EQ(system.Time(), 0.0f);
    // The particle born at 1.25 s still had 1 s to live when paused, and lives it after the Stop.
    Step(15, ParticleFrame);
    EXPECT_EQ(system.ParticleCount(), 1);
    Step(1, ParticleFrame);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, TheTimeRunsWithinTheCycleOfALoopAndHoldsAtTheEndOfOneThatDoesNot)
{
    ParticleSystem& looping = System("Looping");
    looping.SetDuration(0.5f);
    ParticleSystem& once = System("Once");
    once.SetDuration(0.5f);
    once.SetLooping(false);
    EXPECT_EQ(looping.Time(), 0.0f) << "stopped";
    looping.Play();
    once.Play();
    Step(12, ParticleFrame);
    // Twelve frames are 0.75 s, which is 0.25 s into the second cycle of the loop; the other
    // system holds at its duration of 0.5 s.
    EXPECT_FLOAT_EQ(looping.Time(), 0.25f);
    EXPECT_FLOAT_EQ(once.Time(), 0.5f);
}

TEST_F(ParticleSystemTest, SimulateRunsForwardAtOnceAndLeavesTheSystemPaused)
{
    ParticleSystem& system = System();
    Engine::SceneObject& child = Create("Child", &system.GetTransform());
    child.SetActive(false);
    auto& inactive = child.AddComponent<ParticleSystem>();
    inactive.SetPlayOnAwake(false);
    Step(3, ParticleFrame);

    // The arguments are the time to run, whether the systems below take part, and whether to start
    // again from 0.
    system.Simulate(1, true, true);
    // Births at 0, 0.25, ..., 1 s; the first has died at 1 s.
    EXPECT_EQ(system.ParticleCount(), 4);
    EXPECT_FLOAT_EQ(system.Time(), 1.0f);
    EXPECT_TRUE(system.IsPaused());
    EXPECT_TRUE(inactive.IsPaused()) << "inactive systems below are simulated too";
    // Births every 0.1 s from 0 to 1 s, both ends included, make 11, and none is old enough to
    // die.
    EXPECT_EQ(inactive.ParticleCount(), 11) << "10 a second, each living 5 s";
    Step(10, ParticleFrame);
    EXPECT_EQ(system.ParticleCount(), 4);

    system.Simulate(0.5f, false, false);
    EXPECT_FLOAT_EQ(system.Time(), 1.5f) << "without restart it goes on from where it stands";
    // At 1.5 s the births of 0.75, 1, 1.25 and 1.5 s are alive, and the one of 0.5 s has just
    // died.
    EXPECT_EQ(system.ParticleCount(), 4);
    EXPECT_FLOAT_EQ(inactive.Time(), 1.0f);

    // Restarting with no time to run still makes the birth due at time 0, hence one particle.
    system.Simulate(0, false, true);
    EXPECT_EQ(system.ParticleCount(), 1);
    EXPECT_EQ(system.Time(), 0.0f);
    system.Play();
    EXPECT_EQ(Counts(system, 4), (std::vector<int>{1, 1, 1, 2}));

    // Negative and NaN times act like 0. A NaN that reached the clock would stay there, since any
    // sum with NaN is NaN.
    for (const float odd : {-1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        system.Simulate(odd, false, true);
        EXPECT_EQ(system.ParticleCount(), 1) << odd;
        EXPECT_EQ(system.Time(), 0.0f) << odd;
    }
}

} // namespace
