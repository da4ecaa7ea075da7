// The viewer of `corvale play --viewer` on the sample: it attaches to the graph the story plays, its
// "Close" button hides it (and it comes back with Toggle), and hidden it makes nothing.

#include "support/LogCapture.h"

#include "StoryViewer.h"

#include "editor/story/RuntimePlotweaver.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/gui/GuiSystem.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/world/World.h"

#include "SampleProject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

// Two viewers watch one world, one started visible and one not, so the same frames show both that
// attaching works and that the hidden one makes no viewer.
TEST(StoryViewerTest, AttachesToThePlayingGraphAndItsCloseButtonHidesIt)
{
    Testing::LogCapture log;
    auto project = Testing::OpenSample();
    ASSERT_NE(project, nullptr);
    Engine::World world;
    world.Service<Engine::SceneLoading>().SetReadsInLockstep(true);
    ASSERT_NE(Engine::SceneFile::LoadSingle(world, project->StartScene()), nullptr);
    Corvale::Tools::StoryViewer hidden(world, false);
    Corvale::Tools::StoryViewer viewer(world, true);
    Engine::FixedStepDriver driver(world);
    // The world steps first and the viewers update after it, so Update sees the state the step
    // left behind.
    const auto frame = [&]
    {
        driver.Step();
        hidden.Update();
        viewer.Update();
    };
    frame();
    ASSERT_NE(Corvale::Tools::PlayingGraph(world), nullptr);
    ASSERT_NE(viewer.Viewer(), nullptr) << "attached in the first frame's passes";
    // Addresses are compared, so a copy of the playing graph with equal contents would not pass.
    EXPECT_EQ(&viewer.Viewer()->head, Corvale::Tools::PlayingGraph(world));
    EXPECT_EQ(hidden.Viewer(), nullptr);

    Engine::GuiSystem& gui = Engine::GuiSystem::Of(world);
    const Engine::DrawCommand* close = gui.DrawList().FindText("Close");
    ASSERT_NE(close, nullptr);
    // Press and release land on the same point and together form one click, which the next frame
    // handles.
    gui.PostMouseDown(close->rect.center());
    gui.PostMouseUp(close->rect.center());
    frame();
    EXPECT_FALSE(viewer.IsVisible());
    // The frame that takes the click may still have drawn the button, so its absence is checked
    // one frame later.
    frame();
    EXPECT_EQ(gui.DrawList().FindText("Close"), nullptr) << "hidden, it draws nothing";
    viewer.Toggle();
    frame();
    EXPECT_TRUE(viewer.IsVisible());
    EXPECT_NE(gui.DrawList().FindText("Close"), nullptr);
}

} // namespace
