#pragma once
// The views that draw story nodes in the story editor:
//   VignetteNodeView      the default: no fill, the NodeID box, one pin per output (a Variable node
//                         also shows an add pin; an unconnected required output is magenta);
//   JumpNodeView          a 70 % preview of the jump's target (double click selects it) and a
//                         "Show Connection" toggle;
//   SubgraphView          the nested graph's name and icon; outputs labelled by the outlets' names;
//   RandomChoiceNodeView, LogNodeView, OutletNodeView, BranchBoolNodeView;
//   summary views         story node kinds whose view shows their summary text or binder.

#include "editor/NodeView.h"
#include "gui/ClickMonitor.h"
#include "story/graph/VignetteNode.h"

namespace Engine
{
class Texture2D;
}

namespace Tarn::Plotweaver::NodeViews
{

class VignetteNodeView : public Graph::NodeViews::NodeView
{
    TARN_OBJECT(VignetteNodeView, Graph::NodeViews::NodeView, "Tarn.Plotweaver.NodeViews.VignetteNodeView")

public:
    /// The target as a story node; null when it is not one.
    VignetteData::VignetteNode* Node() const;

    void Draw(const Engine::Rect& rect) override;
    void DrawOutputs(const std::vector<int>& children) override;
    virtual void DrawVariableOutputs(const std::vector<int>& children);
    virtual void DrawFixedOutputs(const std::vector<int>& children);

protected:
    /// Lays out `count` pins in the output strip: Outputs[k].Position for each.
    void LayOutPins(int count);
    void DrawPinIcon(int k, Engine::Texture2D* icon);
};

class JumpNodeView : public VignetteNodeView
{
    TARN_OBJECT(JumpNodeView, VignetteNodeView, "Tarn.Plotweaver.NodeViews.JumpNodeView")

public:
    bool showConnection = false;
    Engine::Rect toggleRect;
    Core::ImmediateGui::ClickMonitor clickMonitor{0.2f, 0.2f};

    Engine::Color DefaultColor() const override;
    void StoreRects(const Engine::Rect& rect) override;
    void Draw(const Engine::Rect& rect) override;
    void DrawFixedOutputs(const std::vector<int>& children) override;
};

class SubgraphView : public VignetteNodeView
{
    TARN_OBJECT(SubgraphView, VignetteNodeView, "Tarn.Plotweaver.Nodes.SubgraphView")

public:
    Engine::Color DefaultColor() const override;
    void DrawTitle() override;
    void Draw(const Engine::Rect& rect) override;
    std::string GetConnectionLabel(int c) const override;
};

class RandomChoiceNodeView : public VignetteNodeView
{
    TARN_OBJECT(RandomChoiceNodeView, VignetteNodeView, "Tarn.Plotweaver.Nodes.RandomChoiceNodeView")

public:
    Engine::Color DefaultColor() const override { return {1.0f, 0.898f, 0.6f, 1.0f}; }
    void Draw(const Engine::Rect& rect) override;
};

class OutletNodeView : public VignetteNodeView
{
    TARN_OBJECT(OutletNodeView, VignetteNodeView, "Scripts.StateMachines.NodeViews.OutletNodeView")

public:
    Engine::Color DefaultColor() const override;
    void Draw(const Engine::Rect& rect) override;
};

/// A grey node with one wrapped label under its title: Summary(). A target of another kind than
/// the view expects fails after the base drawing (the editor shows it as broken).
class SummaryNodeView : public VignetteNodeView
{
    TARN_OBJECT(SummaryNodeView, VignetteNodeView, "Tarn.Corvale.Vignette.Data.View.SummaryNodeView")

public:
    Engine::Color DefaultColor() const override;
    void Draw(const Engine::Rect& rect) override;

protected:
    virtual std::string Summary() const { return {}; }
};

class LogNodeView : public SummaryNodeView
{
    TARN_OBJECT(LogNodeView, SummaryNodeView, "Tarn.Plotweaver.Nodes.LogNodeView")

protected:
    std::string Summary() const override;
};

class BranchBoolNodeView : public VignetteNodeView
{
    TARN_OBJECT(BranchBoolNodeView, VignetteNodeView, "Tarn.Corvale.Vignette.Data.View.BranchBoolNodeView")

public:
    std::string GetConnectionLabel(int c) const override;
};

class CanBindNodeView : public BranchBoolNodeView
{
    TARN_OBJECT(CanBindNodeView, BranchBoolNodeView, "Tarn.Corvale.Vignette.Data.View.CanBindNodeView")

public:
    Engine::Color DefaultColor() const override;
    void Draw(const Engine::Rect& rect) override;
};

/// A node of a kind this program does not know (a read-only editor shows it): drawn as broken.
class MissingNodeView : public VignetteNodeView
{
    TARN_OBJECT(MissingNodeView, VignetteNodeView, "Tarn.Plotweaver.NodeViews.MissingNodeView")

public:
    void Draw(const Engine::Rect& rect) override;
};

// Story node kinds shown with their summary text (ToViewString) or their binder.
#define CORVALE_SUMMARY_VIEW(ViewName)                                                                                 \
    class ViewName : public SummaryNodeView                                                                            \
    {                                                                                                                  \
        TARN_OBJECT(ViewName, SummaryNodeView, "Tarn.Corvale.Vignette.Data.View." #ViewName)                           \
                                                                                                                       \
    protected:                                                                                                         \
        std::string Summary() const override;                                                                          \
    };
CORVALE_SUMMARY_VIEW(ActivateSceneNodeView)
CORVALE_SUMMARY_VIEW(ApplySceneRenderSettingsNodeView)
CORVALE_SUMMARY_VIEW(ControlDiscreteSwitchNodeView)
CORVALE_SUMMARY_VIEW(PlayMultiSequenceNodeView)
CORVALE_SUMMARY_VIEW(PlaySequenceNodeView)
CORVALE_SUMMARY_VIEW(PlayVignetteNodeView)
CORVALE_SUMMARY_VIEW(SetActiveNodeView)
CORVALE_SUMMARY_VIEW(StopSequenceNodeView)
CORVALE_SUMMARY_VIEW(WaitForDiscreteSwitchNodeView)
CORVALE_SUMMARY_VIEW(WaitForSceneLoadNodeView)
CORVALE_SUMMARY_VIEW(WaitForContinuousSwitchNodeView)
CORVALE_SUMMARY_VIEW(WaitForSequencePlayerNodeView)
CORVALE_SUMMARY_VIEW(WaitForTweenNodeView)
#undef CORVALE_SUMMARY_VIEW

/// Registers every story node view.
void RegisterStoryNodeViews();

} // namespace Tarn::Plotweaver::NodeViews
