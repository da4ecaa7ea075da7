/*
 * Drives pointer handlers from code instead of from the gaze, and checks which events they get.
 * The targets write their events to the fixture's call log, so the order of exits and enters can
 * be compared directly. The last test covers a different component, which keeps one global
 * instance.
 */
#include "input/InputFixture.h"

#include "input/Video360Pointer.h"
#include "input/VirtualPointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using InputTesting::GazeTarget;
using InputTesting::HoverTarget;
using Strings = std::vector<std::string>;
using Tarn::Corvale::Input::Video360Pointer;
using Tarn::Corvale::Input::VirtualPointer;

class VirtualPointerTest : public InputTesting::InputFixture
{
protected:
    VirtualPointer& pointer = Create("Pointer").AddComponent<VirtualPointer>();
};

TEST_F(VirtualPointerTest, EntersExitsAndClicksWithoutARecord)
{
    // Both targets are behind the camera, which looks along +z, so the gaze adds no events of its
    // own.
    GazeTarget& a = AddTarget("A", {0, 0, -5});
    GazeTarget& b = AddTarget("B", {0, 5, -5});
    HoverTarget& hover = Create("Hover").AddComponent<HoverTarget>();

    pointer.EnterPointer(&a);
    // Entering a second target first exits the one before it, hence A.exit ahead of B.enter.
    pointer.EnterPointer(&b);
    EXPECT_EQ(pointer.Target(), &b);
    pointer.ClickPointer(&b);
    EXPECT_FALSE(b.lastHadRecord);
    // A click does not move the pointer's target: the exit that follows still goes to B.
    pointer.ClickPointer(&hover); // handles no clicks
    pointer.ExitPointer();
    pointer.ExitPointer(); // no target any more
    EXPECT_EQ(pointer.Target(), nullptr);
    EXPECT_EQ(calls.Take(), (Strings{"A.enter", "A.exit", "B.enter", "B.click", "B.exit"}));

    // A disabled handler is still driven: the pointer calls it directly.
    a.SetEnabled(false);
    pointer.EnterPointer(&a);
    // Entering null acts as an exit.
    pointer.EnterPointer(nullptr);
    EXPECT_EQ(pointer.Target(), nullptr);
    EXPECT_EQ(calls.Take(), (Strings{"A.enter", "A.exit"}));
}

TEST_F(VirtualPointerTest, ATargetThatIsGoneIsSkipped)
{
    GazeTarget& a = AddTarget("A", {0, 0, -5});
    GazeTarget& b = AddTarget("B", {0, 5, -5});
    pointer.EnterPointer(&a);
    // A destroyed target gets no exit, so the next enter logs B.enter alone. The reference a must
    // not be used after this.
    Engine::DestroyImmediate(a.GetSceneObject());
    pointer.EnterPointer(&b);
    EXPECT_EQ(calls.Take(), (Strings{"A.enter", "B.enter"}));
    Engine::DestroyImmediate(b.GetSceneObject());
    pointer.ExitPointer();
    EXPECT_TRUE(calls.Take().empty());
}

TEST_F(VirtualPointerTest, Video360PointerIsASingleton)
{
    auto& first = Create("First").AddComponent<Video360Pointer>();
    EXPECT_EQ(Video360Pointer::Instance(), &first);

    Create("Second").AddComponent<Video360Pointer>();
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Singleton Exception."), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(Video360Pointer::Instance(), &first);

    // The second component still exists, but it does not take over when the first one goes; the
    // instance is null until a new component is added.
    Engine::DestroyImmediate(first.GetSceneObject());
    EXPECT_EQ(Video360Pointer::Instance(), nullptr);
    auto& third = Create("Third").AddComponent<Video360Pointer>();
    EXPECT_EQ(Video360Pointer::Instance(), &third) << "a destroyed instance frees the place";
}

} // namespace
