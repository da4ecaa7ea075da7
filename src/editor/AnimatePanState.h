#pragma once
// AnimatePanState: frames a graph-space rectangle over ANIM_DURATION seconds of real time (smoothstep),
// zooming out when it does not fit (and ZOOM_BUFFER further), never in; then returns to the state it
// came from. Mouse input is ignored meanwhile.

#include "editor/GraphEditorState.h"
#include "platform/math/Rect.h"

#include <memory>

namespace Tarn::Plotweaver::Graph::States
{

class AnimatePanState : public GraphEditorState
{
public:
    static constexpr float ANIM_DURATION = 0.3f;
    static constexpr float ZOOM_BUFFER = 0.08f;
    static constexpr float EPSILON = 1e-5f;

    AnimatePanState(GraphEditor& editor_, const Engine::Rect& focus, std::shared_ptr<GraphEditorState> returnState_);

    std::shared_ptr<GraphEditorState> returnState;
    Engine::Vector2 startFocus;
    Engine::Vector2 targetFocus;
    float startZoom;
    float targetZoom;
    float lastTime;
    float totalTime = 0.0f;

    std::string_view ClassName() const override { return "AnimatePanState"; }
    void Update() override;
    void OnNodeMouseDown(int, Engine::Vector2) override {}
    void OnNodeMouseUp(int, Engine::Vector2) override {}
    void OnNodeMouseMove(int, Engine::Vector2) override {}
    void OnDashMouseMove(Engine::Vector2) override {}
    void OnDashMouseUp(Engine::Vector2) override {}
    void OnDashMouseDown(Engine::Vector2) override {}
};

} // namespace Tarn::Plotweaver::Graph::States
