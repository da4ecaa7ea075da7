/*
 * Drives the pool debug window as a user would: it toggles the window, steps the world and reads
 * the drawn text back from the GUI's draw list. The window is reached through static functions, so
 * its state is shared by all tests here and teardown has to close it. Drawing happens during a
 * step, which is why each change is followed by one before the text is checked.
 */
#include "PoolFixture.h"

#include "pooling/PoolDebugWindow.h"
#include "pooling/PoolingTypes.h"
#include "support/GuiFixture.h"

#include "platform/gui/GuiSystem.h"
#include "platform/world/SceneObject.h"

using namespace Tarn::Pooling;
using Engine::Vector2;

namespace
{

class PoolDebugWindowTest : public PoolTests::PoolFixture
{
protected:
    // A window left open would make the next test's Toggle close it instead of opening one. It is
    // closed first, while the base fixture is still set up.
    void TearDown() override
    {
        if (PoolDebugWindow::IsVisible())
            PoolDebugWindow::Toggle();
        PoolFixture::TearDown();
    }
    /// The text of the window's label in the last pass.
    std::string Shown() const
    {
        const Engine::GuiDrawList& drawn = gui.DrawList();
        // Skips the title, one-character texts and "[]", which are not the label, and returns the
        // first text left, or an empty string if there is none.
        for (const Engine::DrawCommand* text : drawn.OfKind(Engine::DrawKind::Text))
            if (drawn.TextOf(*text) != PoolDebugWindow::WINDOW_LABEL && drawn.TextOf(*text).size() > 1 &&
                drawn.TextOf(*text) != "[]")
                return std::string(drawn.TextOf(*text));
        return {};
    }
    Engine::GuiSystem& gui = Engine::GuiSystem::Of(world);
};

TEST_F(PoolDebugWindowTest, ToggleOpensAWindowThatSurvivesLoadsAndToggleAgainRemovesIt)
{
    EXPECT_FALSE(PoolDebugWindow::IsVisible());
    PoolDebugWindow::Toggle();
    ASSERT_TRUE(PoolDebugWindow::IsVisible());
    // A tracking reference, so the last check can ask whether the object is gone without touching
    // freed memory.
    Engine::Ref<Engine::SceneObject> object = &PoolDebugWindow::Instance()->GetSceneObject();
    EXPECT_EQ(object->Name(), "_PoolDebugWindow");
    EXPECT_EQ(&object->GetScene(), &world.PersistentScene());
    Step();
    auto* window = PoolDebugWindow::Instance()->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowName, "Pool Debug");
    EXPECT_EQ(window->drawRect, Engine::Rect(4, 100, 672, 672)) << "0.35 of the screen's width, square";

    PoolDebugWindow::Toggle();
    EXPECT_FALSE(PoolDebugWindow::IsVisible());
    // IsVisible turns false at once, but the object itself is only gone after a step.
    Step();
    EXPECT_FALSE(object);
}

TEST_F(PoolDebugWindowTest, ShowsTheManagerOnceSetAndNothingBefore)
{
    PoolManager& manager = PoolManager::Create("Pools", nullptr, nullptr);
    PoolDebugWindow::SetPoolManager(&manager); // no window yet: no effect
    PoolDebugWindow::Toggle();
    Step(2);
    EXPECT_EQ(Shown(), "No PoolManager set.");
    PoolDebugWindow::SetPoolManager(&manager);
    Step();
    EXPECT_EQ(Shown(), "Empty");
    manager.Spawn(&Template("Plain"), Engine::Vector3{}, Engine::Quaternion{});
    Step();
    // Each pool's line begins with a line break, hence the leading one here.
    EXPECT_EQ(Shown(), "\nPlain - Pooled: 0, Spawned: 1");
}

TEST_F(PoolDebugWindowTest, TheCloseButtonClosesTheWindow)
{
    PoolDebugWindow::Toggle();
    Step(2);
    // The close button: the header's last 32 x 32 button, 4 in from the right and the top.
    gui.PostMouseDown(Vector2(4 + 672 - 4 - 16, 100 + 4 + 16));
    // Press and release share one point, (656, 120), the middle of the button, so together they
    // make a click.
    gui.PostMouseUp(Vector2(4 + 672 - 4 - 16, 100 + 4 + 16));
    Step();
    EXPECT_FALSE(PoolDebugWindow::IsVisible());
}

} // namespace
