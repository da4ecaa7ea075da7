/*
 * Types text by keeping a builder that mirrors what the widget should show: the earlier text if it
 * is kept, the typed units, then the cursor. Each frame works out from the clock how many units
 * are due, edits the tail of the builder by the difference and hands it to the widget when it
 * changed. The shown length and the cursor flag describe that tail, so they must change together
 * with the builder. Finishing and resetting share one clean-up.
 */
#include "sequencer/TypewriterPlayable.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Utf16.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/world/SceneObject.h"
#include "presentation/AudioSourceRecycle.h"

#include <algorithm>

namespace Tarn::Corvale::Sequencer
{

TypewriterPlayable::TypewriterPlayable(Data::TypewriterNode& node, ClipPlayable* prev) : ClipPlayable(&node, prev)
{
    // Room for the text plus cursor; keeping the widget's text needs more, which is reserved on
    // binding.
    _stringBuilder.reserve(node.Text().size() + node.CursorText().size());
}

void TypewriterPlayable::BindText()
{
    Data::TypewriterNode& node = Node();
    auto* text = node.Target().GetComponent<Engine::Text>();
    if (text == nullptr)
        throw Engine::NullReferenceException("The target has no text widget.");
    _controlledText = text;
    // Captured before the first write to the widget, so the clean-up and later passes build on the
    // earlier text and not on typed output.
    _originalText = Engine::ToUtf16(text->GetText());
    if (!node.Replace())
    {
        _stringBuilder.reserve(_originalText.size() + node.Text().size() + node.CursorText().size());
        _stringBuilder.assign(_originalText);
    }
}

bool TypewriterPlayable::SetCursorShown(bool show)
{
    // Without this check a second show would append the cursor twice, and a second hide would cut
    // into typed text.
    if (show == _cursorShown)
        return false;
    const std::u16string& cursor = Node().CursorText();
    if (show)
        _stringBuilder.append(cursor);
    else
        _stringBuilder.erase(_stringBuilder.size() - std::min(cursor.size(), _stringBuilder.size()));
    _cursorShown = show;
    return true;
}

void TypewriterPlayable::ProcessFrame(const FrameInfo& frameInfo)
{
    const float t = frameInfo.time;
    const float start = StartTime();
    if (t < start)
        return;
    // Strictly later than the end, so a frame exactly at the end is still typed normally.
    if (t > EndTime())
    {
        SetState(PlayState::Finished);
        return;
    }
    if (!_controlledText)
        BindText();
    const Data::TypewriterNode& node = Node();
    const std::u16string& text = node.Text();
    // At 0.1 s per unit, 0.35 s elapsed makes 3 units due; the cap at the length holds the full
    // text through the delay.
    const float elapsed = t - start;
    const int length = static_cast<int>(text.size());
    // A character duration of 0 or less has every character due at once.
    const int due = node.CharacterDuration() > 0
                        ? std::min(Engine::Mathf::FloorToInt(elapsed / node.CharacterDuration()), length)
                        : length;
    bool changed = false;
    if (due != _currentlyShownLength)
    {
        // The cursor must come off first: new units are appended at the end of the builder and
        // surplus ones are cut from there.
        SetCursorShown(false);
        // Going from 3 to 5 appends units 3 and 4 with two sounds; time moving back from 5 to 3
        // cuts two units silently.
        if (due > _currentlyShownLength)
        {
            if (node.Sounds() != nullptr)
                PlayKeySounds(due - _currentlyShownLength);
            _stringBuilder.append(text, static_cast<std::size_t>(_currentlyShownLength),
                                  static_cast<std::size_t>(due - _currentlyShownLength));
        }
        else
            _stringBuilder.erase(_stringBuilder.size() - static_cast<std::size_t>(_currentlyShownLength - due));
        _currentlyShownLength = due;
        changed = true;
    }
    // With a blink of 0.25 s, 0.3 s elapsed falls in phase 1 (hidden) and 0.6 s in phase 2
    // (shown). A cursor removed for typing is put back here in the same frame.
    if (node.Cursor())
    {
        // A blink duration of 0 or less keeps the cursor shown.
        const bool shown =
            node.CursorBlinkDuration() <= 0 || Engine::Mathf::FloorToInt(elapsed / node.CursorBlinkDuration()) % 2 == 0;
        changed |= SetCursorShown(shown);
    }
    if (changed)
        _controlledText->SetText(std::u16string_view(_stringBuilder));
}

void TypewriterPlayable::PlayKeySounds(int keys)
{
    Data::TypewriterNode& node = Node();
    Engine::AudioSource* sourceTemplate = node.SourceTemplate();
    // Stops at the first source still playing, so one that ended behind it waits its turn.
    // Destroyed sources are dropped without being recycled.
    while (!_soundSources.empty())
    {
        Engine::AudioSource* front = _soundSources.front().GetIfPresent();
        if (front != nullptr && front->IsPlaying())
            break;
        _soundSources.pop_front();
        if (front != nullptr)
            Audio::AudioSourceRecycle::Recycle(front, sourceTemplate);
    }
    Engine::SceneObject& target = node.Target();
    const Audio::AudioBank& sounds = *node.Sounds();
    for (int key = 0; key < keys; ++key)
    {
        Engine::AudioSource* source = Audio::AudioSourceRecycle::SpawnFromPool(sourceTemplate, &target);
        if (source == nullptr)
            throw Engine::NullReferenceException("The typewriter's key sounds have no source to play on.");
        // Drawn into locals because C++ leaves the evaluation order of call arguments open; this
        // fixes which draw goes to clip, volume and pitch.
        const float clipRand = Engine::Random::Value();
        const float volRand = Engine::Random::Value();
        const float pitchRand = Engine::Random::Value();
        sounds.GetResult(clipRand, volRand, pitchRand).SetupAudioSource(*source);
        source->Play();
        _soundSources.emplace_back(*source);
    }
}

void TypewriterPlayable::CleanUpText()
{
    const Data::TypewriterNode& node = Node();
    // The builder takes the whole text (it has room for it), so the clean-up allocates nothing.
    _cursorShown = false;
    // Matches the builder, which is about to hold the whole text without a cursor.
    _currentlyShownLength = static_cast<int>(node.Text().size());
    if (node.Replace())
        _stringBuilder.assign(node.Text());
    else
        _stringBuilder.assign(_originalText).append(node.Text());
    if (Engine::Text* widget = _controlledText.GetIfPresent())
        widget->SetText(std::u16string_view(_stringBuilder));
    // The sources still sounding recycle themselves; the queue lets go of them, so a later pass
    // never hands back a source that has meanwhile gone to another user of the pool.
    for (const auto& queued : _soundSources)
        if (Engine::AudioSource* source = queued.GetIfPresent())
            if (source->GetComponent<Audio::AudioSourceRecycle>() == nullptr)
                source->GetSceneObject().AddComponent<Audio::AudioSourceRecycle>();
    _soundSources.clear();
}

void TypewriterPlayable::ResetTyping()
{
    _cursorShown = false;
    _currentlyShownLength = 0;
    if (Node().Replace())
        _stringBuilder.clear();
    else
        _stringBuilder.assign(_originalText);
}

PlayState TypewriterPlayable::OnPlayStateChanged(PlayState value)
{
    RequireKnownState(value);
    switch (value)
    {
    case PlayState::Uninitalized:
        if (_controlledText)
        {
            // The clean-up writes the full text to the widget; the typing reset then touches just
            // the builder and counters, so the widget keeps that text until a later frame writes
            // again.
            CleanUpText();
            ResetTyping();
        }
        break;
    case PlayState::Finished:
        // A clip skipped before its first frame binds here, so its text still appears.
        if (!_controlledText)
            BindText();
        CleanUpText();
        break;
    default:
        break;
    }
    return value;
}

} // namespace Tarn::Corvale::Sequencer
