#pragma once
// VignetteNodeSelectedState: the selected state with the story commands: "Skip To Node" and
// "Hardwire" (for a node the graph has collected), "Duplicate Node", "Copy", "Node Help", and "Fix
// Child Count" for a selection with more outputs than its kinds allow (or one empty pass-through
// output).

#include "editor/PopupWindow.h"
#include "editor/SelectedNodeState.h"
#include "story/graph/VignetteNode.h"

#include <memory>

namespace Tarn::Plotweaver::PlotweaverCore
{
class Plotweaver;
}

namespace Tarn::Plotweaver::PlotweaverCore::States
{

class VignetteNodeSelectedState : public Graph::States::SelectedNodeState
{
public:
    explicit VignetteNodeSelectedState(Plotweaver& editor_);

    Plotweaver& plotweaver;
    VignetteData::VignetteNode* primarySelection = nullptr;
    bool validChildren;
    std::unique_ptr<Graph::Drawing::VignetteNodeHelpWindow> nodeHelpWindow;

    std::string_view ClassName() const override { return "VignetteNodeSelectedState"; }
    void OnSelectionChanged() override;
    void Draw() override;
    void CommandDraw() override;
    /// Whether every selected node has as many outputs as its kind allows (a pass-through node with
    /// one empty output counts as broken); with `fix`, cuts the outputs to the allowed number
    /// (through an undo step) and returns false when something changed.
    bool ValidateChildCount(bool fix);
};

} // namespace Tarn::Plotweaver::PlotweaverCore::States
