/*
 * Moves the view from its current centre and zoom to a given rectangle, one step per Update. The
 * constructor fixes both end points of the motion; Update blends between them by elapsed time,
 * then sets the exact target and hands the editor to the next state.
 */
#include "editor/AnimatePanState.h"

#include "editor/GraphEditor.h"
#include "platform/world/World.h"

#include <algorithm>
#include <cmath>

namespace Tarn::Plotweaver::Graph::States
{

AnimatePanState::AnimatePanState(GraphEditor& editor_, const Engine::Rect& focus,
                                 std::shared_ptr<GraphEditorState> returnState_)
    : GraphEditorState(editor_), returnState(std::move(returnState_)), startZoom(editor_.Zoom()),
      targetZoom(editor_.Zoom()), lastTime(Engine::Time::RealtimeSinceStartup())
{
    const Engine::Rect visible = editor.GetDisplayedRect(false);
    const float width = editor.Container.width - GraphEditor::COMMAND_WIDTH;
    startFocus = editor.ScreenToGraphPoint({width * 0.5f, editor.Container.height * 0.5f});
    // Each axis that does not fit lowers the zoom, so the tighter one wins. From zoom 1, a width
    // of 800 and a focus 1000 wide give 0.8, then 0.736 after the buffer.
    if (visible.width < focus.width)
        targetZoom = std::min(targetZoom, width / focus.width);
    if (visible.height < focus.height)
        targetZoom = std::min(targetZoom, editor.Container.height / focus.height);
    if (std::abs(targetZoom - startZoom) > EPSILON)
        targetZoom *= 1.0f - ZOOM_BUFFER;
    targetFocus = focus.center();
}

void AnimatePanState::Update()
{
    const float x = std::clamp(totalTime / ANIM_DURATION, 0.0f, 1.0f);
    const float t = 3.0f * x * x - 2.0f * x * x * x;
    editor.FocusOnPoint(startFocus + (targetFocus - startFocus) * t, false);
    editor.SetZoom(startZoom - t * (startZoom - targetZoom));
    const float now = Engine::Time::RealtimeSinceStartup();
    // Time is added after the view is set, so the first update shows the start pose.
    totalTime += now - lastTime;
    lastTime = now;
    if (totalTime < ANIM_DURATION)
        return;
    editor.SetZoom(targetZoom);
    editor.FocusOnPoint(targetFocus, false);
    if (returnState)
        editor.EnterState(returnState);
    else
        editor.EnterIdleState();
}

} // namespace Tarn::Plotweaver::Graph::States
