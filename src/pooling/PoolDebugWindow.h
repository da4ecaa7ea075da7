#pragma once
// PoolDebugWindow: a developer overlay showing one pool manager's pools and their counts, live, in a
// toolkit window ("Pool Debug"). Toggle() opens it on a scene object of its own that survives scene
// loads, or closes it by destroying that object; the window's close button toggles it too. At most
// one exists.

#include "gui/GUIWindow.h"
#include "platform/world/Component.h"

#include <string_view>

namespace Tarn::Pooling
{

class PoolManager;

class PoolDebugWindow : public Engine::Component
{
    TARN_OBJECT(PoolDebugWindow, Engine::Component, "Tarn.Pooling.PoolDebugWindow")

public:
    static constexpr std::string_view GAME_OBJECT_NAME = "_PoolDebugWindow";
    static constexpr std::string_view WINDOW_LABEL = "Pool Debug";

    /// Opens the window when there is none, else closes it.
    static void Toggle();
    static bool IsVisible();
    /// The manager the open window shows; nothing happens when no window is open.
    static void SetPoolManager(PoolManager* manager);
    /// The open window, or null.
    static PoolDebugWindow* Instance();

    /// The toolkit window (from the component's first frame on), or null.
    Core::ImmediateGui::GUIWindow* Window() const { return guiWindow.GetIfPresent(); }
    PoolManager* Manager() const { return poolManager.GetIfPresent(); }

protected:
    void OnFirstFrame() override;

private:
    void DrawContent(bool expanded, const Engine::Rect& area);

    static Engine::Ref<PoolDebugWindow> instance;
    Engine::Ref<Core::ImmediateGui::GUIWindow> guiWindow;
    Engine::Ref<PoolManager> poolManager;
};

} // namespace Tarn::Pooling
