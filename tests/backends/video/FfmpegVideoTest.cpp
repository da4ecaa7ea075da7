// Videos decoded into textures: the picture follows the player's time, a loop starts over, and a bad
// file shows magenta after one error while the player keeps its authored length.

#include "support/LogCapture.h"
#include "support/SceneFixture.h"

#include "backends/video/FfmpegVideo.h"
#include "platform/render/Texture.h"
#include "platform/render/VideoPlayer.h"
#include "platform/world/SceneObject.h"

#include <gtest/gtest.h>

namespace
{

// tests/data/video/greys.mp4: 32 x 32, ten frames at 10 per second, each a flat grey brighter than
// the one before (luma 16 + 22 k).
class FfmpegVideoTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        player = &Create("Logo").AddComponent<Engine::VideoPlayer>();
        player->SetTargetTexture(&texture);
        player->SetFilePath("video/greys.mp4");
        player->SetLength(5);
    }

    int Grey() const { return texture.Pixels32().empty() ? -1 : texture.Pixels32()[0].r; }

    Engine::Video::FfmpegVideo video{CORVALE_TEST_DATA};
    Engine::Texture2D texture;
    Engine::VideoPlayer* player = nullptr;
};

TEST_F(FfmpegVideoTest, ThePictureFollowsThePlayersTimeAndTheVideoEndsAtItsLength)
{
    player->Play();
    ASSERT_EQ(texture.Width(), 32);
    EXPECT_LT(Grey(), 10) << "the first frame, dark";
    int last = Grey();
    // Halfway between frames, so no rounding puts a step on a frame's own time.
    Step(1, 0.05);
    for (int step = 0; step < 9; ++step)
    {
        Step(1, 0.1);
        EXPECT_GT(Grey(), last + 10) << "a brighter frame at " << player->Time() << " s";
        last = Grey();
    }
    EXPECT_EQ(player->State(), Engine::VideoState::Playing);
    Step(1, 0.1);
    EXPECT_EQ(player->State(), Engine::VideoState::Ended) << "the decoded length (1 s), not the authored 5 s";
}

TEST_F(FfmpegVideoTest, ALoopStartsOverFromTheFirstFrame)
{
    player->SetLoop(true);
    player->Play();
    Step(1, 0.95);
    EXPECT_GT(Grey(), 200);
    Step(1, 0.1);
    EXPECT_EQ(player->State(), Engine::VideoState::Playing);
    EXPECT_LT(Grey(), 10);
}

TEST_F(FfmpegVideoTest, ABadFileShowsMagentaAfterOneErrorAndPlaysItsAuthoredLength)
{
    player->SetFilePath("video/missing.mp4");
    player->Play();
    Step(10, 0.1);
    ASSERT_EQ(texture.Pixels32().size(), 1u);
    EXPECT_EQ(texture.Pixels32()[0], Engine::Color32(255, 0, 255, 255));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                "video/missing.mp4: cannot read the file (no such file); the video shows magenta"}));
    EXPECT_EQ(player->State(), Engine::VideoState::Playing);
    Step(41, 0.1);
    EXPECT_EQ(player->State(), Engine::VideoState::Ended);
}

} // namespace
