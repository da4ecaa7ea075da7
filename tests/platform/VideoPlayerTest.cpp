// The video player without a video back end: the movie stand-in of headless runs.

#include "support/SceneFixture.h"

#include "platform/render/Texture.h"
#include "platform/render/VideoPlayer.h"
#include "platform/world/SceneObject.h"

#include <gtest/gtest.h>

namespace
{

// Adds nothing to the scene fixture; it gives these tests their own suite name.
class VideoPlayerTest : public Testing::SceneFixture
{
};

TEST_F(VideoPlayerTest, WithoutABackEndAVideoPlaysForItsLengthOnRealTimeAndLoopsWhenAsked)
{
    auto& player = Create("Logo").AddComponent<Engine::VideoPlayer>();
    player.SetLength(1);
    int finished = 0;
    player.Finished.AddListener([&] { ++finished; });
    // Stops game time, so any progress seen below must come from real time.
    world.SetTimeScale(0);
    player.Play();
    Step(9, 0.1);
    EXPECT_EQ(player.State(), Engine::VideoState::Playing) << "real time, not game time";
    EXPECT_EQ(finished, 0);
    // Nine steps reach 0.9 and two more pass the end. One would not be reliable: ten additions of
    // 0.1 in double arithmetic fall just short of 1.
    Step(2, 0.1);
    EXPECT_EQ(player.State(), Engine::VideoState::Ended);
    // The time is held at the length, not at the 1.1 seconds that were stepped.
    EXPECT_DOUBLE_EQ(player.Time(), 1);
    EXPECT_EQ(finished, 1);

    player.SetLoop(true);
    player.Play();
    // Play starts over from the beginning after the end was reached, so 1.5 seconds wrap round to
    // 0.5.
    Step(15, 0.1);
    EXPECT_EQ(player.State(), Engine::VideoState::Playing);
    EXPECT_NEAR(player.Time(), 0.5, 1e-9);
    EXPECT_EQ(finished, 1) << "a looping video never finishes";
    player.Stop();
    EXPECT_EQ(player.State(), Engine::VideoState::Stopped);
    EXPECT_EQ(player.Time(), 0);
}

// How a video back end sets a frame: the texture takes the frame's size, then its pixels.
TEST_F(VideoPlayerTest, TexturePixelsMustFillTheirSize)
{
    Engine::Texture2D texture;
    texture.Resize(2, 1);
    texture.SetPixels32(std::vector<Engine::Color32>(2, Engine::Color32(7, 7, 7, 7)));
    texture.Apply();
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.PixelsVersion(), 1u);
    // Four pixels do not fit 2 x 1, and the refused call leaves the two earlier pixels in place.
    EXPECT_THROW(texture.SetPixels32(std::vector<Engine::Color32>(4)), Engine::ArgumentException);
    EXPECT_EQ(texture.Pixels32().size(), 2u);
}

} // namespace
