#pragma once
// TypewriterPlayable: types the node's text into the target's text widget as the clip's time goes by
// (see TypewriterNode). Every frame inside its window shows exactly the characters due at that time,
// followed by the cursor in its shown phases; it writes the widget only when that changes. Key
// sounds play for every newly due character (several in one frame overlap); spent sources go back
// to their pool from the front of the queue.
//
// Finishing (also when the clip never ran, or its run was stopped) shows the whole text without
// cursor: the text alone, or the widget's earlier text followed by it. Sources still sounding then
// return to their pool by themselves when their sound ends. A reset does the same, then readies the
// typing for the next pass from no characters, so a looping sequence types the text again.
// A target without a text widget, or sounds without a source template, raise (the track reports
// the clip and finishes it).

#include "sequencer/ClipPlayable.h"
#include "sequencer/TypewriterNode.h"

#include "platform/ui/Text.h"

#include <deque>
#include <string>

namespace Tarn::Corvale::Sequencer
{

class TypewriterPlayable : public ClipPlayable
{
public:
    TypewriterPlayable(Data::TypewriterNode& node, ClipPlayable* prev);

    void ProcessFrame(const FrameInfo& frameInfo) override;

    /// The key-sound sources not yet returned, oldest first.
    const std::deque<Engine::Ref<Engine::AudioSource>>& SoundSources() const noexcept { return _soundSources; }

protected:
    PlayState OnPlayStateChanged(PlayState value) override;

private:
    Data::TypewriterNode& Node() const { return static_cast<Data::TypewriterNode&>(Source()); }
    void BindText();
    // Shows or hides the cursor at the end of the builder; false when it already was so.
    bool SetCursorShown(bool show);
    void PlayKeySounds(int keys);
    void CleanUpText();
    // Back to no characters typed, for the next pass.
    void ResetTyping();

    Engine::Ref<Engine::Text> _controlledText;
    std::deque<Engine::Ref<Engine::AudioSource>> _soundSources;
    std::u16string _stringBuilder;
    std::u16string _originalText;
    bool _cursorShown = false;
    int _currentlyShownLength = 0;
};

} // namespace Tarn::Corvale::Sequencer
