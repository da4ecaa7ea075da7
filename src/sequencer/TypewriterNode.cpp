/*
 * Keeps two forms of the typed text and the cursor: the stored string that is serialized and the
 * UTF-16 copy used for timing and typing. The setters and the load hook rebuild the copies, so
 * duration and playback agree on the length.
 */
#include "sequencer/TypewriterNode.h"

#include "platform/core/Utf16.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"
#include "sequencer/SequenceGraph.h"
#include "sequencer/TypewriterPlayable.h"
#include "story/graph/NodeMenuAttribute.h"

namespace Tarn::Corvale::Sequencer::Data
{

TARN_DEFINE_TYPE(TypewriterNode)
{
    type.Field("_characterDuration", &TypewriterNode::_characterDuration)
        .Field("_cursor", &TypewriterNode::_cursor)
        .Field("_cursorBlinkDuration", &TypewriterNode::_cursorBlinkDuration)
        .Field("_cursorText", &TypewriterNode::_cursorText)
        .Field("_replace", &TypewriterNode::_replace)
        .Field("_text", &TypewriterNode::_text)
        .Field("_sourceTemplate", &TypewriterNode::_sourceTemplate)
        .Field("_sounds", &TypewriterNode::_sounds)
        .Field("_delayDuration", &TypewriterNode::_delayDuration)
        .Attribute(Plotweaver::VignetteData::NodeMenuAttribute("Typewriter", SequenceGraph::StaticType()));
}

void TypewriterNode::SetCursorText(std::string cursorText)
{
    // The conversion reads the member, because the parameter has been moved from by then.
    _cursorText = std::move(cursorText);
    cursorText16_ = Engine::ToUtf16(_cursorText);
}

void TypewriterNode::SetText(std::string text)
{
    _text = std::move(text);
    text16_ = Engine::ToUtf16(_text);
}

void TypewriterNode::OnAfterLoad()
{
    // Loading fills the stored strings without going through the setters, so both UTF-16 copies
    // are rebuilt here.
    BindNode::OnAfterLoad();
    text16_ = Engine::ToUtf16(_text);
    cursorText16_ = Engine::ToUtf16(_cursorText);
}

float TypewriterNode::Duration() const
{
    // Five units at 0.1 s with a delay of 0.5 s last 1 s; the delay comes after the typing.
    return static_cast<float>(text16_.size()) * _characterDuration + _delayDuration;
}

ClipPlayablePtr TypewriterNode::GeneratePlayable(ClipPlayable* prev, ClipStorage& storage)
{
    return storage.Make<TypewriterPlayable>(*this, prev);
}

} // namespace Tarn::Corvale::Sequencer::Data
