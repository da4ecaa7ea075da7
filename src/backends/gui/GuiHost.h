#pragma once
// GuiHost: what a window program needs to show a world's immediate-mode GUI. While it lives, GUI
// layouts measure text with the renderer's font, and in every frame's Gui phase, right after the
// GUI's passes, it draws the repaint pass's commands over the renderer's screen (after the cameras,
// before the frame is shown or written). Input comes from the window: Sdl::Window::Poll(seconds,
// &host.Gui()). See docs/GUI.md, "Drawing in a window".

#include "backends/gui/GuiDrawer.h"
#include "platform/gui/GuiSystem.h"

namespace Engine::GuiBackend
{

class GuiHost
{
public:
    GuiHost(World& world, Gl::GlRenderer& renderer);
    /// Stops drawing and gives layouts the headless measure back.
    ~GuiHost();
    GuiHost(const GuiHost&) = delete;
    GuiHost& operator=(const GuiHost&) = delete;

    GuiSystem& Gui() noexcept { return gui_; }
    /// Draws the last pass's commands now (the Gui phase does it every frame).
    void Draw() { drawer_.Draw(gui_.DrawList()); }

private:
    World& world_;
    GuiSystem& gui_;
    GuiDrawer drawer_;
    World::HandlerId drawHandler_;
};

} // namespace Engine::GuiBackend
