#include "editor/story/VignetteNodeView.h"

#include "editor/GraphDrawingAssets.h"
#include "editor/NodeSelectionManager.h"
#include "editor/story/Plotweaver.h"
#include "editor/story/ProjectDataController.h"
#include "gui/ImmediateGuiUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"
#include "platform/world/Reflect.h"
#include "story/graph/JumpNode.h"
#include "story/graph/LogNode.h"
#include "story/graph/OutletNode.h"
#include "story/graph/RandomChoiceNode.h"
#include "story/graph/SubgraphNode.h"
#include "story/nodes/ActivateSceneNode.h"
#include "story/nodes/ApplySceneRenderSettingsNode.h"
#include "story/nodes/BranchBoolNode.h"
#include "story/nodes/CanBindNode.h"
#include "story/nodes/ControlDiscreteSwitchNode.h"
#include "story/nodes/PlayMultiSequenceNode.h"
#include "story/nodes/PlaySequenceNode.h"
#include "story/nodes/PlayVignetteNode.h"
#include "story/nodes/SetActiveNode.h"
#include "story/nodes/StopSequenceNode.h"
#include "story/nodes/WaitForContinuousSwitchNode.h"
#include "story/nodes/WaitForDiscreteSwitchNode.h"
#include "story/nodes/WaitForSceneLoadNode.h"
#include "story/nodes/WaitForSequencePlayerNode.h"
#include "story/nodes/WaitForTweenNode.h"

#include <algorithm>

namespace Tarn::Plotweaver::NodeViews
{

using Core::ImmediateGui::ImmediateGuiUtils;
using Engine::Gui;
using Graph::Drawing::GraphDrawingAssets;
using Graph::NodeViews::NodeViewAttribute;
using Graph::NodeViews::NodeViewOutputState;
using VignetteData::OutputRule;

namespace
{
constexpr Engine::Color32 SummaryGrey{124, 124, 124, 255};

template <class N> const N& TargetAs(const Graph::NodeViews::NodeView& view)
{
    const auto* node = dynamic_cast<const N*>(view.Target.GetIfPresent());
    if (node == nullptr)
        throw Engine::InvalidCastException();
    return *node;
}

// A rectangle of height h and width aspect * h, centred on the title horizontally and on the body
// vertically.
Engine::Rect CentredIcon(const Graph::NodeViews::NodeView& view, float h, float aspect)
{
    const float w = h * aspect;
    return {view.titleRect.center().x - w / 2.0f, view.titleRect.yMax() + view.bodyRect.height / 2.0f - h / 2.0f, w, h};
}
} // namespace

TARN_DEFINE_TYPE(VignetteNodeView) {}
TARN_DEFINE_TYPE(JumpNodeView)
{
    type.Attribute(NodeViewAttribute(Nodes::JumpNode::StaticType()));
}
TARN_DEFINE_TYPE(SubgraphView)
{
    type.Attribute(NodeViewAttribute(Nodes::SubgraphNode::StaticType()));
}
TARN_DEFINE_TYPE(RandomChoiceNodeView)
{
    type.Attribute(NodeViewAttribute(Nodes::RandomChoiceNode::StaticType()));
}
TARN_DEFINE_TYPE(OutletNodeView)
{
    type.Attribute(NodeViewAttribute(Nodes::OutletNode::StaticType()));
}
TARN_DEFINE_TYPE(SummaryNodeView) {}
TARN_DEFINE_TYPE(MissingNodeView)
{
    type.Attribute(NodeViewAttribute(PlotweaverCore::MissingNode::StaticType()));
}
TARN_DEFINE_TYPE(LogNodeView)
{
    type.Attribute(NodeViewAttribute(Nodes::LogNode::StaticType()));
}
TARN_DEFINE_TYPE(BranchBoolNodeView)
{
    type.Attribute(NodeViewAttribute(Corvale::Vignette::Data::BranchBoolNode::StaticType()));
}
TARN_DEFINE_TYPE(CanBindNodeView)
{
    type.Attribute(NodeViewAttribute(Corvale::Vignette::Data::CanBindNode::StaticType()));
}

// --- The default story view ----------------------------------------------------------------------

VignetteData::VignetteNode* VignetteNodeView::Node() const
{
    return dynamic_cast<VignetteData::VignetteNode*>(Target.GetIfPresent());
}

void VignetteNodeView::Draw(const Engine::Rect& rect)
{
    NodeView::Draw(rect);
    const VignetteData::VignetteNode* node = Node();
    ImmediateGuiUtils::DrawBox(idRect, Engine::GuiContent(node != nullptr ? std::to_string(node->NodeID) : ""),
                               Engine::Color(1.0f, 1.0f, 1.0f, 1.0f), Engine::Color(0.0f, 0.0f, 0.0f, 0.0f),
                               ImmediateGuiUtils::TextStyle());
}

void VignetteNodeView::DrawOutputs(const std::vector<int>& children)
{
    const VignetteData::VignetteNode* node = Node();
    if (node != nullptr && node->GetOutputRule().Rule() == OutputRule::RuleType::Variable)
        DrawVariableOutputs(children);
    else
        DrawFixedOutputs(children);
}

void VignetteNodeView::LayOutPins(int count)
{
    Outputs.resize(static_cast<std::size_t>(std::max(0, count)));
    const float w = outputRect.width;
    float top = outputRect.center().y - w * static_cast<float>(count) / 2.0f;
    if (count > 1)
        top += w / 2.0f;
    for (int k = 0; k < count; ++k)
        Outputs[static_cast<std::size_t>(k)].Position =
            Engine::Rect(outputRect.x, top + static_cast<float>(k) * w, w, w);
}

void VignetteNodeView::DrawPinIcon(int k, Engine::Texture2D* icon)
{
    const Engine::Rect& pin = Outputs[static_cast<std::size_t>(k)].Position;
    const float side = pin.width * 0.85f;
    Gui::DrawTexture(Engine::Rect(pin.xMax() - side, pin.y, side, side), icon);
}

void VignetteNodeView::DrawFixedOutputs(const std::vector<int>& children)
{
    const VignetteData::VignetteNode* node = Node();
    const OutputRule rule = node != nullptr ? node->GetOutputRule() : OutputRule::Passthrough();
    const bool passthrough = rule.Rule() == OutputRule::RuleType::Passthrough;
    const int count = passthrough ? 1 : std::max(0, rule.Value());
    LayOutPins(count);
    for (int k = 0; k < count; ++k)
    {
        Graph::NodeViews::NodeViewOutput& output = Outputs[static_cast<std::size_t>(k)];
        output.State = NodeViewOutputState::Set;
        Engine::Texture2D* icon = GraphDrawingAssets::GrayDotTexture();
        if (k >= static_cast<int>(children.size()) || children[static_cast<std::size_t>(k)] == -1)
        {
            output.State = NodeViewOutputState::Empty;
            // An unconnected output of a pass-through node is optional: it is not flagged.
            icon = passthrough ? GraphDrawingAssets::GrayDotTexture() : GraphDrawingAssets::MagentaDotTexture();
        }
        DrawPinIcon(k, icon);
    }
}

void VignetteNodeView::DrawVariableOutputs(const std::vector<int>& children)
{
    const VignetteData::VignetteNode* node = Node();
    const int existing = node != nullptr ? static_cast<int>(node->Children.size()) : 0;
    LayOutPins(existing + 1);
    for (int k = 0; k < existing; ++k)
    {
        Outputs[static_cast<std::size_t>(k)].State = NodeViewOutputState::Set;
        const bool connected = k < static_cast<int>(children.size()) && children[static_cast<std::size_t>(k)] != -1;
        DrawPinIcon(k, connected ? GraphDrawingAssets::GrayDotTexture() : GraphDrawingAssets::MagentaDotTexture());
    }
    Outputs[static_cast<std::size_t>(existing)].State = NodeViewOutputState::Add;
    DrawPinIcon(existing, GraphDrawingAssets::GrayPlusDotTexture());
}

// --- Jump ----------------------------------------------------------------------------------------

Engine::Color JumpNodeView::DefaultColor() const
{
    return Engine::Color(Engine::Color32(242, 163, 44, 255));
}

void JumpNodeView::StoreRects(const Engine::Rect& rect)
{
    VignetteNodeView::StoreRects(rect);
    toggleRect = titleRect;
    toggleRect.y = rect.height - titleRect.height;
    toggleRect.x = idRect.xMax() + 2.0f;
    toggleRect.width = titleRect.width - toggleRect.x;
}

void JumpNodeView::DrawFixedOutputs(const std::vector<int>& children)
{
    LayOutPins(1);
    Graph::NodeViews::NodeViewOutput& output = Outputs[0];
    output.State = showConnection ? NodeViewOutputState::Set : NodeViewOutputState::Hidden;
    const bool unconnected = children.size() != 1 || children[0] == -1;
    if (unconnected)
        output.State = NodeViewOutputState::Empty;
    DrawPinIcon(0, unconnected ? GraphDrawingAssets::MagentaDotTexture() : GraphDrawingAssets::GrayDotTexture());
}

void JumpNodeView::Draw(const Engine::Rect& rect)
{
    VignetteNodeView::Draw(rect);
    showConnection = Gui::Toggle(toggleRect, showConnection, Engine::GuiContent("Show Connection"));
    const VignetteData::VignetteNode* node = Node();
    auto* editor = dynamic_cast<PlotweaverCore::Plotweaver*>(graphEditor);
    if (node == nullptr || node->Children.empty() || !node->Children[0].GetIfPresent() || editor == nullptr)
        return;
    const VignetteData::VignetteNode* target = node->Children[0].GetIfPresent();
    const int idx = editor->GetIndex(target);
    const Graph::NodeViewState* view = editor->GetViewState(idx);
    if (idx < 0 || view == nullptr || !view->nodeView)
        return;
    const Engine::Matrix4x4 saved = Gui::GetMatrix();
    Engine::GuiUtility::ScaleAroundPivot({0.7f, 0.7f}, rect.center());
    if (auto* jump = dynamic_cast<VignetteNodeView*>(view->nodeView.get());
        jump != nullptr && dynamic_cast<const Nodes::JumpNode*>(target))
        jump->VignetteNodeView::Draw(rect);
    else
        view->nodeView->Draw(rect);
    Engine::GuiEvent& event = Gui::CurrentEvent();
    if (rect.Contains(event.mousePosition))
    {
        if (event.type == Engine::EventType::MouseDown)
            clickMonitor.Down(event.mousePosition);
        else if (event.type == Engine::EventType::MouseUp && clickMonitor.Up(event.mousePosition) == 2)
        {
            editor->SelectionManager->Clear();
            editor->SelectionManager->AddToSelection(idx);
            editor->AnimatedFocusOnSelection();
            event.Use();
        }
    }
    Gui::SetMatrix(saved);
}

// --- Subgraph, random choice, outlet -------------------------------------------------------------

Engine::Color SubgraphView::DefaultColor() const
{
    const auto* node = dynamic_cast<const Nodes::SubgraphNode*>(Target.GetIfPresent());
    return Engine::Color(node != nullptr && node->IsRunning() ? Engine::Color32(46, 204, 113, 255)
                                                              : Engine::Color32(211, 84, 0, 255));
}

void SubgraphView::DrawTitle()
{
    const auto* node = dynamic_cast<const Nodes::SubgraphNode*>(Target.GetIfPresent());
    const VignetteData::VignetteGraph* nested = node != nullptr ? node->Graph.GetIfPresent() : nullptr;
    Gui::Label(titleRect, Engine::GuiContent(nested != nullptr ? nested->Name() : "Empty Subgraph"),
               ImmediateGuiUtils::CenteredBlackTextStyle());
}

void SubgraphView::Draw(const Engine::Rect& rect)
{
    VignetteNodeView::Draw(rect);
    const float h = std::min(0.6f * bodyRect.height, 64.0f);
    const Engine::Color tint = Gui::GetColor();
    Gui::SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 0.45f));
    Gui::DrawTexture(CentredIcon(*this, h, 1.81f), GraphDrawingAssets::SubgraphIcon());
    Gui::SetColor(tint);
}

std::string SubgraphView::GetConnectionLabel(int c) const
{
    const auto* node = dynamic_cast<const Nodes::SubgraphNode*>(Target.GetIfPresent());
    if (node == nullptr || c < 0 || c >= static_cast<int>(node->Outlets().size()))
        return {};
    const Nodes::OutletNode* outlet = node->Outlets()[static_cast<std::size_t>(c)].GetIfPresent();
    return outlet != nullptr ? outlet->OutletName : std::string();
}

void RandomChoiceNodeView::Draw(const Engine::Rect& rect)
{
    VignetteNodeView::Draw(rect);
    // The die: a white face with five pips, drawn rather than shipped as an image.
    const float side = std::min(0.75f * bodyRect.height, 64.0f);
    const Engine::Rect face = CentredIcon(*this, side, 1.0f);
    const Engine::Color grey(Engine::Color32(124, 124, 124, 255));
    ImmediateGuiUtils::DrawBox(face, Engine::GuiContent(), Engine::Color(1.0f, 1.0f, 1.0f, 1.0f), grey);
    const float pip = side / 7.0f;
    for (const Engine::Vector2 at :
         {Engine::Vector2(0.25f, 0.25f), Engine::Vector2(0.75f, 0.25f), Engine::Vector2(0.5f, 0.5f),
          Engine::Vector2(0.25f, 0.75f), Engine::Vector2(0.75f, 0.75f)})
        ImmediateGuiUtils::DrawBox(
            Engine::Rect(face.x + face.width * at.x - pip / 2.0f, face.y + face.height * at.y - pip / 2.0f, pip, pip),
            Engine::GuiContent(), grey, grey);
}

Engine::Color OutletNodeView::DefaultColor() const
{
    return Engine::Color(Engine::Color32(231, 76, 60, 255));
}

void OutletNodeView::Draw(const Engine::Rect& rect)
{
    VignetteNodeView::Draw(rect);
    const auto& outlet = TargetAs<Nodes::OutletNode>(*this);
    const std::string row = outlet.OutletName + ": " + std::to_string(outlet.Order);
    DrawRows({row});
}

void MissingNodeView::Draw(const Engine::Rect& rect)
{
    VignetteNodeView::Draw(rect);
    const auto& missing = TargetAs<PlotweaverCore::MissingNode>(*this);
    throw Engine::InvalidOperationException("Unknown node type " + missing.StoredType + ": kept as stored");
}

// --- Summary labels ------------------------------------------------------------------------------

Engine::Color SummaryNodeView::DefaultColor() const
{
    return Engine::Color(SummaryGrey);
}

void SummaryNodeView::Draw(const Engine::Rect& rect)
{
    VignetteNodeView::Draw(rect);
    const std::string text = Summary();
    Gui::Label(Engine::Rect(bodyRect.x + 2.0f, bodyRect.y + 2.0f, bodyRect.width - 4.0f,
                            std::max(0.0f, bodyRect.height - idRect.height - 6.0f)),
               Engine::GuiContent(text), ImmediateGuiUtils::LeftAlignedWrappedLabel());
}

std::string LogNodeView::Summary() const
{
    return TargetAs<Nodes::LogNode>(*this).Message;
}

std::string BranchBoolNodeView::GetConnectionLabel(int c) const
{
    return c == 0 ? "False" : c == 1 ? "True" : "ERROR";
}

Engine::Color CanBindNodeView::DefaultColor() const
{
    return Engine::Color(SummaryGrey);
}

void CanBindNodeView::Draw(const Engine::Rect& rect)
{
    VignetteNodeView::Draw(rect);
    Gui::Label(Engine::Rect(bodyRect.x + 2.0f, bodyRect.y + 2.0f, bodyRect.width - 4.0f, bodyRect.height / 2.0f),
               Engine::GuiContent(TargetAs<Corvale::Vignette::Data::CanBindNode>(*this).ToViewString()),
               ImmediateGuiUtils::LeftAlignedWrappedLabel());
}

#define CORVALE_DEFINE_SUMMARY_VIEW(ViewName, NodeKind, text)                                                          \
    TARN_DEFINE_TYPE(ViewName)                                                                                         \
    {                                                                                                                  \
        type.Attribute(NodeViewAttribute(Corvale::Vignette::Data::NodeKind::StaticType()));                            \
    }                                                                                                                  \
    std::string ViewName::Summary() const                                                                              \
    {                                                                                                                  \
        const auto& node = TargetAs<Corvale::Vignette::Data::NodeKind>(*this);                                         \
        return text;                                                                                                   \
    }
CORVALE_DEFINE_SUMMARY_VIEW(ActivateSceneNodeView, ActivateSceneNode, node.ToViewString())
CORVALE_DEFINE_SUMMARY_VIEW(ApplySceneRenderSettingsNodeView, ApplySceneRenderSettingsNode, node.ToViewString())
CORVALE_DEFINE_SUMMARY_VIEW(ControlDiscreteSwitchNodeView, ControlDiscreteSwitchNode, node.ToViewString())
CORVALE_DEFINE_SUMMARY_VIEW(PlayMultiSequenceNodeView, PlayMultiSequenceNode, node.ToViewString())
CORVALE_DEFINE_SUMMARY_VIEW(PlaySequenceNodeView, PlaySequenceNode, node.ToViewString())
CORVALE_DEFINE_SUMMARY_VIEW(PlayVignetteNodeView, PlayVignetteNode, node.ToViewString())
CORVALE_DEFINE_SUMMARY_VIEW(SetActiveNodeView, SetActiveNode, node.ToViewString())
CORVALE_DEFINE_SUMMARY_VIEW(StopSequenceNodeView, StopSequenceNode, node.ToViewString())
CORVALE_DEFINE_SUMMARY_VIEW(WaitForDiscreteSwitchNodeView, WaitForDiscreteSwitchNode, node.ToViewString())
CORVALE_DEFINE_SUMMARY_VIEW(WaitForSceneLoadNodeView, WaitForSceneLoadNode, node.ToViewString())
CORVALE_DEFINE_SUMMARY_VIEW(WaitForContinuousSwitchNodeView, WaitForContinuousSwitchNode, node.GetBinder().ToString())
CORVALE_DEFINE_SUMMARY_VIEW(WaitForSequencePlayerNodeView, WaitForSequencePlayerNode, node.GetBinder().ToString())
CORVALE_DEFINE_SUMMARY_VIEW(WaitForTweenNodeView, WaitForTweenNode, node.GetBinder().ToString())
#undef CORVALE_DEFINE_SUMMARY_VIEW

void RegisterStoryNodeViews()
{
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<VignetteNodeView>();
    registry.Register<JumpNodeView>();
    registry.Register<SubgraphView>();
    registry.Register<RandomChoiceNodeView>();
    registry.Register<OutletNodeView>();
    registry.Register<SummaryNodeView>();
    registry.Register<MissingNodeView>();
    registry.Register<LogNodeView>();
    registry.Register<BranchBoolNodeView>();
    registry.Register<CanBindNodeView>();
    registry.Register<ActivateSceneNodeView>();
    registry.Register<ApplySceneRenderSettingsNodeView>();
    registry.Register<ControlDiscreteSwitchNodeView>();
    registry.Register<PlayMultiSequenceNodeView>();
    registry.Register<PlaySequenceNodeView>();
    registry.Register<PlayVignetteNodeView>();
    registry.Register<SetActiveNodeView>();
    registry.Register<StopSequenceNodeView>();
    registry.Register<WaitForDiscreteSwitchNodeView>();
    registry.Register<WaitForSceneLoadNodeView>();
    registry.Register<WaitForContinuousSwitchNodeView>();
    registry.Register<WaitForSequencePlayerNodeView>();
    registry.Register<WaitForTweenNodeView>();
}

} // namespace Tarn::Plotweaver::NodeViews
