// The explorer on a small project with a device branch, a random choice, a button choice whose second
// button leads nowhere (a dead end) and a switch no gaze can reach (a stall): the paths, how they
// end, what they find and reach, the same with worker processes, and replays that repeat.

#include "Explorer.h"
#include "ExploreReport.h"
#include "GazeScript.h"
#include "PathRunner.h"
#include "StoryCoverage.h"

#include "PlayCommand.h"

#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/math/Random.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/world/World.h"
#include "story/nodes/StoryNodeTypes.h"

#include "SampleProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{

using namespace Corvale::Tools;

// Builds the chain an exploration needs: the project's assets feed the catalog, the tracker counts
// against the catalog, and the runner works on all of them. The members are declared in that
// order, so the runner is destroyed before what it was built from.
class ExplorerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the project and the catalog, which need the node types to be known when
        // graphs are read.
        Tarn::Corvale::Vignette::Data::RegisterStoryNodeTypes();
        project_ = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "explore-branches");
        ASSERT_NE(project_, nullptr);
        catalog_ = std::make_unique<StoryCatalog>(project_->Assets());
        tracker_ = std::make_unique<StoryTracker>(*catalog_);
        // Set before the runner is built from the settings. The same 5 s appears in the stall
        // message the first test expects.
        settings_.StallSeconds = 5;
        runner_ = std::make_unique<PathRunner>(*project_, *catalog_, *tracker_, settings_);
    }

    // Makes a new explorer for each call and ignores its progress reports. The default bound of
    // 1000 is far above the project's 12 paths, so it cuts nothing off unless a test passes a
    // smaller one.
    ExploreSummary Explore(int jobs, int maxPaths = 1000)
    {
        Explorer explorer(*runner_, *tracker_, maxPaths, jobs);
        return explorer.Explore(*catalog_, [](const ExploreSummary&) {});
    }

    std::unique_ptr<Engine::Project> project_;
    std::unique_ptr<StoryCatalog> catalog_;
    std::unique_ptr<StoryTracker> tracker_;
    ExploreSettings settings_;
    std::unique_ptr<PathRunner> runner_;
};

TEST_F(ExplorerTest, PlaysEveryPathAndFindsTheStallAndTheDeadEnd)
{
    using Kind = Tarn::Corvale::CorvaleAppData::VRDevice;
    // The order matters as well as the content: a path's first number is an index into this list,
    // so 0 plays Unset and 1 plays GearVR.
    EXPECT_EQ(catalog_->DeviceModes(), (std::vector<Kind>{Kind::Unset, Kind::GearVR}));

    const ExploreSummary summary = Explore(1);
    // 2 devices x (Left + door or look away, Left + look away, Right, look away | wall, look away).
    EXPECT_EQ(summary.paths, 12);
    EXPECT_EQ(summary.queued, 0);
    // Per device, two paths finish (Left then the door, and Right), three wait for a user who
    // looks away, and the wall stalls once. Two devices double that to 4, 6 and 2. Right counts as
    // finished although it is also reported as a dead end: the finding is separate from how the
    // path ended.
    EXPECT_EQ(summary.ends,
              (std::map<PathEnd, int>{{PathEnd::Finished, 4}, {PathEnd::WaitsForUser, 6}, {PathEnd::Stall, 2}}));

    ASSERT_EQ(summary.findings.size(), 2u);
    // The findings are kept in key order, with the stall before the dead end, so walking the
    // iterator is enough to tell them apart.
    const auto stall = summary.findings.begin();
    EXPECT_EQ(stall->first.kind, FindingKind::Stall);
    EXPECT_EQ(stall->first.message,
              "Main: Wait for the wall (ID:6) did not move on within 5 s of looking at what it waits on");
    // The same stall met on both devices is one finding with two paths. Its example is the path on
    // the first device: coin output 1, then looking at the wall.
    EXPECT_EQ(stall->second.paths, 2);
    EXPECT_EQ(stall->second.example, (std::vector<int>{0, 1, 0}));
    const auto deadEnd = std::next(stall);
    EXPECT_EQ(deadEnd->first.kind, FindingKind::DeadEnd);
    EXPECT_EQ(deadEnd->first.message, "Assets/Resources/Story/Main.asset: the graph ended at Pick a side (ID:5) "
                                      "through an output that leads nowhere");
    EXPECT_EQ(deadEnd->second.example, (std::vector<int>{0, 0, 1}));

    // Everything but the node nothing leads to, and the wall's way on.
    EXPECT_EQ(catalog_->NodeCount(), 9);
    EXPECT_EQ(summary.reached.ReachedNodes(), 8);
    EXPECT_EQ(summary.reached.ReachedOutputs(), catalog_->OutputCount() - 1);
    // Several paths have three choices, among them {0, 0, 1}, {0, 0, 2} and {0, 1, 0}, and the
    // smallest in number order is the one kept. The longest have four, because only Left leads on
    // to a further choice at the door, and the tie is settled the same way.
    EXPECT_EQ(summary.shortest, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(summary.longest, (std::vector<int>{0, 0, 0, 0}));
}

// Repeats the exploration with three jobs and expects the same result as with one, down to which
// path stands as the example of a finding. The order in which workers finish must therefore not
// show in the summary.
TEST_F(ExplorerTest, WorkerProcessesFindTheSame)
{
    const ExploreSummary alone = Explore(1);
    const ExploreSummary shared = Explore(3);
    EXPECT_EQ(shared.paths, alone.paths);
    EXPECT_EQ(shared.ends, alone.ends);
    ASSERT_EQ(shared.findings.size(), alone.findings.size());
    // Walks both collections in step and tests only the first for its end; the size assertion
    // above keeps the second iterator in range.
    for (auto a = alone.findings.begin(), b = shared.findings.begin(); a != alone.findings.end(); ++a, ++b)
    {
        EXPECT_EQ(a->first, b->first);
        EXPECT_EQ(a->second.paths, b->second.paths);
        EXPECT_EQ(a->second.example, b->second.example);
    }
    EXPECT_EQ(shared.reached.nodes, alone.reached.nodes);
    EXPECT_EQ(shared.reached.outputs, alone.reached.outputs);
}

TEST_F(ExplorerTest, ThePathBoundLeavesTheRestQueued)
{
    const ExploreSummary summary = Explore(1, 3);
    EXPECT_EQ(summary.paths, 3);
    // Asks only for more than none: paths are discovered as others are played, so the queue need
    // not hold all nine that remain.
    EXPECT_GT(summary.queued, 0);
}

TEST_F(ExplorerTest, ARecordedPathPlaysTheSameAgain)
{
    // The four choices are the second device, coin output 0, the first button and looking at the
    // door, as the labels below spell out. The flag is set here because the test reads the
    // recorded gaze.
    const PathResult first = runner_->Run({1, 0, 0, 0}, true);
    const PathResult again = runner_->Run({1, 0, 0, 0}, true);
    EXPECT_EQ(first.taken, (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(first.labels,
              (std::vector<std::string>{"device: GearVR", "Main: Coin (ID:4): output 0 to Pick a side (ID:5)",
                                        "Main: Pick a side (ID:5): press 'Left'",
                                        "Main: Wait for the door (ID:7): look at 'Door'"}));
    EXPECT_EQ(first.end, PathEnd::Finished);
    EXPECT_EQ(again.taken, first.taken);
    // Exact equality on purpose: a repeated run must take the same frames, not about the same
    // time.
    EXPECT_EQ(again.seconds, first.seconds);
    EXPECT_EQ(again.gaze, first.gaze);

    // The gaze script reads back to the steps that played.
    std::string error;
    const auto script = GazeScript::Parse(first.gaze.dump(), "path.json", error);
    ASSERT_TRUE(script) << error;
    // Four choices give three steps. The device and the coin need no gaze, pressing Left takes a
    // look and a trigger, and the door takes a look alone.
    ASSERT_EQ(script->Steps().size(), 3u);
    EXPECT_EQ(script->Steps()[0].entity, "Left");
    EXPECT_EQ(script->Steps()[1].kind, GazeStep::Kind::Trigger);
    EXPECT_EQ(script->Steps()[2].entity, "Door");
}

TEST_F(ExplorerTest, AChoiceThePathDoesNotOfferIsReportedAsNotRepeating)
{
    // The coin has options 0 and 1, so 5 cannot be taken. The message counts choices from 1 and
    // options from 0, which is why the second number of the path is called choice 2 but option 5
    // stays 5.
    const PathResult result = runner_->Run({0, 5}, false);
    EXPECT_EQ(result.end, PathEnd::Diverged);
    ASSERT_FALSE(result.findings.empty());
    EXPECT_EQ(result.findings.front().message, "the run did not repeat: choice 2 (Main: Coin (ID:4)) has 2 options, "
                                               "the recorded path took option 5");
}

// What `corvale play --gaze` does with the script of an explored path: with the random choices left to
// the seed, it plays the same path to the same end.
TEST(ExploreReplayTest, TheGazeScriptOfAPathPlaysItAgain)
{
    auto project = Testing::OpenSample();
    ASSERT_NE(project, nullptr);
    const StoryCatalog catalog(project->Assets());
    StoryTracker tracker(catalog);
    ExploreSettings settings;
    settings.DrawRandom = true;
    PathRunner runner(*project, catalog, tracker, settings);
    const PathResult explored = runner.Run({0}, true);
    ASSERT_EQ(explored.end, PathEnd::Finished);

    std::string error;
    auto script = GazeScript::Parse(explored.gaze.dump(), "path.json", error);
    ASSERT_TRUE(script) << error;
    // Seeds the generator with the runner's first seed before the scene loads, so the replay draws
    // the same random numbers in the same order.
    Engine::Random::InitState(settings.Seeds.front());
    Engine::World world;
    world.Service<Engine::SceneLoading>().SetReadsInLockstep(true);
    ASSERT_NE(Engine::SceneFile::LoadSingle(world, project->StartScene()), nullptr);
    Engine::FixedStepDriver driver(world, settings.FrameSeconds);
    int frames = 0;
    // Steps once before asking whether the story is idle, since a world that has not run a frame
    // yet could look finished. The counter ends the loop after 3600 frames if the story never
    // settles.
    do
    {
        script->BeforeFrame(world, settings.FrameSeconds);
        driver.Step();
    } while (!StoryIsIdle(world) && ++frames < 3600);
    // One frame more or less would shift the clock by FrameSeconds, so this also proves that the
    // frame count is the same.
    EXPECT_EQ(world.Clock().gameTime, explored.seconds);
}

TEST(ExploreWireTest, ResultsAndPathNamesReadBack)
{
    PathResult result;
    result.taken = {0, 2, 1};
    result.options = {1, 3, 2};
    result.end = PathEnd::Stall;
    result.seconds = 1.25;
    // The quotes and the line break have to be escaped on the way out and restored on the way in.
    result.findings = {{FindingKind::Error, "a \"quoted\"\nline"}};
    const std::vector<CoverageItem> reached{{0, 3, false}, {1, 7, true}};

    PathResult read;
    std::vector<CoverageItem> readReached;
    ASSERT_TRUE(DecodeResult(EncodeResult(result, reached), read, readReached));
    EXPECT_EQ(read.taken, result.taken);
    EXPECT_EQ(read.options, result.options);
    EXPECT_EQ(read.end, result.end);
    EXPECT_EQ(read.seconds, result.seconds);
    EXPECT_EQ(read.findings, result.findings);
    ASSERT_EQ(readReached.size(), 2u);
    EXPECT_TRUE(readReached[1].output);
    EXPECT_EQ(readReached[1].index, 7);
    // Well-formed JSON that lacks the rest of a result is refused just like text that is not JSON.
    EXPECT_FALSE(DecodeResult("{\"t\": [1]}", read, readReached));
    EXPECT_FALSE(DecodeResult("not json", read, readReached));

    const struct
    {
        std::string_view text;
        bool valid;
        // An empty path is written "-", so an empty piece between or after dots is an error, "-1"
        // is no number here, and eleven nines do not fit an int.
        std::vector<int> taken;
    } cases[] = {{"-", true, {}},   {"0.2.1", true, {0, 2, 1}}, {"3", true, {3}},   {"0..1", false, {}},
                 {"1.", false, {}}, {"-1", false, {}},          {"a.b", false, {}}, {"99999999999", false, {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::vector<int> taken;
        EXPECT_EQ(ParsePathName(c.text, taken), c.valid);
        if (c.valid)
        {
            EXPECT_EQ(taken, c.taken);
            // Names the parsed path again and reads that back, which covers "-" for the empty path
            // too.
            EXPECT_EQ(ParsePathName(PathName(taken), taken), true);
        }
    }
}

} // namespace
