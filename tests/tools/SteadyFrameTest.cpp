// A steady frame of the bundled sample (the story waiting at the beacon, the camera rendering
// through an image pass, the program checking whether the story is idle) allocates nothing.

#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

#include "PlayCommand.h"

#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/render/Camera.h"
#include "platform/render/ImagePass.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/world/World.h"

#include "SampleProject.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

TEST(SteadyFrameTest, AWaitingSampleRendersAndChecksItsStoryWithoutAllocating)
{
    Testing::LogCapture log;
    auto project = Testing::OpenSample();
    ASSERT_NE(project, nullptr);
    Engine::World world;
    world.Service<Engine::SceneLoading>().SetReadsInLockstep(true);
    ASSERT_NE(Engine::SceneFile::LoadSingle(world, project->StartScene()), nullptr);

    Engine::Camera* camera = nullptr;
    for (Engine::Camera* candidate : world.Service<Engine::CameraService>().Cameras())
        camera = candidate;
    ASSERT_NE(camera, nullptr);
    auto* pass = camera->GetComponent<Engine::IImagePass>();
    ASSERT_NE(pass, nullptr);
    dynamic_cast<Engine::Component&>(*pass).SetEnabled(true);

    Engine::FixedStepDriver driver(world);
    const auto frame = [&]
    {
        driver.Step();
        return Corvale::Tools::StoryIsIdle(world);
    };
    // The opening sequence plays and the background scene loads; then the story waits for a look.
    for (int i = 0; i < 600; ++i)
        ASSERT_FALSE(frame());
    const auto before = Testing::AllocationCount();
    const int renders = camera->RenderCount();
    for (int i = 0; i < 1000; ++i)
        frame();
    EXPECT_EQ(Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(camera->RenderCount() - renders, 1000);
    EXPECT_FALSE(camera->LastFrameBlits().empty()) << "the image pass takes part in every frame";
}

} // namespace
