#include "editor/story/VignetteNodeSelectedState.h"

#include "editor/story/Plotweaver.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"

#include <algorithm>
#include <cstdint>

namespace Tarn::Plotweaver::PlotweaverCore::States
{

using Engine::Gui;
using Engine::GuiLayout;
using VignetteData::OutputRule;
using VignetteData::VignetteNode;

VignetteNodeSelectedState::VignetteNodeSelectedState(Plotweaver& editor_)
    : SelectedNodeState(editor_), plotweaver(editor_), validChildren(ValidateChildCount(false))
{
    supportedCommands.insert(supportedCommands.end(), {"Duplicate", "Copy"});
}

void VignetteNodeSelectedState::OnSelectionChanged()
{
    SelectedNodeState::OnSelectionChanged();
    validChildren = ValidateChildCount(false);
    const std::vector<VignetteNode*> selected = plotweaver.GetAllSelectedVignetteNodes();
    primarySelection = selected.empty() ? nullptr : selected.front();
}

void VignetteNodeSelectedState::Draw()
{
    SelectedNodeState::Draw();
    if (nodeHelpWindow && nodeHelpWindow->Draw())
        nodeHelpWindow.reset();
}

void VignetteNodeSelectedState::CommandDraw()
{
    Plotweaver& editor_ = plotweaver;
    const auto keep = editor_.state;
    SelectedNodeState::CommandDraw();
    if (editor_.state.get() != this)
        return;
    VignetteNode* primary = primarySelection;
    const bool collected = primary != nullptr && editor_.head.GetIndex(primary) >= 0;
    const bool enabled = Gui::Enabled();
    Gui::SetEnabled(enabled && collected);
    if (GuiLayout::Button("Skip To Node"))
        editor_.EndOfFrameActions.push_back([&editor_, primary] { editor_.SkipToNode(primary); });
    if (GuiLayout::Button("Hardwire"))
        editor_.HardwirePath(primary);
    Gui::SetEnabled(enabled);
    if (GuiLayout::Button("Duplicate Node") || MatchExecuteCommand("Duplicate"))
        editor_.DuplicateNodes();
    if (GuiLayout::Button("Copy") || MatchExecuteCommand("Copy"))
        editor_.Copy();
    if (GuiLayout::Button("Node Help") && primary != nullptr)
    {
        const Engine::Rect commands = editor_.GetCommandRect();
        const Engine::Vector2 mouse = Gui::CurrentEvent().mousePosition;
        nodeHelpWindow = std::make_unique<Graph::Drawing::VignetteNodeHelpWindow>(
            editor_.GetNameForType(primary->GetType()), primary->GetType(),
            Engine::Vector2(commands.x + mouse.x - 300.0f, commands.y + mouse.y));
    }
    if (!validChildren)
    {
        const Engine::Color tint = Gui::GetColor();
        Gui::SetColor(Engine::Color(editor_.visuals->ErrorColor));
        if (GuiLayout::Button("Fix Child Count"))
        {
            ValidateChildCount(true);
            validChildren = ValidateChildCount(false);
            editor_.OnGraphStructureChange();
        }
        Gui::SetColor(tint);
    }
}

bool VignetteNodeSelectedState::ValidateChildCount(bool fix)
{
    bool valid = true;
    bool undoRecorded = false;
    for (VignetteNode* node : plotweaver.GetAllSelectedVignetteNodes())
    {
        const OutputRule rule = node->GetOutputRule();
        std::size_t limit = SIZE_MAX;
        bool broken = false;
        switch (rule.Rule())
        {
        case OutputRule::RuleType::Passthrough:
            limit = 1;
            broken = node->Children.size() == 1 && !node->Children[0].GetIfPresent();
            break;
        case OutputRule::RuleType::Static:
            limit = static_cast<std::size_t>(std::max(0, rule.Value()));
            break;
        case OutputRule::RuleType::Variable:
            break;
        }
        broken = broken || node->Children.size() > limit;
        if (!broken)
            continue;
        valid = false;
        if (!fix)
            continue;
        if (!undoRecorded)
        {
            std::vector<Engine::Object*> touched;
            for (VignetteNode* selected : plotweaver.GetAllSelectedVignetteNodes())
                touched.push_back(selected);
            plotweaver.dataController.RegisterUndo(touched, "Fix Child Count");
            undoRecorded = true;
        }
        if (rule.Rule() == OutputRule::RuleType::Passthrough && node->Children.size() == 1)
            node->Children.clear();
        else
            node->Children.resize(limit);
    }
    // The repair is data like any other edit: it is saved through the controller.
    if (undoRecorded)
        plotweaver.dataController.SaveData();
    return valid;
}

} // namespace Tarn::Plotweaver::PlotweaverCore::States
