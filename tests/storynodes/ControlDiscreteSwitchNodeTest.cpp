/*
 * Plays a ControlDiscreteSwitchNode against a fresh three-state switch for each combination of
 * flags and checks where the switch ends up, that it moved just once, and that the story moved on.
 */
#include "SwitchNodeFixture.h"

#include "story/nodes/ControlDiscreteSwitchNode.h"

using namespace StoryNodeTests;
using Tarn::Corvale::Vignette::Data::ControlDiscreteSwitchNode;

namespace
{

class ControlDiscreteSwitchNodeTest : public SwitchNodeFixture
{
};

TEST_F(ControlDiscreteSwitchNodeTest, MovesTheSwitchOnceAsItsFlagsSay)
{
    struct Case
    {
        const char* name;
        bool jump;
        bool decrement;
        int jumpValue;
        int expected;
    };
    // Three states, starting at 1.
    const Case cases[] = {
        {"increment", false, false, 0, 2},
        {"decrement", false, true, 0, 0},
        {"jump", true, false, 0, 0},
        {"jump wins over decrement", true, true, 2, 2},
    };
    // In the last row both flags are set. A decrement from 1 would end at 0, so ending at 2 shows
    // that the jump value was used.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Dial ") + c.name;
        // The name is different for each row, so the binder cannot find a switch left by an
        // earlier row.
        DiscreteSwitch& dial = AddDiscreteSwitch(name, 3, 1);
        std::vector<std::pair<int, int>> moves;
        dial.StateChanged.AddListener([&](int previous, int current) { moves.emplace_back(previous, current); });
        auto& node = MakeNode<ControlDiscreteSwitchNode>("Control");
        node.SetBinder(BinderOf(name));
        node.SetJump(c.jump);
        node.SetDecrement(c.decrement);
        node.SetJumpValue(c.jumpValue);
        calls.Clear();
        Play(node);

        EXPECT_TRUE(Arrived());
        EXPECT_EQ(dial.Current(), c.expected);
        // Comparing the whole list also catches a second move that the final state alone would
        // hide, such as 1 to 0 and on to 2.
        EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{1, c.expected}}));
    }
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
