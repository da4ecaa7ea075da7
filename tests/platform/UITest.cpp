/*
 * Exercises the UI widgets from three sides: values set directly, fields loaded from a scene
 * document, and pointer events. Click tests send events up the object hierarchy and count listener
 * calls, with the button and any canvas group above it deciding whether a click is taken. The
 * raycaster tests build a flat camera looking at a scaled canvas, turn a world offset into a
 * screen position and read back the graphics hit, nearest to the viewer first. Types are
 * registered in the fixture's SetUp, since scene documents name components by text.
 */
#include "support/SceneFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/assets/SceneFile.h"
#include "platform/events/EventSystem.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/world/Reflect.h"
#include "platform/world/Scene.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <limits>

using namespace Engine;
using Strings = std::vector<std::string>;

namespace
{

// A click target that scene data can refer to: the type is found by its registered name and
// Clicked by the method name in its description, so renaming either breaks the scene document
// below.
class ClickCounter : public Component
{
    TARN_OBJECT(ClickCounter, Component, "Testing.UI.ClickCounter")

public:
    void Clicked() { ++clicks; }
    int clicks = 0;
};
TARN_DEFINE_TYPE(ClickCounter)
{
    type.Method("Clicked", &ClickCounter::Clicked);
}

class UITest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        RegisterPlatformTypes();
        RegisterEventTypes();
        TypeRegistry::Instance().Register<ClickCounter>();
    }
};

TEST_F(UITest, WidgetsKeepTheirStateAndKeepFillAndAlphaInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each pair is the value given and the value kept. Values are held within 0 to 1, so -0.5
    // becomes 0 and 1.5 becomes 1. NaN must end as 0; it compares false with everything, itself
    // included, so a stored NaN would fail the equality checks.
    const std::vector<std::pair<float, float>> cases = {{-0.5f, 0}, {0, 0},    {0.25f, 0.25f},
                                                        {1, 1},     {1.5f, 1}, {nan, 0}};
    SceneObject& object = Create("Widget");
    Image& image = object.AddComponent<Image>();
    CanvasGroup& group = object.AddComponent<CanvasGroup>();
    for (auto [given, kept] : cases)
    {
        SCOPED_TRACE(given);
        image.SetFillAmount(given);
        group.SetAlpha(given);
        EXPECT_EQ(image.FillAmount(), kept);
        EXPECT_EQ(group.Alpha(), kept);
    }

    // A raw image's colour is kept as given, alpha below 0 included.
    RawImage& raw = Create("Logo").AddComponent<RawImage>();
    raw.SetColor(Color(1, 0.5f, 0, -0.25f));
    EXPECT_EQ(raw.GetColor(), Color(1, 0.5f, 0, -0.25f));
    Texture2D texture(64, 32);
    raw.SetTexture(&texture);
    EXPECT_EQ(raw.GetTexture(), &texture);

    // A sprite made from a texture covers it; an image forgets a sprite that is gone.
    auto sprite = std::make_unique<Sprite>(texture);
    EXPECT_EQ(sprite->GetRect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(sprite->GetTexture(), &texture);
    image.SetSprite(sprite.get());
    EXPECT_EQ(image.GetSprite(), sprite.get());
    // The image was given a plain pointer, yet after the sprite is destroyed it must answer null
    // and not the old address.
    sprite.reset();
    EXPECT_EQ(image.GetSprite(), nullptr);
}

TEST_F(UITest, PersistedFieldsLoadFromASceneFile)
{
    // The button's listener names component 6 before the document reaches the ClickCounter
    // carrying that id, so linking cannot depend on the order of objects in the file. The alpha of
    // 2 is out of range on purpose, to show that loading applies the same limits as the setter.
    const Json document = Json::parse(R"({"objects": [
        {"name": "Panel", "components": [
            {"type": "HostkitEngine.Canvas", "fields": {"renderMode": "ScreenSpaceCamera"}},
            {"type": "HostkitEngine.CanvasGroup", "fields": {"alpha": 2, "interactable": false, "blocksRaycasts": false}},
            {"type": "HostkitEngine.Image", "fields": {"type": "Filled", "fillMethod": "Radial360", "fillAmount": 0.3,
                "fillOrigin": 2, "fillClockwise": false, "color": [1, 0, 0, 0.5], "rect": [0, 0, 10, 20],
                "raycastTarget": false}}],
         "children": [
            {"name": "Label", "components": [{"type": "HostkitEngine.Text", "fields": {"text": "State: 2"}}]},
            {"name": "Go", "components": [
                {"type": "HostkitEngine.Button", "fields": {"onClick": [{"target": {"id": 6}, "method": "Clicked"}]}},
                {"type": "Testing.UI.ClickCounter", "id": 6}]}]}]})");
    Scene& scene = SceneFile::LoadDocument(world, document, "Panel", "panel.scene");
    EXPECT_TRUE(log.Warnings().empty());
    SceneObject& panel = *scene.GetRootObjects().front();

    EXPECT_EQ(panel.GetComponent<Canvas>()->GetRenderMode(), RenderMode::ScreenSpaceCamera);
    const CanvasGroup& group = *panel.GetComponent<CanvasGroup>();
    EXPECT_EQ(group.Alpha(), 1); // stored out of range, brought into it
    EXPECT_FALSE(group.Interactable());
    EXPECT_FALSE(group.BlocksRaycasts());
    const Image& image = *panel.GetComponent<Image>();
    EXPECT_EQ(image.Type(), ImageType::Filled);
    EXPECT_EQ(image.GetFillMethod(), FillMethod::Radial360);
    // The document's 0.3 has no exact binary form, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.3f);
    EXPECT_EQ(image.FillOrigin(), 2);
    EXPECT_FALSE(image.FillClockwise());
    EXPECT_EQ(image.GetColor(), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(image.GetRect(), Rect(0, 0, 10, 20));
    EXPECT_FALSE(image.RaycastTarget());
    EXPECT_EQ(panel.GetTransform().Find("Label")->GetSceneObject().GetComponent<Text>()->GetText(), "State: 2");

    // The authored click listener runs once the group above lets the button take clicks.
    SceneObject& go = panel.GetTransform().Find("Go")->GetSceneObject();
    PointerEventData pointer;
    // The click starts at the button's own object, but the group on the parent panel was loaded
    // with interactable false, so the listener stays silent and the count remains 0.
    ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(&go, &pointer);
    EXPECT_EQ(go.GetComponent<ClickCounter>()->clicks, 0);
    // The group is consulted at click time: changing it is enough for the next identical click to
    // count, with no reload and no change to the button.
    panel.GetComponent<CanvasGroup>()->SetInteractable(true);
    ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(&go, &pointer);
    EXPECT_EQ(go.GetComponent<ClickCounter>()->clicks, 1);
}

TEST_F(UITest, AButtonTakesPrimaryClicksWhileLiveAndInteractable)
{
    struct Case
    {
        const char* name;
        InputButton button;
        // When false, null is passed as the event data. The button then has no mouse button to
        // check and takes the click as a primary one.
        bool withRecord;
        bool interactable;
        bool enabled;
        // Expected listener calls for one delivery; the loop delivers every click twice and so
        // compares with double this number.
        int clicks;
    };
    const std::vector<Case> cases = {
        {"primary", InputButton::Left, true, true, true, 1},
        {"secondary", InputButton::Right, true, true, true, 0},
        {"no record (virtual pointer)", InputButton::Left, false, true, true, 1},
        {"not interactable", InputButton::Left, true, false, true, 0},
        {"disabled", InputButton::Left, true, true, false, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SceneObject& object = Create("Button");
        // The icon carries no click handler, so the event has to travel up to its parent to reach
        // the button.
        SceneObject& icon = Create("Icon", &object.GetTransform());
        Button& button = object.AddComponent<Button>();
        int clicks = 0;
        button.OnClick().AddListener([&clicks] { ++clicks; });
        button.SetInteractable(test.interactable);
        button.SetEnabled(test.enabled);
        PointerEventData pointer;
        pointer.button = test.button;

        // A click on a child finds the button above it; a direct call obeys the same rules.
        ExecuteEvents::ExecuteHierarchy<IPointerClickHandler>(&icon, test.withRecord ? &pointer : nullptr);
        button.OnPointerClick(test.withRecord ? &pointer : nullptr);
        // One delivery comes through the hierarchy and one through the direct call: 2 for a live
        // button with a primary click, 0 if the case forbids it. A sum of 1 would mean that the
        // two routes disagree.
        EXPECT_EQ(clicks, 2 * test.clicks);
        // Removed at once, while this iteration's counter still exists, because the listener holds
        // a reference to it.
        DestroyImmediate(object);
    }
}

// Adds a camera, a canvas with a raycaster and an event system to the UI fixture. Queries go
// through the event system, so the tests cover the raycaster's registration with it as well as its
// hit rules.
class GraphicRaycasterTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The pixel arithmetic in HitsAt assumes one flat view, not a pair of eye views.
        world.GetHeadset().SetStereoEnabled(false);
        Create("Camera").AddComponent<Camera>();
        // A canvas 10 units ahead, at a hundredth scale: a default 100 x 100 graphic is 1 x 1.
        canvasObject = &Create("Canvas");
        canvasObject->GetTransform().SetPosition(Vector3(0, 0, 10));
        canvasObject->GetTransform().SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
        canvas = &canvasObject->AddComponent<Canvas>();
        raycaster = &canvasObject->AddComponent<GraphicRaycaster>();
        system = &Create("Events").AddComponent<EventSystem>();
    }

    // Positions are in canvas units, a hundredth of a world unit each: x = 300 lies 3 units to the
    // side and z = -100 one unit nearer to the camera. Without a parent the image goes directly
    // under the canvas, after its earlier siblings.
    Image& AddImage(const char* name, Vector3 localPosition = Vector3::Zero(), Transform* parent = nullptr)
    {
        SceneObject& object = Create(name, parent != nullptr ? parent : &canvasObject->GetTransform());
        object.GetTransform().SetLocalPosition(localPosition);
        return object.AddComponent<Image>();
    }

    // What lies under the screen point that shows the canvas-plane point (x, 0, 10).
    Strings HitsAt(float x)
    {
        PointerEventData pointer;
        // Half the view's height, 540 pixels, spans 10 * tan(30°) = 5.77 units at the canvas's
        // depth, so one unit is about 93.5 pixels. For x = 3 the pointer lands near 960 + 281 =
        // 1241. The numbers hold for a 60 degree vertical view, a 1920 x 1080 screen and a canvas
        // at depth 10.
        const float pixelsPerUnit = 540.0f / (10.0f * std::tan(30.0f * Mathf::Deg2Rad));
        pointer.position = Vector2(960 + x * pixelsPerUnit, 540);
        std::vector<RaycastResult> results;
        system->RaycastAll(pointer, results);
        Strings hits;
        char distance[32];
        for (const RaycastResult& result : results)
        {
            // Two decimals make each hit a plain string, so name, order and distance are compared
            // together without a float tolerance.
            std::snprintf(distance, sizeof distance, "@%.2f", result.distance);
            hits.push_back(result.sceneObject->Name() + distance);
        }
        return hits;
    }

    // Plain pointers to objects the world holds; SetUp fills them anew for every test.
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    EventSystem* system = nullptr;
};

TEST_F(GraphicRaycasterTest, HitsTheCanvasGraphicsUnderThePointerTopmostFirst)
{
    AddImage("Back");
    AddImage("Front");
    // Drawn after Front in the same plane, so it would head the list if it were a target.
    AddImage("NoTarget").SetRaycastTarget(false);
    // One unit nearer than the canvas but turned to face away; it stays out of the results until
    // reversed graphics are accepted.
    AddImage("Turned", Vector3(0, 0, -100)).GetTransform().SetLocalEulerAngles(Vector3(0, 180, 0));
    Image& grouped = AddImage("Grouped", Vector3(0, 0, -50));
    // At distance 9.5 this image would come before Front; its own group takes it out of raycasts.
    grouped.GetSceneObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    AddImage("Aside", Vector3(300, 0, 0));
    SceneObject& nested = Create("Nested", &canvasObject->GetTransform());
    // The nested canvas has no raycaster of its own, and the outer one does not answer for its
    // graphics. InNested, at distance 9.2, is therefore absent from all results.
    nested.AddComponent<Canvas>();
    AddImage("InNested", Vector3(0, 0, -80), &nested.GetTransform());

    // Same plane: the later graphic draws on top and comes first.
    EXPECT_EQ(HitsAt(0), (Strings{"Front@10.00", "Back@10.00"}));
    // The rectangle scales with the canvas: half a unit each side of the middle.
    EXPECT_EQ(HitsAt(0.45f), (Strings{"Front@10.01", "Back@10.01"}));
    // Distances run along the ray, not along the depth axis: at 0.45 they are sqrt(100 + 0.2025) =
    // 10.01. At 0.55 the pointer is past the half-unit edge and nothing is hit.
    EXPECT_EQ(HitsAt(0.55f), Strings{});
    // Aside is centred on 300 * 0.01 = 3 units, at a distance of sqrt(100 + 9) = 10.44.
    EXPECT_EQ(HitsAt(3), (Strings{"Aside@10.44"}));

    // A graphic seen from behind counts once reversed graphics are not ignored.
    raycaster->SetIgnoreReversedGraphics(false);
    // Only Turned joins the list. NoTarget, Grouped and InNested stay out, since their exclusion
    // has nothing to do with facing.
    EXPECT_EQ(HitsAt(0), (Strings{"Turned@9.00", "Front@10.00", "Back@10.00"}));

    canvas->SetRenderMode(RenderMode::ScreenSpaceOverlay);
    // In overlay mode the canvas no longer stands at its world position in front of the camera,
    // and the point that hit three graphics now hits none.
    EXPECT_EQ(HitsAt(0), Strings{});
}

} // namespace
