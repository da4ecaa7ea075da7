/*
 * Loads a scene from a test project on disk and checks that the gaze input works from authored
 * data. The fixture registers the input types, then the test loads the scene additively and
 * compares the wiring and field values with what was stored. Last it runs two frames, after which
 * the gaze position, the ray hit on the wall and the authored recentre listener must all have
 * taken effect.
 */
#include "support/SceneFixture.h"

#include "app/CorvaleApp.h"
#include "input/CorvaleInputModule.h"
#include "input/InputModuleManager.h"
#include "input/InputTypes.h"
#include "input/PointerHighlight.h"
#include "input/VirtualPointer.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/events/EventSystem.h"
#include "platform/world/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using Tarn::Corvale::Input::AppInputModule;
using Tarn::Corvale::Input::AppVirtualPointer;
using Tarn::Corvale::Input::CorvaleInputModule;
using Tarn::Corvale::Input::InputModuleManager;
using Tarn::Corvale::Input::IPointerHighlightHandler;

class InputSceneTest : public Testing::SceneFixture
{
protected:
    // Registration comes before the load, so that the component type names stored in the scene can
    // be resolved.
    InputSceneTest() { Tarn::Corvale::Input::RegisterInputTypes(); }
};

// A stored scene: the application root wired with the gaze module and the virtual pointer, a second
// module that the manager keeps disabled, and a wall carrying the highlight mark.
TEST_F(InputSceneTest, AStoredSceneWiresTheGazeInput)
{
    auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "input-gaze");
    ASSERT_NE(project, nullptr);
    ASSERT_NE(Engine::SceneFile::LoadAdditive(world, "Assets/Scenes/Main.scene"), nullptr);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();

    CorvaleInputModule* gaze = AppInputModule();
    ASSERT_NE(gaze, nullptr);
    EXPECT_EQ(gaze->TriggerButton(), "Fire1");
    EXPECT_EQ(gaze->BackButton(), "Cancel");
    EXPECT_EQ(gaze->Hotspot(), Engine::Vector2(0.25f, 0.5f));
    EXPECT_FLOAT_EQ(gaze->TriggerDelay(), 0.3f);
    ASSERT_NE(AppVirtualPointer(), nullptr);
    EXPECT_EQ(&AppVirtualPointer()->GetSceneObject(), &gaze->GetSceneObject());

    auto* manager = gaze->GetComponent<InputModuleManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Current(), gaze);
    EXPECT_EQ(manager->InputModules().size(), 2u);
    // The disabled module is the first in the list, so the gaze module was not picked merely for
    // its position.
    EXPECT_FALSE(manager->InputModules()[0]->Enabled());

    Engine::Vector2 position;
    gaze->GazeChange.AddListener([&position](Engine::PointerEventData* record) { position = record->position; });
    Step(2);
    EXPECT_EQ(Engine::EventSystem::Current()->CurrentInputModule(), gaze);
    // The hotspot is a fraction and the record's position is in pixels: 0.25 x 1440 = 360 and 0.5
    // x 1600 = 800.
    EXPECT_EQ(position, Engine::Vector2(360, 800)) << "a quarter across, half up the 1440 x 1600 eye texture";
    ASSERT_FALSE(gaze->GetGazeRaycastResults().empty());
    Engine::SceneObject* wall = gaze->GetGazeRaycastResults().front().sceneObject.Get();
    EXPECT_EQ(wall->Name(), "Wall");
    EXPECT_EQ(Engine::ExecuteEvents::GetEventHandler<IPointerHighlightHandler>(wall), wall);
    // One call for each of the two frames stepped above.
    EXPECT_EQ(world.GetHeadset().RecenterCount(), 2) << "the authored listener of HeadOrientationChange ran each frame";
}

} // namespace
