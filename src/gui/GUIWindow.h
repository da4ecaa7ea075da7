#pragma once
// GUIWindow: a component that shows a collapsible, full-screen-capable, closable window in every GUI
// pass. Its header has three 32 x 32 buttons at the right (collapse, full screen, close) and a strip
// on the left that drags the window; the caller's callbacks draw the header strip and the content.

#include "platform/gui/GuiBehaviour.h"
#include "platform/math/Rect.h"

#include <functional>
#include <string>

namespace Tarn::Core::ImmediateGui
{

class GUIWindow : public Engine::GuiBehaviour
{
    TARN_OBJECT(GUIWindow, Engine::GuiBehaviour, "Tarn.Core.ImmediateGui.GUIWindow")

public:
    /// Draws into the window (expanded, area): the header strip, or the content area.
    using DrawCallback = std::function<void(bool, Engine::Rect)>;

    /// Sets the title and the rectangle, the id (the title's hash) and the callbacks (each may be empty).
    virtual void Init(std::string name, const Engine::Rect& rect, DrawCallback drawWindowCallback,
                      DrawCallback drawHeaderCallback, std::function<void()> closeCallback);
    /// The window, at the rectangle its state asks for.
    virtual void Draw();

    /// The 32-bit FNV-1a hash of a window title: equal titles give equal ids.
    static int TitleHash(std::string_view title) noexcept;

    int windowID = 0;
    std::string windowName;
    Engine::Rect initialRect;
    Engine::Rect drawRect;
    Engine::Rect userRect;
    bool isCollapsed = false;
    bool isFullScreen = false;
    /// Grows the window's rectangle into the content area: 4 in from the sides and the bottom, 38 from
    /// the top.
    Engine::RectOffset padding{-4, -4, -38, -4};
    /// For callers' scroll views.
    Engine::Vector2 Scroll;
    DrawCallback DrawWindowContent;
    DrawCallback DrawHeaderContent;
    std::function<void()> OnClosePressed;

protected:
    void OnGui() override { Draw(); }

private:
    void WindowDraw(int id);
    void DrawHeader();
    Engine::Rect HeaderStrip() const;
};

} // namespace Tarn::Core::ImmediateGui
