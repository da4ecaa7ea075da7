// The bundled sample made endless (its last node leads back to its first) and played by the simulated
// user for a million frames: what the run keeps in memory must not grow with the passes.

#include "support/AllocationCounter.h"

#include "Autopilot.h"

#include "ProgramTypes.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/core/Log.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// Counts the passes by their last line and keeps no text: a capture would grow with the run.
class PassCountingSink : public Engine::LogSink
{
public:
    PassCountingSink() : previous_(Engine::Log::SetSink(this)) {}
    ~PassCountingSink() override { Engine::Log::SetSink(previous_); }
    PassCountingSink(const PassCountingSink&) = delete;
    PassCountingSink& operator=(const PassCountingSink&) = delete;

    void Write(Engine::LogLevel level, std::string_view text, const Engine::Object*) override
    {
        passes += text.ends_with("The end.");
        errors += level == Engine::LogLevel::Error;
    }

    int passes = 0;
    int errors = 0;

private:
    Engine::LogSink* previous_;
};

// A copy of the sample whose closing line leads back to the opening one.
fs::path EndlessSample()
{
    const fs::path copy = fs::temp_directory_path() / ("corvale-endless-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(fs::path(CORVALE_TEST_DATA) / "../../examples/sample", copy, fs::copy_options::recursive);
    const fs::path story = copy / "Assets/Resources/Story/Main.asset";
    Engine::Json document = Engine::Json::parse(std::ifstream(story));
    for (Engine::Json& object : document["objects"])
        if (object["id"] == 15)
            object["fields"]["Children"] = Engine::Json::array({{{"id", 1}}});
    std::ofstream(story) << document.dump(2);
    return copy;
}

TEST(LongRunTest, AnEndlessStoryPlaysAMillionFramesInFlatMemory)
{
    Corvale::Tools::RegisterProgramTypes();
    const fs::path folder = EndlessSample();
    PassCountingSink log;
    {
        auto project = Engine::Project::Open(folder);
        ASSERT_NE(project, nullptr);
        Engine::World world;
        world.Service<Engine::SceneLoading>().SetReadsInLockstep(true);
        ASSERT_NE(Engine::SceneFile::LoadSingle(world, project->StartScene()), nullptr);
        Corvale::Tools::Autopilot autopilot;
        Engine::FixedStepDriver driver(world);

        // The highest live heap over a stretch of frames, so that it does not matter where in a pass
        // the stretch starts and ends.
        const auto peakOver = [&](int frames)
        {
            std::int64_t peak = 0;
            for (int frame = 0; frame < frames; ++frame)
            {
                autopilot.BeforeFrame(world, driver.FrameSeconds());
                driver.Step();
                peak = std::max(peak, Testing::LiveAllocatedBytes());
            }
            return peak;
        };
        peakOver(20'000); // the caches and pools settle in the first passes
        const std::int64_t early = peakOver(100'000);
        peakOver(780'000);
        const std::int64_t late = peakOver(100'000);

        EXPECT_GT(log.passes, 5'000) << "the story kept looping";
        EXPECT_EQ(log.errors, 0);
        EXPECT_LT(late - early, 32 * 1024) << "live heap " << early << " bytes early, " << late << " bytes late";
    }
    fs::remove_all(folder);
}

} // namespace
