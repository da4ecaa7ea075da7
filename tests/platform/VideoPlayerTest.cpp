// The video player without a video back end: the movie stand-in of headless runs.

#include "support/SceneFixture.h"

#include "platform/render/Texture.h"
#include "platform/render/VideoPlayer.h"
#include "platform/world/SceneObject.h"

#include <gtest/gtest.h>

namespace
{

class VideoPlayerTest : public Testing::SceneFixture
{
};

TEST_F(VideoPlayerTest, WithoutABackEndAVideoPlaysForItsLengthOnRealTimeAndLoopsWhenAsked)
{
    auto& player = Create("Logo").AddComponent<Engine::VideoPlayer>();
    player.SetLength(1);
    world.SetTimeScale(0);
    player.Play();
    Step(9, 0.1);
    EXPECT_EQ(player.State(), Engine::VideoState::Playing) << "real time, not game time";
    Step(2, 0.1);
    EXPECT_EQ(player.State(), Engine::VideoState::Ended);
    EXPECT_DOUBLE_EQ(player.Time(), 1);

    player.SetLoop(true);
    player.Play();
    Step(15, 0.1);
    EXPECT_EQ(player.State(), Engine::VideoState::Playing);
    EXPECT_NEAR(player.Time(), 0.5, 1e-9);
    player.Stop();
    EXPECT_EQ(player.State(), Engine::VideoState::Stopped);
    EXPECT_EQ(player.Time(), 0);
}

TEST_F(VideoPlayerTest, TexturePixelsMustFillTheirSize)
{
    Engine::Texture2D texture;
    texture.SetPixels(2, 1, std::vector<unsigned char>(8, 7));
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.PixelsVersion(), 1u);
    EXPECT_THROW(texture.SetPixels(2, 2, std::vector<unsigned char>(8, 7)), Engine::ArgumentException);
    EXPECT_EQ(texture.PixelsVersion(), 1u);
}

} // namespace
