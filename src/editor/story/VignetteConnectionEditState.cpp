/*
 * Draws the generic commands for a picked connection, then a button that toggles hardwiring on the
 * same node and output.
 */
#include "editor/story/VignetteConnectionEditState.h"

#include "editor/story/Plotweaver.h"
#include "platform/gui/GuiLayout.h"

namespace Tarn::Plotweaver::PlotweaverCore::States
{

using Engine::GuiLayout;

VignetteConnectionEditState::VignetteConnectionEditState(Plotweaver& editor_, int node, int outputIndex_)
    : ConnectionEditState(editor_, node, outputIndex_), plotweaver(editor_)
{
}

void VignetteConnectionEditState::CommandDraw()
{
    // The base may end this state: the editor outlives it.
    const auto keep = editor.state;
    ConnectionEditState::CommandDraw();
    // Drawn only while this state is still current, as the base commands may have switched to
    // another.
    if (editor.state.get() == this && GuiLayout::Button("Toggle Hardwire"))
        plotweaver.ToggleHardwire(Node, OutputIndex);
}

} // namespace Tarn::Plotweaver::PlotweaverCore::States
