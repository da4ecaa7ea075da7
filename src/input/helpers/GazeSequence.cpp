/*
 * Maps gaze events onto the states of a sequence player: enter starts or resumes it, exit pauses
 * it, and an optional click stops it. The player's Closed hook leads back to OnPlayerClosed, which
 * disables the component after a run that a gaze started. A flag set at the start of such a run
 * ties the two ends together.
 */
#include "input/helpers/GazeSequence.h"

#include "core/SceneObjectExtensions.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(GazeSequence)
{
    type.Field("_player", &GazeSequence::_player)
        .Field("_sequence", &GazeSequence::_sequence)
        .Field("_loop", &GazeSequence::_loop)
        .Field("_stopOnClick", &GazeSequence::_stopOnClick)
        .Implements<Engine::IPointerEnterHandler>()
        .Implements<Engine::IPointerExitHandler>()
        .Implements<Engine::IPointerClickHandler>()
        .Implements<IPointerHighlightHandler>();
}

using Sequencer::PlayState;

void GazeSequence::OnFirstFrame()
{
    if (!_player)
        _player = &Core::SceneObjectExtensions::GetOrAddComponent<Sequencer::SequencePlayer>(&GetSceneObject());
    // Looked up only here, so the enable and disable steps leave the collider alone until this has
    // run.
    _collider = GetComponent<Engine::Collider>();
}

void GazeSequence::OnEnable()
{
    if (Engine::Collider* collider = _collider.GetIfPresent())
        collider->SetEnabled(true);
}

void GazeSequence::OnDisable()
{
    if (Engine::Collider* collider = _collider.GetIfPresent())
        collider->SetEnabled(false);
}

void GazeSequence::OnDestroy()
{
    // The listener captures this component, so it must not outlive it on a player that may live on
    // another object.
    if (Sequencer::SequencePlayer* player = _player.GetIfPresent(); player != nullptr && closedListener_)
        player->Closed().RemoveListener(*closedListener_);
}

void GazeSequence::OnPointerEnter(Engine::PointerEventData*)
{
    Sequencer::SequencePlayer* player = _player.GetIfPresent();
    if (player == nullptr)
        return;
    switch (player->State())
    {
    case PlayState::Uninitalized:
        if (!_waitingForCompletion)
        {
            // Set, and the listener attached, before Play, so a run that closes inside that call
            // is still noticed.
            _waitingForCompletion = true;
            // Attached once: the flag keeps later runs from adding another.
            if (!closedListener_)
                closedListener_ = player->Closed().AddListener([this] { OnPlayerClosed(); });
        }
        player->Play(_sequence.GetIfPresent(), _loop);
        break;
    case PlayState::Paused:
        player->UnPause();
        break;
    default:
        break;
    }
}

void GazeSequence::OnPointerExit(Engine::PointerEventData*)
{
    if (Sequencer::SequencePlayer* player = _player.GetIfPresent();
        player != nullptr && player->State() == PlayState::Playing)
        player->Pause();
}

void GazeSequence::OnPointerClick(Engine::PointerEventData*)
{
    Sequencer::SequencePlayer* player = _player.GetIfPresent();
    // Only a playing sequence is stopped; a click while it is paused does nothing.
    if (_stopOnClick && player != nullptr && player->State() == PlayState::Playing)
        player->Stop();
}

void GazeSequence::OnPlayerClosed()
{
    // Ignores closings of runs that this component did not start.
    if (!_waitingForCompletion)
        return;
    _waitingForCompletion = false;
    SetEnabled(false);
}

} // namespace Tarn::Corvale::Input
