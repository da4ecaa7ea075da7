#include "support/SceneFixture.h"

#include "input/DiscreteSwitchTypes.h"
#include "input/InputTypes.h"
#include "input/SecretSwitch.h"
#include "platform/assets/SceneFile.h"
#include "platform/world/Scene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;
using Tarn::Corvale::Input::SecretSwitch;

class SecretSwitchTest : public Testing::SceneFixture
{
protected:
    SecretSwitchTest()
    {
        Tarn::Corvale::Input::RegisterInputTypes();
        Tarn::Corvale::Input::RegisterDiscreteSwitchTypes();
    }

    /// A switch loaded with `tolerances` (JSON), recording "toggled <state>"; its first frame has run.
    SecretSwitch& MakeSwitch(const char* tolerances)
    {
        const Engine::Json document = {{"objects",
                                        {{{"name", "Secret"},
                                          {"components",
                                           {{{"type", "Tarn.Corvale.Input.SecretSwitch"},
                                             {"fields", {{"_timeTolerances", Engine::Json::parse(tolerances)}}}}}}}}}};
        Engine::Scene& scene = Engine::SceneFile::LoadDocument(world, document, "Secrets", "secrets.scene");
        auto& made = *scene.GetRootObjects().front()->GetComponent<SecretSwitch>();
        made.SwitchToggled().AddListener([this](bool state) { calls.Add(state ? "toggled on" : "toggled off"); });
        Step();
        return made;
    }

    /// Lets `seconds` of real time pass in one frame, then clicks.
    void ClickAfter(SecretSwitch& secret, double seconds)
    {
        Step(1, seconds);
        secret.OnPointerClick(nullptr);
    }
};

TEST_F(SecretSwitchTest, TogglesWhenTheLastClicksKeepTheRhythm)
{
    SecretSwitch& secret = MakeSwitch("[[0, 0], [0.1, 0.5], [0.1, 0.5]]");
    EXPECT_EQ(calls.Take(), (Strings{"toggled off"})) << "the first frame reports the state";
    ASSERT_EQ(secret.TimeTolerances().size(), 3u);
    EXPECT_EQ(secret.TimeTolerances()[1], Engine::Vector2(0.1f, 0.5f));

    // Real time: the rhythm works while game time stands still.
    Engine::Time::SetTimeScale(0);
    const struct
    {
        double gap;
        Strings calls;
    } clicks[] = {
        {0.3, {}},               // the first click starts the rhythm
        {0.3, {}},               //
        {0.3, {"toggled on"}},   // three clicks 0.3 s apart
        {0.3, {"toggled off"}},  // the window slides: the fourth toggles back
        {0.6, {}},               // too slow
        {0.3, {}},               // the slow gap is still in the window
        {0.3, {"toggled on"}},   //
        {0.05, {}},              // too fast
        {0.45, {}},              //
        {0.45, {"toggled off"}}, // the edges of a tolerance count
    };
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.gap);
        ClickAfter(secret, click.gap);
        EXPECT_EQ(calls.Take(), click.calls);
    }
    EXPECT_FALSE(secret.State());
}

TEST_F(SecretSwitchTest, NoTolerancesOrAZeroEntryMatchNothing)
{
    for (const char* tolerances : {"[]", "[[0, 0], [0, 0]]", "[[0, 0], [0.1, 0.5], [0, 0]]"})
    {
        SCOPED_TRACE(tolerances);
        SecretSwitch& secret = MakeSwitch(tolerances);
        calls.Clear();
        for (int i = 0; i < 6; ++i)
            ClickAfter(secret, 0.25);
        EXPECT_TRUE(calls.Take().empty());
        EXPECT_FALSE(secret.State());
    }
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
