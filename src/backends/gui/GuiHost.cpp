#include "backends/gui/GuiHost.h"

namespace Engine::GuiBackend
{

GuiHost::GuiHost(World& world, Gl::GlRenderer& renderer) : world_(world), gui_(GuiSystem::Of(world)), drawer_(renderer)
{
    TextMetrics::SetCurrent(drawer_.Metrics());
    // Added after the GUI's own handler, so it runs after the passes, while the textures they name
    // are still alive (destruction comes at the end of the frame).
    drawHandler_ = world.AddPhaseHandler(FramePhase::Gui, [this] { Draw(); });
}

GuiHost::~GuiHost()
{
    world_.RemovePhaseHandler(drawHandler_);
    if (&TextMetrics::Current() == drawer_.Metrics())
        TextMetrics::SetCurrent(nullptr);
}

} // namespace Engine::GuiBackend
