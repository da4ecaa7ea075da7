/*
 * Loads a sequence and a scene from a project on disk, then plays the sequence through the player
 * found in that scene. Opening the project in SetUp comes first, because both tests compare
 * against the sequence loaded there. The first test walks the graph from its entry through tracks
 * and clips; the second checks the timing worked out from the same data by stepping the clock.
 */
#include "SequencerFixture.h"

#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/world/Scene.h"
#include "sequencer/SequencePlayable.h"
#include "sequencer/TrackPlayable.h"
#include "sequencer/TweenNode.h"
#include "sequencer/WaitNode.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace SequencerTests;
using Tarn::Corvale::Sequencer::Data::TweenNode;
using Tarn::Corvale::Sequencer::Data::WaitNode;

namespace
{

// tests/data/sequencer-basic: Intro = Open -> [Lights: Hold (wait 0.5-1) -> Dim (tween, relative 0.25,
// 1 s, binder under its old name), Timing: Pad (relative wait of 2.5 s)]; the scene's Director plays it.
class SequenceAssetsTest : public SequencerFixture
{
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use both members
    // without checking them again.
    void SetUp() override
    {
        project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "sequencer-basic");
        ASSERT_NE(project, nullptr);
        intro = dynamic_cast<SequenceGraph*>(project->Assets().LoadAtPath("Assets/Resources/Sequences/Intro.asset"));
        ASSERT_NE(intro, nullptr);
    }

    std::unique_ptr<Engine::Project> project;
    SequenceGraph* intro = nullptr;
};

TEST_F(SequenceAssetsTest, ASequenceAndItsClipsLoadFromOneFile)
{
    // The binder stored under its old name has to load without a warning, too.
    EXPECT_TRUE(log.Warnings().empty());
    auto* open = dynamic_cast<SequenceOpenNode*>(intro->Entry.Get());
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(open->Children.size(), 2u);
    auto* lights = dynamic_cast<TrackNode*>(open->Children[0].Get());
    ASSERT_NE(lights, nullptr);
    auto* hold = dynamic_cast<WaitNode*>(lights->FirstClip());
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->StartTime(), 0.5f);
    EXPECT_EQ(hold->Duration(), 0.5f);
    auto* dim = dynamic_cast<TweenNode*>(hold->NextClip());
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->StartTimeUse(), TimeUse::RelativeToPrevious);
    EXPECT_EQ(dim->Binder().EntityName(), "Lamp");
    EXPECT_EQ(dim->StartProgress(), 0.5f);
    EXPECT_EQ(dim->EndProgress(), 0.0f);
    EXPECT_EQ(dim->NextClip(), nullptr);
}

TEST_F(SequenceAssetsTest, ASceneSequencePlayerPlaysItsSequence)
{
    Engine::Scene* scene = Engine::SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene");
    ASSERT_NE(scene, nullptr);
    SequencePlayer* player = nullptr;
    // Looks at root objects alone; a player on a child object would not be found.
    for (const auto& object : scene->GetRootObjects())
        if (auto* found = object->GetComponent<SequencePlayer>())
            player = found;
    ASSERT_NE(player, nullptr);
    // The scene's reference must resolve to the very object that was loaded by path, not to a
    // second copy.
    EXPECT_EQ(player->Sequence(), intro);
    EXPECT_EQ(player->Finished().PersistedListeners().size(), 1u);

    RecordHooks(*player);
    player->Play();
    ASSERT_NE(player->Playable(), nullptr);
    ASSERT_EQ(player->Playable()->Tracks().size(), 2u);
    // Hold ends at 0.5 + 0.5 = 1, and the relative offset of 0.25 puts Dim at 1.25.
    EXPECT_EQ(player->Playable()->Tracks()[0]->Clips()[1]->StartTime(), 1.25f);
    // At 2.25 s the Lights track has reached its authored end, but Pad on the other track lasts
    // until 2.5 s, so the run is still open.
    StepSeconds(2.25, 0.25);
    EXPECT_EQ(calls.Count("Finished"), 0);
    // The tween clip finds no target (no entity plays Lamp here): it is reported and finished.
    EXPECT_EQ(log.Errors().size(), 1u);
    StepSeconds(0.5, 0.25);
    EXPECT_EQ(calls.Take(), (std::vector<std::string>{"Started", "Finished", "Closed"}));
}

} // namespace
