#pragma once
// TypewriterNode (menu "Typewriter"): types `_text` into the target's text widget, one character per
// `_characterDuration` seconds, with an optional blinking cursor (`_cursorText`, each phase
// `_cursorBlinkDuration` long) and key sounds from the bank `_sounds` spawned from `_sourceTemplate`.
// The typed text replaces the widget's text (`_replace`) or follows it. Characters and lengths count
// UTF-16 code units: a character outside the basic plane takes two units and two character times, and
// shows once both are due. The clip lasts length x `_characterDuration` + `_delayDuration`.
//
// A character duration of 0 or less types everything at once; a blink duration of 0 or less keeps
// the cursor shown.

#include "sequencer/BindNode.h"

#include "platform/audio/AudioSource.h"
#include "presentation/AudioBank.h"

#include <string>

namespace Tarn::Corvale::Sequencer::Data
{

class TypewriterNode : public BindNode
{
    TARN_OBJECT(TypewriterNode, BindNode, "Tarn.Corvale.Sequencer.Data.TypewriterNode")

public:
    float CharacterDuration() const noexcept { return _characterDuration; }
    void SetCharacterDuration(float seconds) noexcept { _characterDuration = seconds; }
    bool Cursor() const noexcept { return _cursor; }
    void SetCursor(bool cursor) noexcept { _cursor = cursor; }
    float CursorBlinkDuration() const noexcept { return _cursorBlinkDuration; }
    void SetCursorBlinkDuration(float seconds) noexcept { _cursorBlinkDuration = seconds; }
    const std::u16string& CursorText() const noexcept { return cursorText16_; }
    void SetCursorText(std::string cursorText);
    bool Replace() const noexcept { return _replace; }
    void SetReplace(bool replace) noexcept { _replace = replace; }
    /// The text to type, in UTF-16 units.
    const std::u16string& Text() const noexcept { return text16_; }
    void SetText(std::string text);
    Engine::AudioSource* SourceTemplate() const noexcept { return _sourceTemplate.GetIfPresent(); }
    void SetSourceTemplate(Engine::AudioSource* sourceTemplate) { _sourceTemplate = sourceTemplate; }
    Audio::AudioBank* Sounds() const noexcept { return _sounds.GetIfPresent(); }
    void SetSounds(Audio::AudioBank* sounds) { _sounds = sounds; }
    float DelayDuration() const noexcept { return _delayDuration; }
    void SetDelayDuration(float seconds) noexcept { _delayDuration = seconds; }

    /// Length of the text in UTF-16 units x character duration + delay.
    float Duration() const override;
    /// A TypewriterPlayable.
    ClipPlayablePtr GeneratePlayable(ClipPlayable* prev, ClipStorage& storage) override;

    void OnAfterLoad() override;

private:
    float _characterDuration = 0.1f;
    bool _cursor = true;
    float _cursorBlinkDuration = 0.25f;
    std::string _cursorText = "_";
    bool _replace = true;
    std::string _text;
    Engine::Ref<Engine::AudioSource> _sourceTemplate;
    Engine::Ref<Audio::AudioBank> _sounds;
    float _delayDuration = 0;

    // The UTF-16 forms of the texts, made when they are loaded or set.
    std::u16string text16_;
    std::u16string cursorText16_ = u"_";
};

} // namespace Tarn::Corvale::Sequencer::Data
