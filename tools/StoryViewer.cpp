/*
 * Draws a runtime viewer over the whole screen and keeps it on the graph being played. The
 * constructor registers OnGui with the world's GUI system; OnGui builds, keeps or drops the viewer
 * during layout events and draws it in the same call. Update steps that viewer outside the GUI
 * passes. The world is held by reference and must outlive this object.
 */
#include "StoryViewer.h"

#include "app/ScriptPlayer.h"
#include "editor/story/RuntimePlotweaver.h"
#include "editor/story/StoryEditorTypes.h"
#include "platform/gui/Gui.h"
#include "platform/world/Headset.h"
#include "platform/world/Scene.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

namespace Corvale::Tools
{

using Tarn::Plotweaver::Runtime::RuntimePlotweaver;
using Tarn::Plotweaver::Runtime::RuntimePlotweaverDataController;
using Tarn::Plotweaver::VignetteData::VignetteGraph;

VignetteGraph* PlayingGraph(const Engine::World& world)
{
    // Walked in place every frame, so a steady frame allocates nothing.
    VignetteGraph* playing = nullptr;
    const auto visitObject = [&playing](const Engine::SceneObject& object)
    {
        // The walk has no early stop: once `playing` is set, the null test skips later players. A
        // player whose graph is null leaves it unset, so the search goes on.
        for (const auto& component : object.Components())
            if (const auto* player = dynamic_cast<const Tarn::Corvale::Vignette::ScriptPlayer*>(component.get());
                player != nullptr && playing == nullptr && !player->IsDestroyed())
                playing = player->GetGraph();
    };
    for (const auto& scene : world.Scenes())
        scene->VisitRootObjects([&](const Engine::SceneObject& root) { root.VisitDepthFirst(true, visitObject); });
    return playing;
}

StoryViewer::StoryViewer(Engine::World& world, bool visible)
    : world_(world), handler_(Engine::GuiSystem::Of(world).AddHandler(nullptr, [this] { OnGui(); })), visible_(visible)
{
    // The node views the viewer draws.
    Tarn::Plotweaver::PlotweaverCore::RegisterStoryEditorTypes();
}

StoryViewer::~StoryViewer()
{
    // The handler captures `this`, so it has to go before the members it uses.
    Engine::GuiSystem::Of(world_).RemoveHandler(handler_);
}

void StoryViewer::Attach(VignetteGraph* playing)
{
    // The old viewer was built on the old controller, so it is destroyed before that controller is
    // replaced.
    viewer_.reset();
    controller_ = std::make_unique<RuntimePlotweaverDataController>();
    viewer_ = std::make_unique<RuntimePlotweaver>(*playing, *controller_);
    viewer_->CloseCallback = [this] { visible_ = false; };
    graph_ = playing;
}

void StoryViewer::OnGui()
{
    if (!visible_)
        return;
    // A new viewer starts with a layout pass: the frame's passes all see the same one.
    if (Engine::Gui::CurrentEvent().type == Engine::EventType::Layout)
    {
        VignetteGraph* playing = PlayingGraph(world_);
        // With nothing playing, the first test fails and the viewer stays until its graph is gone.
        if (playing != nullptr && playing != graph_.GetIfPresent())
            Attach(playing);
        else if (viewer_ && !graph_.IsPresent())
            viewer_.reset();
    }
    if (viewer_)
        viewer_->Draw(Engine::Rect(0.0f, 0.0f, static_cast<float>(Engine::Screen::Width()),
                                   static_cast<float>(Engine::Screen::Height())));
}

void StoryViewer::Update()
{
    if (visible_ && viewer_)
        viewer_->Update();
}

} // namespace Corvale::Tools
