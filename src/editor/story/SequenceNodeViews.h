#pragma once
// The views of sequence-graph nodes: TrackNodeView, and ClipNodeView (the start, duration and end
// of a clip, "Prev + " before the times of a clip placed after the previous one) with the clip views
// that add their own summary under it. SequenceEditor is the story editor for sequence graphs: its
// node menu offers only the kinds declared for sequence graphs.

#include "editor/story/Plotweaver.h"
#include "editor/story/VignetteNodeView.h"

namespace Tarn::Corvale::Sequencer
{

class SequenceEditor : public Plotweaver::PlotweaverCore::Plotweaver
{
public:
    using Plotweaver::Plotweaver;
    bool InheritNodes() const override { return false; }
};

} // namespace Tarn::Corvale::Sequencer

namespace Tarn::Plotweaver::NodeViews
{

class TrackNodeView : public SummaryNodeView
{
    TARN_OBJECT(TrackNodeView, SummaryNodeView, "Tarn.Corvale.Sequencer.Data.View.TrackNodeView")

protected:
    std::string Summary() const override;
};

/// The clip label: "Start: {0}{1}\nDuration: {2}\nEnd: {3}{4}", then ClipSummary() on the next line.
class ClipNodeView : public SummaryNodeView
{
    TARN_OBJECT(ClipNodeView, SummaryNodeView, "Tarn.Corvale.Sequencer.Data.View.ClipNodeView")

protected:
    std::string Summary() const override;
    virtual std::string ClipSummary() const { return {}; }
};

#define CORVALE_CLIP_VIEW(ViewName)                                                                                    \
    class ViewName : public ClipNodeView                                                                               \
    {                                                                                                                  \
        TARN_OBJECT(ViewName, ClipNodeView, "Tarn.Corvale.Sequencer.Data.View." #ViewName)                             \
                                                                                                                       \
    protected:                                                                                                         \
        std::string ClipSummary() const override;                                                                      \
    };
CORVALE_CLIP_VIEW(WaitNodeView)
CORVALE_CLIP_VIEW(TweenNodeView)
CORVALE_CLIP_VIEW(ScreenFadeNodeView)
CORVALE_CLIP_VIEW(InstantBindNodeView)
CORVALE_CLIP_VIEW(TypewriterNodeView)
CORVALE_CLIP_VIEW(CrossFadeAnimationNodeView)
CORVALE_CLIP_VIEW(MixerParameterNodeView)
CORVALE_CLIP_VIEW(BindAudioBankNodeView)
CORVALE_CLIP_VIEW(BindAudioClipNodeView)
#undef CORVALE_CLIP_VIEW

void RegisterSequenceNodeViews();

} // namespace Tarn::Plotweaver::NodeViews
