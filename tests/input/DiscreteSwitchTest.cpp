#include "support/SceneFixture.h"

#include "input/DiscreteSwitch.h"
#include "input/DiscreteSwitchTypes.h"
#include "input/InputTypes.h"
#include "platform/assets/SceneFile.h"
#include "platform/world/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;
using Tarn::Corvale::Input::DiscreteSwitch;
using Tarn::Corvale::Input::WrapMode;

const std::string OutOfBounds = "[Tarn.Corvale.Input.DiscreteSwitch]: Request target ";

class DiscreteSwitchTest : public Testing::SceneFixture
{
protected:
    DiscreteSwitchTest()
    {
        Tarn::Corvale::Input::RegisterInputTypes();
        Tarn::Corvale::Input::RegisterDiscreteSwitchTypes();
    }

    /// A switch with `count` states whose hooks record "<index>.<hook>" (no entry where `absent` says
    /// so), and StateChanged recording "changed <previous>-><current>". Its first frame has run and the
    /// log is cleared.
    DiscreteSwitch& Make(int count, WrapMode wrap, int initial, std::vector<int> absent = {})
    {
        auto& made = Create("Dial").AddComponent<DiscreteSwitch>();
        made.SetWrap(wrap);
        made.SetInitial(initial);
        for (int i = 0; i < count; ++i)
        {
            auto& entry = made.States().emplace_back();
            if (std::find(absent.begin(), absent.end(), i) != absent.end())
            {
                entry.reset();
                continue;
            }
            entry.emplace();
            const std::string index = std::to_string(i);
            entry->Enter.AddListener([this, index] { calls.Add(index + ".enter"); });
            entry->Exit.AddListener([this, index] { calls.Add(index + ".exit"); });
            entry->Increment.AddListener([this, index] { calls.Add(index + ".increment"); });
            entry->Decrement.AddListener([this, index] { calls.Add(index + ".decrement"); });
        }
        made.StateChanged.AddListener(
            [this](int previous, int current)
            { calls.Add("changed " + std::to_string(previous) + "->" + std::to_string(current)); });
        Step();
        calls.Clear();
        log.Clear();
        return made;
    }
};

TEST_F(DiscreteSwitchTest, LoadsItsStatesAndCallsFromAuthoredHooks)
{
    // Entering state 1 of "Dial" increments "Counter"; "Counter" stores its wrap rule by its other name.
    const Engine::Json document = Engine::Json::parse(R"({"objects": [
        {"name": "Dial", "components": [{"type": "Tarn.Corvale.Input.DiscreteSwitch", "id": 1, "fields": {
            "_initial": 1, "_wrap": "PingPong",
            "_states": [{}, {"Enter": [{"target": {"id": 2}, "method": "Increment"}]}, null]}}]},
        {"name": "Counter", "components": [{"type": "Tarn.Corvale.Input.DiscreteSwitch", "id": 2, "fields": {
            "_wrap": "Clamp", "_states": [{}, {}, {}],
            "StateChanged": [{"target": {"id": 1}, "method": "Jump", "argument": 0}]}}]}]})");
    Engine::Scene& scene = Engine::SceneFile::LoadDocument(world, document, "Dials", "dials.scene");
    ASSERT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    auto& dial = *scene.GetRootObjects()[0]->GetComponent<DiscreteSwitch>();
    auto& counter = *scene.GetRootObjects()[1]->GetComponent<DiscreteSwitch>();
    EXPECT_EQ(dial.Wrap(), WrapMode::PingPong);
    EXPECT_EQ(counter.Wrap(), WrapMode::Once);
    ASSERT_EQ(dial.States().size(), 3u);
    EXPECT_TRUE(dial.States()[0].has_value());
    EXPECT_FALSE(dial.States()[2].has_value()) << "null is an absent entry";

    // First frames, in creation order: Dial enters 1, which increments Counter (still at its default
    // index 0) to 1, whose StateChanged jumps Dial back to 0. Then Counter's own first frame enters 0.
    Step();
    EXPECT_EQ(dial.Current(), 0);
    EXPECT_EQ(counter.Current(), 0);
    counter.Increment();
    EXPECT_EQ(dial.Current(), 0) << "jumping to the current state";
    EXPECT_EQ(counter.Current(), 1);
}

TEST_F(DiscreteSwitchTest, TheFirstFrameEntersTheInitialState)
{
    auto& dial = Create("Dial").AddComponent<DiscreteSwitch>();
    dial.Reset();
    EXPECT_EQ(dial.Wrap(), WrapMode::Loop);
    ASSERT_EQ(dial.States().size(), 2u);
    dial.SetInitial(1);
    dial.States()[1]->Enter.AddListener([this] { calls.Add("1.enter"); });
    dial.StateChanged.AddListener([this](int previous, int current)
                                  { calls.Add(std::to_string(previous) + "->" + std::to_string(current)); });
    Step();
    EXPECT_EQ(calls.Take(), (Strings{"1.enter", "-1->1"}));
    EXPECT_EQ(dial.Current(), 1);

    // An initial index that names no state is still taken and reported.
    auto& broken = Make(2, WrapMode::Loop, 7);
    EXPECT_EQ(broken.Current(), 7);
    broken.StateChanged.AddListener([this](int previous, int current)
                                    { calls.Add(std::to_string(previous) + "->" + std::to_string(current)); });
    broken.SwitchReset(); // wraps to 0, with no hooks of the invalid old state
    EXPECT_EQ(broken.Current(), 0);
    EXPECT_EQ(calls.Take(), (Strings{"0.enter", "changed 7->0", "7->0"}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DiscreteSwitchTest, MovesWrapAndRaiseTheStateHooksInOrder)
{
    struct Case
    {
        const char* name;
        WrapMode wrap;
        int count;
        int start;
        std::function<void(DiscreteSwitch&)> move;
        int current;
        Strings calls;
        std::string error; // the out-of-bounds target, when the move is refused
        std::vector<int> absent = {};
    };
    const auto increment = [](DiscreteSwitch& s) { s.Increment(); };
    const auto decrement = [](DiscreteSwitch& s) { s.Decrement(); };
    const Case cases[] = {
        {"step up", WrapMode::Clamp, 3, 0, increment, 1, {"0.exit", "0.increment", "1.enter", "changed 0->1"}, ""},
        {"step down", WrapMode::Clamp, 3, 2, decrement, 1, {"2.exit", "2.decrement", "1.enter", "changed 2->1"}, ""},
        {"jump far",
         WrapMode::Clamp,
         3,
         0,
         [](DiscreteSwitch& s) { s.Jump(2); },
         2,
         {"0.exit", "0.increment", "2.enter", "changed 0->2"},
         ""},
        {"jump to the current state",
         WrapMode::Loop,
         3,
         1,
         [](DiscreteSwitch& s) { s.Jump(1); },
         1,
         {"1.exit", "1.enter", "changed 1->1"},
         ""},
        {"loop past the end raises the old state's decrement",
         WrapMode::Loop,
         3,
         2,
         increment,
         0,
         {"2.exit", "2.decrement", "0.enter", "changed 2->0"},
         ""},
        {"loop below 0", WrapMode::Loop, 3, 0, decrement, 2, {"0.exit", "0.increment", "2.enter", "changed 0->2"}, ""},
        {"default wraps like loop",
         WrapMode::Default,
         3,
         2,
         increment,
         0,
         {"2.exit", "2.decrement", "0.enter", "changed 2->0"},
         ""},
        {"clamp at the end", WrapMode::Clamp, 3, 2, increment, 2, {}, "3"},
        {"clamp forever below 0", WrapMode::ClampForever, 3, 0, decrement, 0, {}, "-1"},
        {"jump outside a clamped range", WrapMode::Clamp, 3, 1, [](DiscreteSwitch& s) { s.Jump(9); }, 1, {}, "9"},
        {"loop without states", WrapMode::Loop, 0, 0, increment, 0, {}, "0"},
        {"absent entries raise no state hooks", WrapMode::Loop, 3, 0, increment, 1, {"changed 0->1"}, "", {0, 1}},
        {"an absent old entry still lets the new one enter",
         WrapMode::Loop,
         3,
         0,
         increment,
         1,
         {"1.enter", "changed 0->1"},
         "",
         {0}},
        {"no overflow past the largest index", WrapMode::Clamp, 2, INT_MAX, increment, INT_MAX, {}, "2147483648"},
        {"the largest index wraps", WrapMode::Loop, 2, INT_MAX, increment, 0, {"0.enter", "changed 2147483647->0"}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DiscreteSwitch& dial = Make(c.count, c.wrap, c.start, c.absent);
        c.move(dial);
        EXPECT_EQ(dial.Current(), c.current);
        EXPECT_EQ(calls.Take(), c.calls);
        EXPECT_EQ(log.Errors(), c.error.empty() ? Strings{} : Strings{OutOfBounds + c.error + " out of bounds"});
        EXPECT_EQ(dial.Direction(), 1);
    }
}

TEST_F(DiscreteSwitchTest, PingPongTurnsAtTheEnds)
{
    DiscreteSwitch& dial = Make(3, WrapMode::PingPong, 2);
    dial.Increment();
    EXPECT_EQ(calls.Take(), (Strings{"2.exit", "2.decrement", "1.enter", "changed 2->1"}));
    EXPECT_EQ(dial.Direction(), -1);
    dial.Increment();
    EXPECT_EQ(dial.Current(), 0);
    dial.Decrement(); // against the direction: up again
    EXPECT_EQ(dial.Current(), 1);
    dial.Increment();
    dial.Increment(); // target -1
    EXPECT_EQ(dial.Current(), 1);
    EXPECT_EQ(dial.Direction(), 1);
    dial.Increment();
    EXPECT_EQ(dial.Current(), 2);
    EXPECT_TRUE(log.Errors().empty());

    // A single state has nowhere to turn to; the refused move keeps the direction, so every try reports
    // the same target.
    DiscreteSwitch& single = Make(1, WrapMode::PingPong, 0);
    single.Increment();
    single.Increment();
    EXPECT_EQ(log.Errors(), (Strings{OutOfBounds + "-1 out of bounds", OutOfBounds + "-1 out of bounds"}));
    EXPECT_EQ(single.Current(), 0);
    EXPECT_EQ(single.Direction(), 1);
    EXPECT_TRUE(calls.Take().empty());
}

TEST_F(DiscreteSwitchTest, ResetReturnsToTheInitialStateAndListenersMayMoveTheSwitch)
{
    DiscreteSwitch& dial = Make(3, WrapMode::Loop, 1);
    dial.Jump(2);
    calls.Clear();
    dial.SwitchReset();
    EXPECT_EQ(dial.Current(), 1);
    EXPECT_EQ(calls.Take(), (Strings{"2.exit", "2.decrement", "1.enter", "changed 2->1"}));

    // A listener of the new state's Enter moves on at once: the nested move runs to its end, then the
    // outer one reports its own move.
    dial.States()[2]->Enter.AddListener([&dial] { dial.Jump(0); });
    dial.Increment();
    EXPECT_EQ(dial.Current(), 0);
    EXPECT_EQ(calls.Take(), (Strings{"1.exit", "1.increment", "2.enter", "2.exit", "2.decrement", "0.enter",
                                     "changed 2->0", "changed 1->2"}));
}

} // namespace
