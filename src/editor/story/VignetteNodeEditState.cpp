#include "editor/story/VignetteNodeEditState.h"

#include "editor/story/Plotweaver.h"
#include "platform/gui/GuiLayout.h"

namespace Tarn::Plotweaver::PlotweaverCore::States
{

using Engine::GuiLayout;
using VignetteData::VignetteNode;

VignetteNodeEditState::VignetteNodeEditState(Plotweaver& editor_) : EditNodeState(editor_), plotweaver(editor_) {}

void VignetteNodeEditState::CommandDraw()
{
    EditNodeState::CommandDraw();
    if (GuiLayout::Button("Hardwire"))
    {
        const std::vector<VignetteNode*> selected = plotweaver.GetAllSelectedVignetteNodes();
        if (!selected.empty())
            plotweaver.HardwirePath(selected.front());
    }
    if (GuiLayout::Button("Stop Editting"))
        plotweaver.EnterSelectedState();
}

} // namespace Tarn::Plotweaver::PlotweaverCore::States
