/*
 * Exercises how a camera is picked as the main one, takes head rotation, sizes its image, casts
 * rays and runs image passes. Scene tests build cameras through MakeCamera, set up the simulated
 * headset, then advance whole frames with Step before checking results. The pass tests attach
 * TintPass components that log source and destination names into the fixture's call log, so that
 * log shows both the order of passes and how their images are chained. Camera records of the last
 * frame's blits are checked against the materials the passes used.
 */
#include "support/SceneFixture.h"

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImagePass.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace Engine;

namespace
{

// An image pass that blits through its material (or copies without one) and logs its call.
class TintPass : public Component, public IImagePass
{
    TARN_OBJECT(TintPass, Component, "Tests.TintPass")

public:
    void OnRenderImage(RenderTexture* source, RenderTexture* destination) override
    {
        // The entry is written before the failure switch is tested, so a pass that throws still
        // appears in the log.
        if (calls != nullptr)
            calls->Add(Name() + ":" + source->Name() + "->" + destination->Name());
        // Throwing ahead of the blit means that a failing pass writes nothing to its destination
        // and adds no blit to the camera's record.
        if (fail)
            throw std::runtime_error("pass failed");
        if (material != nullptr)
            Graphics::Blit(source, destination, material, 0);
        else
            Graphics::Blit(source, destination);
    }

    Material* material = nullptr;
    Testing::CallLog* calls = nullptr;
    bool fail = false;
};

TARN_DEFINE_TYPE(TintPass) {}

class CameraTest : public Testing::SceneFixture
{
protected:
    Camera& MakeCamera(const char* name)
    {
        SceneObject& object = Create(name);
        return object.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, MainIsTheFirstLiveFlaggedCameraElseTheFirstLiveOne)
{
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    Camera& third = MakeCamera("Third");
    EXPECT_EQ(Camera::Main(), &first);

    third.SetMainCamera(true);
    second.SetMainCamera(true);
    // The third camera was flagged before the second, yet the second wins, so the order of the
    // flagging calls has no influence.
    EXPECT_EQ(Camera::Main(), &second) << "creation order among flagged cameras";

    second.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &third);
    third.GetSceneObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &first) << "no live flagged camera left";
    second.SetEnabled(true);
    EXPECT_EQ(Camera::Main(), &second) << "re-enabled, it keeps its creation place";

    // The third camera's object is still inactive, which leaves it out of the list. The second has
    // been enabled again and follows the first.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{&first, &second}));
}

TEST_F(CameraTest, OnlyCamerasThatFollowTheHeadTakeItsRotationAtTheStartOfTheFrame)
{
    Camera& head = MakeCamera("Head");
    head.SetFollowsHead(true);
    Camera& fixed = MakeCamera("Fixed");
    const Quaternion turned = Quaternion::Euler({10, 90, 0});
    fixed.GetTransform().SetLocalRotation(Quaternion::Euler({0, 45, 0}));
    world.GetHeadset().SetHeadLocalRotation(turned);
    // Changing the headset pose does not touch the transform by itself. The new rotation arrives
    // with the next Step.
    EXPECT_EQ(head.GetTransform().LocalRotation(), Quaternion::Identity()) << "follows from the next frame";
    Step();
    EXPECT_EQ(head.GetTransform().LocalRotation(), turned);
    EXPECT_EQ(fixed.GetTransform().LocalRotation(), Quaternion::Euler({0, 45, 0}));
}

TEST_F(CameraTest, PixelSizeIsTheTargetElseTheEyeTextureInStereoElseTheScreen)
{
    Camera& camera = MakeCamera("Eye");
    world.GetHeadset().SetEyeTextureSize(1000, 1200);
    world.GetHeadset().SetScreenSize(800, 400);

    world.GetHeadset().SetStereoEnabled(true);
    EXPECT_EQ(camera.PixelWidth(), 1000);
    EXPECT_EQ(camera.PixelHeight(), 1200);
    world.GetHeadset().SetStereoEnabled(false);
    EXPECT_EQ(camera.PixelWidth(), 800);
    EXPECT_EQ(camera.PixelHeight(), 400);
    // 800 / 400 gives 2, so the aspect comes from the same source as the pixel size.
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);

    RenderTexture target(64, 32);
    camera.SetTargetTexture(&target);
    EXPECT_EQ(camera.PixelWidth(), 64);
    EXPECT_EQ(camera.PixelHeight(), 32);
}

TEST_F(CameraTest, ScreenPointsMapToRaysThroughTheViewFrustum)
{
    world.GetHeadset().SetStereoEnabled(false);
    // With stereo off these are the pixel dimensions for the points below: x runs from 0 to 200, y
    // from 0 to 100, and the aspect is 2.
    world.GetHeadset().SetScreenSize(200, 100);
    Camera& camera = MakeCamera("View");
    camera.GetTransform().SetPosition({1, 2, 3});
    camera.GetTransform().SetEulerAngles({0, 90, 0});

    // The middle of the screen: the camera's forward ray from its position.
    const Ray middle = camera.ScreenPointToRay({100, 50, 0});
    EXPECT_EQ(middle.origin, Vector3(1, 2, 3));
    // A yaw of 90 degrees turns the forward axis from +z to +x, hence a direction close to (1, 0,
    // 0).
    EXPECT_NEAR(middle.direction.x, 1, 1e-5);
    EXPECT_NEAR(middle.direction.z, 0, 1e-5);

    // The top edge is half the vertical field of view up; the bottom-left corner looks down and left.
    camera.SetFieldOfView(90);
    const Ray top = camera.ScreenPointToRay({100, 100, 0});
    // Half of the 90 degree field of view is 45 degrees, and a unit ray raised by 45 degrees has y
    // = sin 45 = sqrt(0.5).
    EXPECT_NEAR(top.direction.y, std::sqrt(0.5f), 1e-5);
    const Ray corner = camera.ScreenPointToRay({0, 0, 0});
    // Undoing the camera's rotation gives the direction in camera axes, where right, up and
    // forward are x, y and z.
    const Vector3 local = Quaternion::Inverse(camera.GetTransform().Rotation()) * corner.direction;
    // Dividing by z removes the effect of normalisation and leaves plain tangents: tan 45 * aspect
    // = 1 * 2 horizontally and 1 vertically, both negative for the bottom-left corner.
    EXPECT_NEAR(local.x / local.z, -2, 1e-4) << "aspect 2 widens the horizontal view";
    EXPECT_NEAR(local.y / local.z, -1, 1e-4);

    // Orthographic: parallel rays from the view plane.
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5);
    const Ray edge = camera.ScreenPointToRay({200, 50, 0});
    EXPECT_NEAR(edge.direction.x, 1, 1e-5);
    // The half height of 5 times the aspect of 2 gives a half width of 10, so the right edge
    // starts at z = 3 - 10 = -7.
    EXPECT_NEAR(edge.origin.z, 3 - 10, 1e-4) << "right of a camera facing +x is -z";

    // Field of view setters keep the tangent finite.
    camera.SetFieldOfView(500);
    // The tangent of half the angle grows without bound as the field of view nears 180 degrees, so
    // 500 is held at 179.
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 179);
}

class ImagePassTest : public CameraTest
{
protected:
    // Without stereo the image size comes from the screen or the target texture, not from the eye
    // texture.
    void SetUp() override { world.GetHeadset().SetStereoEnabled(false); }

    // Members are built in this order and destroyed in reverse, so the shader exists before the
    // materials made from it and outlives them.
    Shader shader{"Test/Tint", {{"_Blend", ShaderPropertyType::Float, {}}}};
    Material dark{shader};
    Material light{shader};
};

TEST_F(ImagePassTest, LivePassesRunEachFrameChainedInComponentOrderAndRecordWhatTheyApplied)
{
    Camera& camera = MakeCamera("Cam");
    SceneObject& object = camera.GetSceneObject();
    auto& first = object.AddComponent<TintPass>();
    auto& skipped = object.AddComponent<TintPass>();
    auto& last = object.AddComponent<TintPass>();
    for (TintPass* pass : {&first, &skipped, &last})
        pass->calls = &calls;
    first.material = &dark;
    last.material = &light;
    skipped.SetEnabled(false);
    dark.SetFloat("_Blend", 0.25f);
    light.SetFloat("_Blend", 1.0f);

    Step();
    // The disabled middle pass takes no link in the chain: the first pass reads the frame and
    // writes the intermediate image, which the last one reads to fill the output.
    EXPECT_EQ(calls.Entries(), (std::vector<std::string>{"Cam:Cam Frame->Cam Pass", "Cam:Cam Pass->Cam Output"}));
    ASSERT_EQ(camera.LastFrameBlits().size(), 2u);
    EXPECT_EQ(camera.LastFrameBlits()[0].material.Get(), &dark);
    // The blend value is read from the blit record, not from the material, so this checks what the
    // record holds for that pass.
    EXPECT_FLOAT_EQ(camera.LastFrameBlits()[0].values.GetFloat(Shader::PropertyToID("_Blend")), 0.25f);
    EXPECT_EQ(camera.LastFrameBlits()[1].material.Get(), &light);
    EXPECT_EQ(camera.LastFrameBlits()[1].pass, 0);

    // Each frame replaces the record; with a target the last pass writes into it.
    RenderTexture target(32, 32);
    target.SetName("Target");
    camera.SetTargetTexture(&target);
    last.SetEnabled(false);
    calls.Clear();
    Step();
    // With one live pass left, it is both first and last. It reads the frame and writes straight
    // to the target, with no intermediate image.
    EXPECT_EQ(calls.Entries(), (std::vector<std::string>{"Cam:Cam Frame->Target"}));
    ASSERT_EQ(camera.LastFrameBlits().size(), 1u);
    ASSERT_NE(target.LastBlit(), nullptr);
    EXPECT_EQ(target.LastBlit()->material.Get(), &dark);
    EXPECT_EQ(camera.FrameImage().Width(), 32) << "the camera's image follows its pixel size";
    // One render for each of the two Steps so far.
    EXPECT_EQ(camera.RenderCount(), 2);

    // A disabled camera renders only when asked.
    camera.SetEnabled(false);
    Step();
    EXPECT_EQ(camera.RenderCount(), 2);
    camera.Render();
    EXPECT_EQ(camera.RenderCount(), 3);
}

TEST_F(ImagePassTest, CamerasRenderInCreationOrderAndAFailingPassLeavesTheRestRunning)
{
    Camera& left = MakeCamera("Left");
    Camera& right = MakeCamera("Right");
    // The right camera gets its pass before the left one does, so the expected order can come from
    // the cameras' creation but not from the passes'.
    auto& rightPass = right.GetSceneObject().AddComponent<TintPass>();
    auto& failing = left.GetSceneObject().AddComponent<TintPass>();
    auto& after = left.GetSceneObject().AddComponent<TintPass>();
    for (TintPass* pass : {&rightPass, &failing, &after})
        pass->calls = &calls;
    failing.fail = true;

    Step();
    // The pass after the failing one still receives the intermediate image as its source, although
    // nothing was blitted into it this frame. The right camera has a single pass and goes straight
    // to its output.
    EXPECT_EQ(calls.Entries(), (std::vector<std::string>{"Left:Left Frame->Left Pass", "Left:Left Pass->Left Output",
                                                         "Right:Right Frame->Right Output"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"std::runtime_error: pass failed"}));
    // The logged error carries the pass that threw as its context, which ties the message to a
    // component and not just to the camera.
    EXPECT_EQ(log.Lines().front().Context, &failing);
    EXPECT_EQ(left.LastFrameBlits().size(), 1u) << "only the pass that blitted is recorded";
}

} // namespace
