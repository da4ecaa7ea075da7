/*
 * Draws a window whose rectangle follows its collapsed, full-screen or normal state, and lets the
 * header buttons change that state. Draw picks the rectangle and passes it to the GUI, which calls
 * WindowDraw back for the header, the callbacks and the drag strip. drawRect is shared by both
 * sides: the window function may replace it, and otherwise takes the rectangle the GUI returns, so
 * dragging carries into the next pass.
 */
#include "gui/GUIWindow.h"

#include "gui/ImmediateGuiUtils.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"
#include "platform/world/Headset.h"
#include "platform/world/Reflect.h"

namespace Tarn::Core::ImmediateGui
{

using Engine::Gui;
using Engine::Rect;

TARN_DEFINE_TYPE(GUIWindow) {}

namespace
{
float WindowBorder()
{
    return static_cast<float>(Gui::Skin().window.border.left);
}
} // namespace

int GUIWindow::TitleHash(std::string_view title) noexcept
{
    std::uint32_t hash = 2166136261u;
    for (const char c : title)
    {
        // The unsigned cast keeps bytes above 127 from being sign-extended into the upper bits of
        // the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void GUIWindow::Init(std::string name, const Rect& rect, DrawCallback drawWindowCallback,
                     DrawCallback drawHeaderCallback, std::function<void()> closeCallback)
{
    initialRect = drawRect = rect;
    windowName = std::move(name);
    windowID = TitleHash(windowName);
    DrawWindowContent = std::move(drawWindowCallback);
    DrawHeaderContent = std::move(drawHeaderCallback);
    OnClosePressed = std::move(closeCallback);
}

void GUIWindow::Draw()
{
    Rect rect;
    // Collapsed is tested first and would win over full screen; the normal state takes its height
    // from initialRect, which undoes the collapsed height.
    if (isCollapsed)
        rect = Rect(drawRect.x, drawRect.y, drawRect.width, ImmediateGuiUtils::COLLAPSED_WINDOW_HEIGHT);
    else if (isFullScreen)
        rect = Rect(0, 0, static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()));
    else
        rect = Rect(drawRect.x, drawRect.y, drawRect.width, initialRect.height);
    drawRect = rect;
    // Remembers the last windowed rectangle, which leaving full screen restores.
    if (!isFullScreen)
        userRect = rect;
    // The window function runs inside Gui::Window: when it set the rectangle itself (leaving full
    // screen restores the windowed one), that wins over the rectangle the window was shown at.
    const Rect shown = drawRect;
    const Rect result = Gui::Window(
        windowID, drawRect, [this](int id) { WindowDraw(id); }, windowName);
    if (drawRect == shown)
        drawRect = result;
}

Rect GUIWindow::HeaderStrip() const
{
    const float b = WindowBorder();
    // With a border of 8, 32 px buttons and a width of 300, the strip is 300 - 16 - 96 = 188 wide.
    return Rect(b, b / 2, drawRect.width - 2 * b - 3 * ImmediateGuiUtils::HEADER_BUTTON_SPACE,
                ImmediateGuiUtils::BUTTON_HEIGHT);
}

void GUIWindow::DrawHeader()
{
    const float b = WindowBorder();
    const float size = ImmediateGuiUtils::HEADER_BUTTON_SPACE;
    const float right = drawRect.width - b / 2;
    const bool enabled = Gui::Enabled();

    Gui::SetEnabled(enabled && !isFullScreen);
    if (Gui::Button(Rect(right - 3 * size, b / 2, size, size), isCollapsed ? "+" : "-"))
        isCollapsed = !isCollapsed;

    Gui::SetEnabled(enabled);
    if (Gui::Button(Rect(right - 2 * size, b / 2, size, size), isFullScreen ? "_" : "[]"))
    {
        // Entering full screen must expand the window, because Draw checks the collapsed flag
        // first.
        isCollapsed = false;
        isFullScreen = !isFullScreen;
        if (!isFullScreen)
            drawRect = userRect;
    }

    Gui::SetEnabled(enabled && OnClosePressed != nullptr);
    // The callback may destroy this window's scene object; the destroy waits for the end of the frame.
    if (Gui::Button(Rect(right - size, b / 2, size, size), "x") && OnClosePressed)
        OnClosePressed();
    Gui::SetEnabled(enabled);
}

void GUIWindow::WindowDraw(int)
{
    DrawHeader();
    // Read after the header, so a click on collapse affects the callbacks in this same pass.
    const bool expanded = !isCollapsed;
    if (DrawHeaderContent)
        DrawHeaderContent(expanded, HeaderStrip());
    Engine::GuiLayout::Space(16);
    // The callback runs while collapsed too and must heed `expanded`. A 300 x 200 window gives the
    // area (4, 38, 292, 158).
    if (DrawWindowContent)
        DrawWindowContent(expanded, padding.Add(Rect(0, 0, drawRect.width, drawRect.height)));
    Gui::DragWindow(HeaderStrip());
}

} // namespace Tarn::Core::ImmediateGui
