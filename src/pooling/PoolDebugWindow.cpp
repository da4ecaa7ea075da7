/*
 * Holds at most one overlay through a static reference that Toggle sets on opening and clears on
 * closing. The component builds its toolkit window on its first frame, and that window then calls
 * back to draw the content and to close. The manager's text is built anew at each expanded draw,
 * so the counts stay live.
 */
#include "pooling/PoolDebugWindow.h"

#include "pooling/PoolManager.h"

#include "platform/gui/GuiLayout.h"
#include "platform/world/Headset.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

namespace Tarn::Pooling
{

TARN_DEFINE_TYPE(PoolDebugWindow) {}

Engine::Ref<PoolDebugWindow> PoolDebugWindow::instance;

PoolDebugWindow* PoolDebugWindow::Instance()
{
    // An object already waiting to be destroyed counts as closed, so the next Toggle opens a fresh
    // window.
    PoolDebugWindow* window = instance.GetIfPresent();
    return window != nullptr && !window->GetSceneObject().IsDestroyPending() ? window : nullptr;
}

bool PoolDebugWindow::IsVisible()
{
    return Instance() != nullptr;
}

void PoolDebugWindow::Toggle()
{
    if (PoolDebugWindow* window = Instance())
    {
        instance.Reset();
        Engine::Destroy(window->GetSceneObject());
        return;
    }
    Engine::SceneObject& object = Engine::SceneObject::Create(std::string(GAME_OBJECT_NAME));
    instance = &object.AddComponent<PoolDebugWindow>();
    Engine::World::Current().MoveToPersistentScene(object);
}

void PoolDebugWindow::SetPoolManager(PoolManager* manager)
{
    // A manager given while no window is open is not remembered, so call this after Toggle has
    // opened one.
    if (PoolDebugWindow* window = Instance())
        window->poolManager = manager;
}

void PoolDebugWindow::OnFirstFrame()
{
    auto& window = GetSceneObject().AddComponent<Core::ImmediateGui::GUIWindow>();
    // The window is square: a screen 1920 wide gives a side of 672.
    const float size = 0.35f * static_cast<float>(Engine::Screen::Width());
    window.Init(
        std::string(WINDOW_LABEL), Engine::Rect(4, 100, size, size),
        [this](bool expanded, Engine::Rect area) { DrawContent(expanded, area); }, nullptr, [] { Toggle(); });
    guiWindow = &window;
}

void PoolDebugWindow::DrawContent(bool expanded, const Engine::Rect&)
{
    if (!expanded)
        return;
    if (Core::ImmediateGui::GUIWindow* window = Window())
        window->windowName = WINDOW_LABEL;
    const PoolManager* manager = Manager();
    Engine::GuiLayout::Label(manager != nullptr ? manager->ToString() : "No PoolManager set.");
}

} // namespace Tarn::Pooling
