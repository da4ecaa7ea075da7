/*
 * Checks gaze scripts in two halves: text is parsed into steps or refused with the file and the
 * place, and parsed steps are then run against a small world. For the second half Actor places an
 * entity, Script parses the text, and Run gives the script its turn before each world step. The
 * camera follows the head, so the assertions read the head's direction from the camera's
 * transform. Step times are game seconds, and messages number the steps from 0.
 */
#include "support/SceneFixture.h"

#include "GazeScript.h"

#include "entities/Entity.h"
#include "entities/EntityReference.h"
#include "entities/Tag.h"
#include "entities/TagReference.h"
#include "platform/render/Camera.h"
#include "platform/world/Headset.h"
#include "platform/world/Transform.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using Corvale::Tools::GazeScript;
using Corvale::Tools::GazeStep;

// Fixes the file name to gaze.json, which is the prefix the expected messages start with. The
// result is empty when the text is refused, and the reason is then in error.
std::optional<GazeScript> Parse(std::string_view text, std::string& error)
{
    return GazeScript::Parse(text, "gaze.json", error);
}

TEST(GazeScriptParseTest, ReadsEveryKindOfStepWithTheScriptsHeadSpeedAsTheDefault)
{
    std::string error;
    const auto script = Parse(R"({ "headSpeed": 60, "steps": [
        { "at": 0, "yaw": -30, "pitch": 10 },
        { "at": 0, "pitch": -5, "speed": 200 },
        { "at": 1.5, "lookAt": "Door", "tag": "Handle" },
        { "at": 2, "trigger": true },
        { "at": 3, "press": "Cancel" } ] })",
                              error);
    ASSERT_TRUE(script) << error;
    const auto& steps = script->Steps();
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].kind, GazeStep::Kind::Turn);
    EXPECT_EQ(steps[0].yaw, -30);
    EXPECT_EQ(steps[0].pitch, 10);
    // The step names no speed, so it takes the script's 60; the next one names 200 and keeps it.
    EXPECT_EQ(steps[0].speed, 60);
    // This step gives only a pitch. Its yaw is 0 and not the -30 of the step before: an angle left
    // out is not carried over.
    EXPECT_EQ(steps[1].yaw, 0);
    EXPECT_EQ(steps[1].speed, 200);
    EXPECT_EQ(steps[2].kind, GazeStep::Kind::LookAt);
    EXPECT_EQ(steps[2].at, 1.5);
    EXPECT_EQ(steps[2].entity, "Door");
    EXPECT_EQ(steps[2].tag, "Handle");
    EXPECT_EQ(steps[3].kind, GazeStep::Kind::Trigger);
    EXPECT_EQ(steps[4].kind, GazeStep::Kind::Press);
    EXPECT_EQ(steps[4].button, "Cancel");

    const auto plain = Parse(R"({ "steps": [ { "at": 0, "lookAt": "Door" } ] })", error);
    ASSERT_TRUE(plain) << error;
    // With neither a speed on the step nor a headSpeed on the script, the turner's own default
    // applies.
    EXPECT_EQ(plain->Steps()[0].speed, Corvale::Tools::HeadTurner::DefaultDegreesPerSecond);
}

TEST(GazeScriptParseTest, MalformedScriptsAreRefusedWithTheFileAndThePlace)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{ \"steps\": [\n  { \"at\": 0, } ] }", "gaze.json:2:"},
        {"[]", "gaze.json: expected a script object, found an array"},
        {"{}", "gaze.json: missing \"steps\""},
        {R"({ "steps": {} })", "gaze.json: steps: expected an array"},
        {R"({ "step": [] })", "gaze.json: unknown key \"step\""},
        {R"({ "headSpeed": "fast", "steps": [] })", "gaze.json: headSpeed: expected a number, found a string"},
        {R"({ "headSpeed": 0, "steps": [] })", "gaze.json: headSpeed: 0 is outside"},
        {R"({ "steps": [ 5 ] })", "gaze.json: steps[0]: expected an object, found a number"},
        {R"({ "steps": [ { "yaw": 5 } ] })", "gaze.json: steps[0]: missing \"at\""},
        {R"({ "steps": [ { "at": -1, "yaw": 5 } ] })", "gaze.json: steps[0].at: -1 is outside"},
        {R"({ "steps": [ { "at": 2, "yaw": 5 }, { "at": 1, "yaw": 5 } ] })",
         "gaze.json: steps[1].at: 1 comes before the previous step's 2"},
        {R"({ "steps": [ { "at": 0, "lokAt": "Door" } ] })", "gaze.json: steps[0]: unknown key \"lokAt\""},
        {R"({ "steps": [ { "at": 0 } ] })", "gaze.json: steps[0]: expected exactly one action"},
        {R"({ "steps": [ { "at": 0, "yaw": 1, "lookAt": "Door" } ] })", "steps[0]: expected exactly one action"},
        {R"({ "steps": [ { "at": 0, "pitch": 100 } ] })", "gaze.json: steps[0].pitch: 100 is outside -90 to 90"},
        {R"({ "steps": [ { "at": 0, "yaw": "left" } ] })", "steps[0].yaw: expected a number, found a string"},
        {R"({ "steps": [ { "at": 0, "lookAt": "" } ] })", "gaze.json: steps[0].lookAt: must not be empty"},
        {R"({ "steps": [ { "at": 0, "lookAt": 3 } ] })", "steps[0].lookAt: expected a string, found a number"},
        {R"({ "steps": [ { "at": 0, "yaw": 3, "tag": "Handle" } ] })", "steps[0].tag: only a \"lookAt\" step"},
        {R"({ "steps": [ { "at": 0, "trigger": false } ] })", "gaze.json: steps[0].trigger: expected true"},
        {R"({ "steps": [ { "at": 0, "press": "Fire1", "speed": 5 } ] })", "steps[0].speed: only a head step"},
        {R"({ "steps": [ { "at": 0, "yaw": 3, "speed": 0 } ] })", "steps[0].speed: 0 is outside"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Declared inside the loop, so a message from an earlier case cannot satisfy a later one.
        std::string error;
        EXPECT_FALSE(Parse(c.text, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(GazeScriptParseTest, AMissingFileIsReportedWithItsName)
{
    std::string error;
    EXPECT_FALSE(GazeScript::Load("/no/such/dir/gaze.json", error));
    EXPECT_NE(error.find("/no/such/dir/gaze.json"), std::string::npos) << error;
}

// Provides a world with a camera at the origin that follows the head, and the helpers that fill it
// and run a script in it.
class GazeScriptRunTest : public Testing::SceneFixture
{
protected:
    GazeScriptRunTest()
    {
        Engine::SceneObject& camera = Create("Camera");
        auto& component = camera.AddComponent<Engine::Camera>();
        component.SetMainCamera(true);
        // Ties the camera to the headset's rotation; without it view would not move when the
        // script turns the head.
        component.SetFollowsHead(true);
        view = &camera.GetTransform();
    }

    // Creates an entity asset and a scene object that plays it, both under the same name. A lookAt
    // names the entity, and the EntityReference is what links that name to an object with a
    // position.
    Engine::SceneObject& Actor(const std::string& name, const Engine::Vector3& position)
    {
        auto& entity = MakeAsset<Tarn::Corvale::Data::Entities::Entity>(name);
        Engine::SceneObject& object = Create(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Tarn::Corvale::Data::Entities::EntityReference>().SetEntity(&entity);
        return object;
    }

    GazeScript Script(std::string_view text)
    {
        std::string error;
        auto script = GazeScript::Parse(text, "gaze.json", error);
        EXPECT_TRUE(script) << error;
        return std::move(*script);
    }

    // Runs frames of `seconds` with the script turning the head before each.
    void Run(GazeScript& script, int frames, double seconds = 0.125)
    {
        for (int i = 0; i < frames; ++i)
        {
            // The script counts in game time, so its share of the frame is scaled here, while the
            // world is given the unscaled seconds. The script goes first so that its turn and its
            // buttons already hold in the frame that follows.
            script.BeforeFrame(world, seconds * world.Clock().timeScale);
            world.Step(seconds);
        }
    }

    Engine::Transform* view = nullptr;
};

TEST_F(GazeScriptRunTest, StepsStartOnTheirGameTimeAndALookAtFollowsItsTarget)
{
    Engine::SceneObject& door = Actor("Door", {10, 0, 0});
    GazeScript script = Script(R"({ "steps": [ { "at": 0.5, "lookAt": "Door", "speed": 1000 },
                                                { "at": 0.5, "press": "Cancel" } ] })");
    // Three frames of 0.125 s reach 0.375 s, short of the 0.5 s both steps wait for, so the head
    // and the button are still untouched.
    Run(script, 3);
    EXPECT_LT(Engine::Vector3::Angle(view->Forward(), Engine::Vector3::Forward()), 0.01f);
    EXPECT_FALSE(world.GetHeadset().GetButton("Cancel"));

    Run(script, 1); // the frame at 0.5 s
    // At 1000 degrees per second one frame allows 125 degrees, enough for the 90 to the door at
    // once.
    EXPECT_LT(Engine::Vector3::Angle(view->Forward(), Engine::Vector3::Right()), 0.01f);
    EXPECT_TRUE(world.GetHeadset().GetButtonDown("Cancel"));

    // Moves the door from the right to behind, another 90 degrees. The script gets no new step, so
    // only a look that keeps following its target can end up facing back. The button press, by
    // contrast, is over after its one frame.
    door.GetTransform().SetPosition({0, 0, -10});
    Run(script, 1);
    EXPECT_FALSE(world.GetHeadset().GetButton("Cancel"));
    EXPECT_LT(Engine::Vector3::Angle(view->Forward(), Engine::Vector3::Back()), 0.01f);
}

TEST_F(GazeScriptRunTest, ALookAtTargetFoundByTagTurnsToTheTaggedObject)
{
    Engine::SceneObject& door = Actor("Door", {10, 0, 0});
    auto& handle = MakeAsset<Tarn::Corvale::Data::Tag>("Handle");
    Engine::SceneObject& knob = Create("Knob", &door.GetTransform());
    // A world position, straight above the camera while the door is to the right, so looking up
    // can only mean that the tagged child was chosen over the entity's own object.
    knob.GetTransform().SetPosition({0, 10, 0});
    knob.AddComponent<Tarn::Corvale::Data::Tags::TagReference>().tags.push_back(&handle);

    GazeScript script = Script(R"({ "steps": [ { "at": 0, "lookAt": "Door", "tag": "Handle", "speed": 1000 } ] })");
    Run(script, 1);
    EXPECT_LT(Engine::Vector3::Angle(view->Forward(), Engine::Vector3::Up()), 0.01f);
}

TEST_F(GazeScriptRunTest, AnUnknownTargetIsReportedOnceNamingTheStepAndTheHeadRests)
{
    Actor("Door", {10, 0, 0});
    GazeScript script = Script(R"({ "steps": [ { "at": 0, "yaw": 45, "speed": 1000 },
                                                { "at": 0.25, "lookAt": "Nobody" },
                                                { "at": 0.5, "lookAt": "Door", "tag": "Handle" } ] })");
    // Six frames reach 0.75 s. The second step is due from frame 2 and the third from frame 4, so
    // both stay without a target for several frames, yet each may log a single error.
    Run(script, 6);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], "gaze.json: steps[1]: no scene object plays an entity named 'Nobody'");
    EXPECT_EQ(log.Errors()[1], "gaze.json: steps[2]: the entity 'Door' carries no tag 'Handle'");
    // The first step turned the head to 45 degrees in the first frame, and the failed looks must
    // leave it there instead of returning it to the front.
    EXPECT_LT(Engine::Quaternion::Angle(view->LocalRotation(), Corvale::Tools::HeadTurner::FromYawPitch(45, 0)), 0.01f);
}

} // namespace
