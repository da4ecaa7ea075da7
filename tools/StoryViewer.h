#pragma once
// The story viewer of `corvale play --viewer`: the runtime viewer (RuntimePlotweaver) over the whole
// screen, on the story graph that plays. In every GUI layout pass it follows the story: when a
// player plays another graph than the one shown, the viewer is made anew on that one; when nothing
// plays, it keeps the last graph (its current node then is none). Its "Close" button hides it, and
// Toggle() shows or hides it (F10 in the window); hidden, it attaches to nothing and logs nothing.

#include "platform/core/Object.h"
#include "platform/gui/GuiSystem.h"

#include <memory>

namespace Engine
{
class World;
}

namespace Tarn::Plotweaver::Runtime
{
class RuntimePlotweaver;
class RuntimePlotweaverDataController;
} // namespace Tarn::Plotweaver::Runtime

namespace Tarn::Plotweaver::VignetteData
{
class VignetteGraph;
}

namespace Corvale::Tools
{

class StoryViewer
{
public:
    StoryViewer(Engine::World& world, bool visible);
    ~StoryViewer();
    StoryViewer(const StoryViewer&) = delete;
    StoryViewer& operator=(const StoryViewer&) = delete;

    void Toggle() noexcept { visible_ = !visible_; }
    bool IsVisible() const noexcept { return visible_; }
    /// The viewer's own step, once per frame after the world's (skips and pinch zoom act there).
    void Update();
    /// The viewer shown, or null before a graph played.
    Tarn::Plotweaver::Runtime::RuntimePlotweaver* Viewer() const noexcept { return viewer_.get(); }

private:
    void OnGui();
    void Attach(Tarn::Plotweaver::VignetteData::VignetteGraph* playing);

    Engine::World& world_;
    Engine::GuiSystem::HandlerId handler_;
    bool visible_;
    Engine::Ref<Tarn::Plotweaver::VignetteData::VignetteGraph> graph_;
    std::unique_ptr<Tarn::Plotweaver::Runtime::RuntimePlotweaverDataController> controller_;
    std::unique_ptr<Tarn::Plotweaver::Runtime::RuntimePlotweaver> viewer_;
};

/// The graph the first playing story player of the world's scenes plays, or null when none plays.
Tarn::Plotweaver::VignetteData::VignetteGraph* PlayingGraph(const Engine::World& world);

} // namespace Corvale::Tools
