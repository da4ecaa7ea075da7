#include "support/SceneFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/world/Headset.h"

#include <string>
#include <string_view>
#include <vector>

using Engine::Headset;
using Engine::Quaternion;

namespace
{

class HeadsetTest : public Testing::SceneFixture
{
protected:
    // How the current frame reads a button: "held", "-" (not held), then " down" and " up".
    std::string Reading(std::string_view button) const
    {
        return std::string(headset.GetButton(button) ? "held" : "-") + (headset.GetButtonDown(button) ? " down" : "") +
               (headset.GetButtonUp(button) ? " up" : "");
    }
    // Applies "p" (press) and "r" (release) steps in order.
    void Apply(std::string_view steps)
    {
        for (const char step : steps)
            step == 'p' ? headset.PressButton("Fire1") : headset.ReleaseButton("Fire1");
    }

    Headset& headset = world.GetHeadset();
};

TEST_F(HeadsetTest, ButtonChangesShowForTheWholeOfTheNextFrame)
{
    struct Frame
    {
        std::string_view before; // changes made between the previous frame and this one
        std::string_view during; // changes made during this frame, after its readings
        std::string reading;     // what the frame reads, early and late alike
    };
    const std::vector<Frame> frames = {
        {"p", "", "held down"},
        {"", "", "held"},
        {"r", "", "- up"},
        {"", "", "-"},
        {"pr", "", "held down up"}, // a tap between two frames still shows as one frame held
        {"", "p", "-"},             // a press during a frame shows in the next
        {"", "r", "held down"},
        {"", "", "- up"},
        {"rr", "", "-"}, // releasing a button that is up changes nothing
        {"pp", "", "held down"},
        {"p", "", "held"}, // neither does pressing a held one
    };
    const Frame* current = nullptr;
    std::vector<std::string> seen;
    world.AddPhaseHandler(Engine::FramePhase::Time, [&] { seen.push_back(Reading("Fire1")); });
    world.AddPhaseHandler(Engine::FramePhase::EndOfFrame,
                          [&]
                          {
                              seen.push_back(Reading("Fire1"));
                              Apply(current->during);
                          });
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        current = &frames[i];
        Apply(current->before);
        seen.clear();
        Step();
        EXPECT_EQ(seen, (std::vector<std::string>{current->reading, current->reading}));
    }
    EXPECT_EQ(Reading("Cancel"), "-") << "an unknown button reads as never pressed";
    EXPECT_EQ(Reading(""), "-");
}

TEST_F(HeadsetTest, ButtonsAreIndependent)
{
    headset.PressButton("Fire1");
    headset.PressButton("Cancel");
    Step();
    headset.ReleaseButton("Cancel");
    Step();
    EXPECT_EQ(Reading("Fire1"), "held");
    EXPECT_EQ(Reading("Cancel"), "- up");
}

TEST_F(HeadsetTest, RecentringTakesOffTheHeadingAndKeepsPitchAndRoll)
{
    EXPECT_EQ(headset.HeadLocalRotation(), Quaternion::Identity());
    const Quaternion tilted = Quaternion::Euler(20, 90, 5);
    headset.SetHeadLocalRotation(tilted);
    EXPECT_LT(Quaternion::Angle(headset.HeadLocalRotation(), tilted), 1e-3f) << "no recentre yet";

    headset.Recenter();
    EXPECT_EQ(headset.RecenterCount(), 1);
    EXPECT_LT(Quaternion::Angle(headset.HeadLocalRotation(), Quaternion::Euler(20, 0, 5)), 1e-3f);

    struct Pose
    {
        Quaternion tracked;
        Quaternion reads;
    };
    for (const Pose& pose : std::vector<Pose>{
             {Quaternion::Euler(0, 90, 0), Quaternion::Identity()},
             {Quaternion::Euler(0, 180, 0), Quaternion::Euler(0, 90, 0)},
             {Quaternion::Euler(-30, 60, 0), Quaternion::Euler(-30, -30, 0)},
             {Quaternion(0, 0, 0, 0), Quaternion::Euler(0, -90, 0)}, // all-zero is the identity
         })
    {
        SCOPED_TRACE(pose.tracked.ToString());
        headset.SetHeadLocalRotation(pose.tracked);
        EXPECT_LT(Quaternion::Angle(headset.HeadLocalRotation(), pose.reads), 1e-3f);
    }

    // Looking straight down, the whole turn about the vertical is the heading.
    headset.SetHeadLocalRotation(Quaternion::Euler(90, 45, 0));
    headset.Recenter();
    EXPECT_LT(Quaternion::Angle(headset.HeadLocalRotation(), Quaternion::Euler(90, 0, 0)), 1e-3f);
}

TEST_F(HeadsetTest, SizesHaveDefaultsRejectNonPositiveValuesAndFeedTheScreen)
{
    EXPECT_EQ(headset.EyeTextureWidth(), 1440);
    EXPECT_EQ(headset.EyeTextureHeight(), 1600);
    EXPECT_EQ(Engine::Screen::Width(), 1920);
    EXPECT_EQ(Engine::Screen::Height(), 1080);

    headset.SetEyeTextureSize(1024, 1024);
    headset.SetScreenSize(800, 600);
    EXPECT_EQ(headset.EyeTextureWidth(), 1024);
    EXPECT_EQ(Engine::Screen::Width(), 800);
    EXPECT_EQ(Engine::Screen::Height(), 600);

    EXPECT_THROW(headset.SetEyeTextureSize(0, 1024), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(headset.SetScreenSize(800, -1), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(headset.EyeTextureWidth(), 1024) << "a refused size changes nothing";
    EXPECT_EQ(Engine::Screen::Height(), 600);
}

} // namespace
