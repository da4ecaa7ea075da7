/*
 * Checks a tween that writes its scale into two vector properties of a material rather than into a
 * transform. The tween finds the renderer on its own object and works on that renderer's instance
 * of the material, so other users of the shared one see no change.
 */
#include "TweenFixture.h"

#include "animation/QuadScaleTween.h"

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace TweenTests
{
namespace
{

using Engine::Vector4;
using Tarn::Corvale::Animation::QuadScaleTween;

// Pins the literal names, which the tests below also use to read the vectors back.
TEST(QuadScaleTweenNames, MaterialPropertyNames)
{
    EXPECT_STREQ(QuadScaleTween::SCALE_PROP, "_Transform");
    EXPECT_STREQ(QuadScaleTween::UV_PROP, "_TexTransform");
}

class QuadScaleTweenTest : public TweenFixture
{
protected:
    Engine::Material shared;
};

TEST_F(QuadScaleTweenTest, WritesTheScaleIntoItsRenderersOwnMaterial)
{
    shared.SetName("Quad");
    Engine::SceneObject& quad = Create("Quad");
    auto& renderer = quad.AddComponent<Engine::MeshRenderer>();
    renderer.SetSharedMaterial(&shared);
    auto& tween = quad.AddComponent<QuadScaleTween>();
    ASSERT_EQ(tween.GetRenderer(), &renderer) << "the renderer on its own object, found when created";
    ASSERT_NE(tween.Mat(), nullptr);
    EXPECT_NE(tween.Mat(), &shared);
    EXPECT_EQ(tween.Mat()->Name(), "Quad (Instance)");

    tween.SetCurve(Linear());
    tween.SetStartScale({1.0f, 1.0f, 1.0f});
    tween.SetEndScale({3.0f, 5.0f, 1.0f});
    tween.SetProgress(0.5f);
    // Half way from 1 to 3 is 2 and from 1 to 5 is 3.
    EXPECT_EQ(tween.Mat()->GetVector("_Transform"), Vector4(2.0f, 3.0f, 1.0f, 1.0f));
    // The first two components hold the UV centre, 0.5 each by default, and the last two repeat
    // the x and y scale.
    EXPECT_EQ(tween.Mat()->GetVector("_TexTransform"), Vector4(0.5f, 0.5f, 2.0f, 3.0f));
    EXPECT_FALSE(shared.HasProperty("_Transform")) << "the shared material stays untouched";

    tween.SetUvCenter({0.25f, 0.75f});
    // Progress 2 gives no more than the end scale of 3 and 5.
    tween.SetProgress(2.0f);
    EXPECT_EQ(tween.Mat()->GetVector("_TexTransform"), Vector4(0.25f, 0.75f, 3.0f, 5.0f));
}

TEST_F(QuadScaleTweenTest, WithoutARendererSettingProgressFailsCleanly)
{
    auto& tween = AddTween<QuadScaleTween>("Bare");
    EXPECT_EQ(tween.GetRenderer(), nullptr);
    // The exception leaves the progress at 0, so a failed call does not count as progress made.
    EXPECT_THROW(tween.SetProgress(1.0f), Engine::NullReferenceException);
    EXPECT_EQ(tween.CurrentProgress(), 0.0f);
}

} // namespace
} // namespace TweenTests
