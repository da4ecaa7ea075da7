/*
 * Runs tweens against a scene loaded from disk, so that stored field values, a stored Completed
 * hook and the application's main camera all take part. SetUp opens the project, loads the scene
 * and takes the camera; the tests then look up stored objects by name or add a card tween of their
 * own. A tween takes its start pose on its first frame, so the usual order is to place it, call
 * Step, then pose it with SetProgress.
 */
#include "TweenFixture.h"

#include "animation/MoveToCameraTween.h"
#include "animation/OrbitPointTween.h"
#include "animation/PositionTween.h"

#include "app/CorvaleApp.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/math/Mathf.h"
#include "platform/world/Scene.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace TweenTests
{
namespace
{

using namespace Tarn::Corvale::Animation;
using Engine::Quaternion;
using Engine::Vector3;

// The stored scene "Tweens": the application root with its main camera at (0, 0, 10); a door whose
// position tween (curve stored under its older name) triggers, when complete, the orbit of a lamp.
class StoredTweenSceneTest : public TweenFixture
{
protected:
    // Each fatal assert guards a pointer used further down, and a fatal failure here makes
    // googletest skip the test body, so tests may use scene and camera without checking them.
    void SetUp() override
    {
        project = Engine::Project::Open(std::filesystem::path(__FILE__).parent_path() / "data");
        ASSERT_NE(project, nullptr);
        scene = Engine::SceneFile::LoadAdditive(world, "Assets/Scenes/Tweens.scene");
        ASSERT_NE(scene, nullptr);
        // The streamed front() is evaluated only when the assertion fails, so it is not called on
        // an empty list.
        ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();
        ASSERT_TRUE(log.Warnings().empty()) << log.Warnings().front();
        ASSERT_NE(Tarn::Corvale::CorvaleApp::App(), nullptr);
        camera = Tarn::Corvale::CorvaleApp::App()->MainCamera();
        ASSERT_NE(camera, nullptr);
    }

    // Searches root objects only and takes the first with this name, which must carry a T. An
    // unknown name throws, so the test fails with that name as its message.
    template <class T> T& Find(const char* name)
    {
        for (Engine::SceneObject* object : scene->GetRootObjects())
            if (object->Name() == name)
                return *object->GetComponent<T>();
        throw std::runtime_error(name);
    }

    // With linear curves the weight equals the progress, and the card ends 2 units before the
    // camera.
    MoveToCameraTween& CardTween(Engine::Transform* parent = nullptr)
    {
        auto& tween = AddTween<MoveToCameraTween>("Card", parent);
        tween.SetCurve(Linear());
        tween.SetBillboardCurve(Linear());
        tween.distanceToTarget = 2.0f;
        return tween;
    }

    std::unique_ptr<Engine::Project> project;
    Engine::Scene* scene = nullptr;
    Engine::Transform* camera = nullptr;
};

TEST_F(StoredTweenSceneTest, StoredFieldsAndTheCompletedHookDriveTheTweens)
{
    auto& door = Find<PositionTween>("Door");
    auto& lamp = Find<OrbitPointTween>("Lamp");
    EXPECT_EQ(door.Curve().Evaluate(0.5f), 0.5f) << "the curve loads from its older name";
    EXPECT_TRUE(door.NoSetOnStart());
    EXPECT_TRUE(door.IgnoreSetProgressAfterTrigger());
    EXPECT_EQ(door.GetSpace(), Engine::Space::Self);
    EXPECT_EQ(lamp.GetOrbitAxis(), OrbitPointTween::OrbitAxis::Z);

    // Moves the door away from its stored path. With no set on start, the first frame must leave
    // it at y = 9.
    door.GetTransform().SetLocalPosition({0.0f, 9.0f, 0.0f});
    Step();
    ExpectNear(door.GetTransform().LocalPosition(), {0.0f, 9.0f, 0.0f});
    EXPECT_EQ(lamp.CurrentProgress(), 0.25f);

    door.Trigger();
    // One second has to cover both runs, since the lamp starts only when the door completes.
    StepSeconds(1.0);
    EXPECT_TRUE(door.Complete());
    ExpectNear(door.GetTransform().LocalPosition(), {0.0f, 2.0f, 0.0f});
    EXPECT_TRUE(lamp.Complete()) << "the door's Completed hook triggered the lamp";
    // The lamp starts at progress 0.25, so reaching 1 turns it by only 0.75 of its 90 degrees,
    // which is 67.5.
    const float turn = 0.75f * 90.0f * Engine::Mathf::Deg2Rad;
    ExpectNear(lamp.GetTransform().Position(), {std::cos(turn), std::sin(turn), 0.0f});
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(StoredTweenSceneTest, MoveToCameraStopsShortOfTheCameraAndFacesIt)
{
    auto& tween = CardTween();
    // Starts the card facing sideways, so facing the camera at the end has to come from the tween.
    tween.GetTransform().SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    Step();
    EXPECT_EQ(tween.Target(), camera);
    ExpectNear(tween.GetTransform().Position(), Vector3::Zero());

    tween.SetProgress(1.0f);
    ExpectNear(tween.GetTransform().Position(), {0.0f, 0.0f, 8.0f});
    ExpectNear(tween.GetTransform().Forward(), Vector3::Forward());

    // The end point follows the camera.
    camera->SetPosition({10.0f, 0.0f, 0.0f});
    // The camera now gives an end point of (8, 0, 0), and half way from the captured start at the
    // origin is (4, 0, 0).
    tween.SetProgress(0.5f);
    ExpectNear(tween.GetTransform().Position(), {4.0f, 0.0f, 0.0f});
}

TEST_F(StoredTweenSceneTest, MoveToCameraWorksInItsParentsSpaceWithABillboardFacing)
{
    Engine::Transform& parent = Create("Parent").GetTransform();
    parent.SetPosition({0.0f, 4.0f, 0.0f});
    auto& tween = CardTween(&parent);
    // The card's face looks along its -x.
    tween.SetBillboardFacingRotation({0.0f, -90.0f, 0.0f});
    Step();
    tween.SetProgress(1.0f);
    const Engine::Transform& transform = tween.GetTransform();
    // The card starts at its parent's position, so the approach runs along the line from there to
    // the camera.
    const Vector3 toCamera = (camera->Position() - parent.Position()).Normalized();
    ExpectNear(transform.Position(), camera->Position() - toCamera * 2.0f);
    // Applying the facing rotation to forward gives the card's own -x, and that direction must
    // point at the camera.
    ExpectNear(transform.Rotation() * Quaternion::Euler(0.0f, -90.0f, 0.0f) * Vector3::Forward(), toCamera);
}

TEST_F(StoredTweenSceneTest, MoveToCameraSetBeforeItsFirstFrameKeepsItsPose)
{
    auto& tween = CardTween();
    tween.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    int completions = 0;
    tween.Completed().AddListener([&] { ++completions; });
    // Before the first frame there is no captured start to move from, so the pose stays, yet the
    // progress is stored and Completed fires.
    tween.SetProgress(1.0f);
    ExpectNear(tween.GetTransform().Position(), {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(tween.CurrentProgress(), 1.0f);
    EXPECT_EQ(completions, 1);

    // The first frame captures (1, 2, 3) as the start and applies the stored progress of 1. That
    // is not a new rise to 1, so Completed does not fire again.
    Step();
    ExpectNear(tween.GetTransform().Position(),
               camera->Position() - (camera->Position() - Vector3(1, 2, 3)).Normalized() * 2.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
} // namespace TweenTests
