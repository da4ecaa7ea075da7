/*
 * Builds the text summaries of sequencer nodes in the story editor and registers the view types
 * that supply them. ClipNodeView::Summary writes the timing lines common to clips and appends what
 * the concrete view's ClipSummary returns, while TrackNodeView writes its single line itself. The
 * concrete clip views are generated by one macro, which ties each view to its node type and reads
 * the node through ClipTarget. A new clip view needs both a macro line and an entry in
 * RegisterSequenceNodeViews.
 */
#include "editor/story/SequenceNodeViews.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Utf16.h"
#include "platform/world/Reflect.h"
#include "sequencer/BindAudioBankNode.h"
#include "sequencer/BindAudioClipNode.h"
#include "sequencer/CrossFadeAnimationNode.h"
#include "sequencer/InstantBindNode.h"
#include "sequencer/MixerParameterNode.h"
#include "sequencer/ScreenFadeNode.h"
#include "sequencer/TrackNode.h"
#include "sequencer/TweenNode.h"
#include "sequencer/TypewriterNode.h"
#include "sequencer/WaitNode.h"

namespace Tarn::Plotweaver::NodeViews
{

using Graph::NodeViews::NodeViewAttribute;
namespace Seq = Corvale::Sequencer::Data;

namespace
{
// Gives the view's target as the node type the summary needs. An absent target and one of another
// type both end as a null pointer here and throw the same InvalidCastException, so callers can use
// the reference without a check.
template <class N> const N& ClipTarget(const Graph::NodeViews::NodeView& view)
{
    const auto* node = dynamic_cast<const N*>(view.Target.GetIfPresent());
    if (node == nullptr)
        throw Engine::InvalidCastException();
    return *node;
}

// Node text is held as UTF-16, while the summaries are built as narrow strings.
std::string Utf8(std::u16string_view text)
{
    std::string utf8;
    Engine::AppendUtf8(text, utf8);
    return utf8;
}

// The placeholder lets a node with an unset reference still show a full summary.
std::string NameOrNull(const Engine::Object* object)
{
    return object != nullptr ? object->Name() : "<null>";
}

// The audio clip views' lines after the first: the binder, the source template, the mixer group and
// how the volume is used.
std::string AudioLines(const Seq::BindAudioNode& node)
{
    // These flags guard the optional lines: the mixer's name is read only when there is a mixer,
    // and a volume use of None is not shown.
    const bool mixer = node.Mixer() != nullptr;
    const bool volume = node.VolumeUse() != Seq::CurveUse::None;
    // Each optional line takes two placeholders, label and value, and both are empty when it is
    // absent. The line break belongs to the label, so no blank line remains: without mixer and
    // volume the text ends after the source.
    return Engine::Format("{0}\nSource: {1}{2}{3}{4}{5}", node.Binder().ToString(), NameOrNull(node.SourceTemplate()),
                          mixer ? "\nMixer: " : "", mixer ? node.Mixer()->Name() : "", volume ? "\nVolume: " : "",
                          volume ? Engine::EnumName(node.VolumeUse()) : "");
}
} // namespace

TARN_DEFINE_TYPE(TrackNodeView)
{
    type.Attribute(NodeViewAttribute(Seq::TrackNode::StaticType()));
}

std::string TrackNodeView::Summary() const
{
    return "Track: " + ClipTarget<Seq::TrackNode>(*this).Name();
}

// Carries no NodeViewAttribute, unlike the concrete views, so it names no node type of its own.
TARN_DEFINE_TYPE(ClipNodeView) {}

std::string ClipNodeView::Summary() const
{
    const auto& clip = ClipTarget<Seq::ClipNode>(*this);
    // The prefix goes before both start and end, as both count from the previous clip; the
    // duration never gets it. A relative clip with start 0.5 and end 2.5 reads "Prev + 0.5" and
    // "Prev + 2.5".
    const std::string_view previous = clip.StartTimeUse() == Seq::TimeUse::RelativeToPrevious ? "Prev + " : "";
    std::string label =
        Engine::Format("Start: {0}{1}\nDuration: {2}\nEnd: {3}{4}", previous, Engine::FormatFloat(clip.StartTime()),
                       Engine::FormatFloat(clip.Duration()), previous, Engine::FormatFloat(clip.EndTime()));
    const std::string more = ClipSummary();
    // The line break is added only when there is more text, so an empty ClipSummary leaves no
    // blank last line.
    return more.empty() ? label : label + "\n" + more;
}

// The text argument is an expression pasted into ClipSummary, where node is already the target
// cast to NodeKind. Commas in it must stand inside parentheses, as in a Format call, or the
// preprocessor would split it into further arguments.
#define CORVALE_DEFINE_CLIP_VIEW(ViewName, NodeKind, text)                                                             \
    TARN_DEFINE_TYPE(ViewName)                                                                                         \
    {                                                                                                                  \
        type.Attribute(NodeViewAttribute(Seq::NodeKind::StaticType()));                                                \
    }                                                                                                                  \
    std::string ViewName::ClipSummary() const                                                                          \
    {                                                                                                                  \
        [[maybe_unused]] const auto& node = ClipTarget<Seq::NodeKind>(*this);                                          \
        return text;                                                                                                   \
    }
// A fixed text does not use node, hence the maybe_unused above, yet the cast still runs and throws
// on a wrong target.
CORVALE_DEFINE_CLIP_VIEW(WaitNodeView, WaitNode, "Wait")
CORVALE_DEFINE_CLIP_VIEW(TweenNodeView, TweenNode, node.ToViewString())
CORVALE_DEFINE_CLIP_VIEW(ScreenFadeNodeView, ScreenFadeNode, node.FadeInstruction().ToString())
CORVALE_DEFINE_CLIP_VIEW(InstantBindNodeView, InstantBindNode,
                         node.Binder().ToString() + std::string(Engine::NewLine) + node.ToViewString())
CORVALE_DEFINE_CLIP_VIEW(TypewriterNodeView, TypewriterNode,
                         Engine::Format("{0}\nText: {1}", node.Binder().ToString(), Utf8(node.Text())))
CORVALE_DEFINE_CLIP_VIEW(CrossFadeAnimationNodeView, CrossFadeAnimationNode,
                         Engine::Format("Clip: {0}\n{1}", NameOrNull(node.Clip()), node.Binder().ToString()))
CORVALE_DEFINE_CLIP_VIEW(MixerParameterNodeView, MixerParameterNode,
                         Engine::Format("Parameter: {0}\nTarget: {1}",
                                        node.MixerParameter() != nullptr ? node.MixerParameter()->Parameter()
                                                                         : std::string("<null>"),
                                        Engine::FormatFloat(node.Target())))
CORVALE_DEFINE_CLIP_VIEW(BindAudioBankNodeView, BindAudioBankNode,
                         "Bank: " + NameOrNull(node.Bank()) + "\n" + AudioLines(node))
CORVALE_DEFINE_CLIP_VIEW(BindAudioClipNodeView, BindAudioClipNode,
                         "Clip: " + NameOrNull(node.Clip()) + "\n" + AudioLines(node))
#undef CORVALE_DEFINE_CLIP_VIEW

void RegisterSequenceNodeViews()
{
    // The macro only defines a view type; the registry learns of it through the calls below.
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<TrackNodeView>();
    registry.Register<ClipNodeView>();
    registry.Register<WaitNodeView>();
    registry.Register<TweenNodeView>();
    registry.Register<ScreenFadeNodeView>();
    registry.Register<InstantBindNodeView>();
    registry.Register<TypewriterNodeView>();
    registry.Register<CrossFadeAnimationNodeView>();
    registry.Register<MixerParameterNodeView>();
    registry.Register<BindAudioBankNodeView>();
    registry.Register<BindAudioClipNodeView>();
}

} // namespace Tarn::Plotweaver::NodeViews
