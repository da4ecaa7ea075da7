/*
 * Tests three gaze interface components in small worlds built in code. The cursor test turns the
 * camera, steps a frame so that the input module can look along the new direction, and reads back
 * the cursor's placement. The guide test calls ScaleUI directly and needs no frames. The dial
 * tests step once after wiring, then click the buttons and read the text.
 */
#include "input/DiscreteSwitchUI.h"
#include "input/GazeCursor.h"
#include "input/GazeGuideUI.h"
#include "input/PointerHighlight.h"

#include "InputFixture.h"

#include "app/CorvaleApp.h"
#include "platform/physics/Collider.h"

using Engine::Vector3;
using Tarn::Corvale::UI::DiscreteSwitchUI;
using Tarn::Corvale::UI::GazeCursor;
using Tarn::Corvale::UI::GazeGuideUI;

namespace GazeUITests
{

class GazeCursorTest : public InputTesting::InputFixture
{
protected:
    GazeCursorTest()
    {
        data.SetDevice(Tarn::Corvale::CorvaleAppData::VRDevice::Cardboard);
        Engine::SceneObject& root = Create("App");
        // The root stays inactive until its data and input module are set, so whatever the
        // application does on becoming active already finds both.
        root.SetActive(false);
        auto& app = root.AddComponent<Tarn::Corvale::CorvaleApp>();
        app.SetData(&data);
        app.SetInput(module);
        root.SetActive(true);
        // Made after the application root, so that it finds the input module when enabled.
        cursor = &cursorObject.AddComponent<GazeCursor>();
        hover.SetActive(false);
        cursor->Configure(&hover, 2, {0.1f, 0.1f, 0.1f}, -0.05f);
    }

    Tarn::Corvale::CorvaleAppData data;
    // Declaration order matters here: hover is parented to cursorObject, so that object has to be
    // created first. Both exist before the constructor body runs.
    Engine::SceneObject& cursorObject = Create("Cursor", &camera->GetTransform());
    Engine::SceneObject& hover = Create("Hover", &cursorObject.GetTransform());
    GazeCursor* cursor = nullptr;
};

TEST_F(GazeCursorTest, SitsAtTheHitOfHighlightableObjectsOnly)
{
    // A plain collider straight ahead, and a highlightable one (its parent carries the mark) to the right.
    Engine::SceneObject& plain = Create("Plain");
    plain.GetTransform().SetPosition({0, 0, 4});
    plain.AddComponent<Engine::BoxCollider>();
    Engine::SceneObject& marked = Create("Marked");
    marked.GetTransform().SetPosition({4, 0, 0});
    marked.AddComponent<Tarn::Corvale::Input::PointerHighlight>();
    Engine::SceneObject& face = Create("Face", &marked.GetTransform());
    face.AddComponent<Engine::BoxCollider>();

    Step();
    EXPECT_FALSE(cursor->Hover());
    EXPECT_FALSE(hover.ActiveSelf());
    const Vector3 resting = cursorObject.GetTransform().LocalPosition();

    Look(90);
    Step();
    EXPECT_TRUE(cursor->Hover());
    EXPECT_TRUE(hover.ActiveSelf());
    // The unit box centred 4 units away has its near face at 3.5, and the configured offset of
    // -0.05 brings the cursor to 3.45. The scale uses the distance without the offset, 0.1 * 3.5 /
    // 2 = 0.175, so it grows with distance and the apparent size stays the same.
    EXPECT_NEAR(cursorObject.GetTransform().LocalPosition().z, 3.5f - 0.05f, 1e-4f);
    EXPECT_NEAR(cursorObject.GetTransform().LocalScale().x, 0.1f * 3.5f / 2, 1e-5f);

    Look(0);
    Step();
    EXPECT_FALSE(cursor->Hover()) << "a collider without the mark";
    EXPECT_NEAR(cursorObject.GetTransform().LocalPosition().z, 3.5f - 0.05f, 1e-4f) << "keeps its last placement";

    Look(180);
    Step();
    EXPECT_FALSE(cursor->Hover()) << "empty space";
    EXPECT_NE(cursorObject.GetTransform().LocalPosition(), resting);
}

class GazeGuideUITest : public Testing::SceneFixture
{
protected:
    GazeGuideUITest()
    {
        guide.SetRing(&ring);
        // Both curves are straight lines, so the opacity equals the normalised gaze value and the
        // scale factor runs from 1 to 3 with it.
        guide.gazeDistanceAgainstOpacity = Engine::AnimationCurve::Linear(0, 0, 1, 1);
        guide.gazeDistanceAgainstScaleSize = Engine::AnimationCurve::Linear(0, 1, 1, 3);
    }

    Engine::SceneObject& object = Create("Guide");
    Engine::CanvasGroup& ring = object.AddComponent<Engine::CanvasGroup>();
    GazeGuideUI& guide = object.AddComponent<GazeGuideUI>();
};

TEST_F(GazeGuideUITest, TheGazeValueIsNormalisedBetweenItsStartAndEnd)
{
    struct Case
    {
        float gaze, curveAt;
    };
    // The expected values put the range at 0.9 to 0.99: (0.945 - 0.9) / 0.09 = 0.5, which gives
    // alpha 0.5 and a y scale of (1 + 2 * 0.5) * 5 = 10. Gaze values outside the range clamp to
    // its ends, while GazeValue still returns the raw number.
    for (const Case& c : {Case{0.945f, 0.5f}, Case{0.9f, 0}, Case{0.5f, 0}, Case{0.99f, 1}, Case{1, 1}})
    {
        SCOPED_TRACE(c.gaze);
        guide.ScaleUI(c.gaze);
        EXPECT_FLOAT_EQ(guide.GazeValue(), c.gaze);
        EXPECT_NEAR(ring.Alpha(), c.curveAt, 1e-4f);
        EXPECT_NEAR(object.GetTransform().LocalScale().y, (1 + 2 * c.curveAt) * 5, 1e-3f);
    }
}

class DiscreteSwitchUITest : public Testing::SceneFixture
{
protected:
    DiscreteSwitchUITest() { Tarn::Corvale::Input::RegisterInputTypes(); }

    Engine::SceneObject& panel = Create("Panel");
    Engine::Text& text = Create("State").AddComponent<Engine::Text>();
    Engine::Button& up = Create("Up").AddComponent<Engine::Button>();
    Engine::Button& down = Create("Down").AddComponent<Engine::Button>();
};

TEST_F(DiscreteSwitchUITest, ButtonsStepTheSwitchAndTheTextFollowsIt)
{
    auto& dial = Create("Dial").AddComponent<Tarn::Corvale::Input::DiscreteSwitch>();
    dial.SetInitial(2);
    for (int i = 0; i < 4; ++i)
        dial.States().emplace_back().emplace();
    panel.AddComponent<DiscreteSwitchUI>().Wire(&dial, &up, &down, &text);
    Step();
    EXPECT_EQ(text.GetText(), "State: 2");
    // Each click reaches the text at once, with no frame in between: 2 goes up to 3, then two
    // clicks down lead to 1.
    up.OnClick().Invoke();
    EXPECT_EQ(dial.Current(), 3);
    EXPECT_EQ(text.GetText(), "State: 3");
    down.OnClick().Invoke();
    down.OnClick().Invoke();
    EXPECT_EQ(text.GetText(), "State: 1");
}

TEST_F(DiscreteSwitchUITest, WithoutASwitchItShowsInvalid)
{
    panel.AddComponent<DiscreteSwitchUI>().Wire(nullptr, &up, &down, &text);
    Step();
    EXPECT_EQ(text.GetText(), "Invalid");
}

} // namespace GazeUITests
