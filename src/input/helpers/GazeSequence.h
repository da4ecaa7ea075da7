#pragma once
// GazeSequence: plays a sequence while the user looks at its object and pauses it when the gaze
// leaves; looking back resumes it. A click stops it when `_stopOnClick`. Once the player reports the
// run closed, the component disables itself (and with it its collider), so it cannot be gazed at
// again. Without a player of its own it uses, or adds, the one on its object.

#include "input/PointerHighlight.h"
#include "platform/events/PointerEvents.h"
#include "platform/physics/Collider.h"
#include "platform/world/Component.h"
#include "sequencer/SequenceGraph.h"
#include "sequencer/SequencePlayer.h"

#include <optional>

namespace Tarn::Corvale::Input
{

class GazeSequence : public Engine::Component,
                     public Engine::IPointerEnterHandler,
                     public Engine::IPointerExitHandler,
                     public Engine::IPointerClickHandler,
                     public IPointerHighlightHandler
{
    TARN_OBJECT(GazeSequence, Engine::Component, "Tarn.Corvale.Input.GazeSequence")

public:
    void OnPointerEnter(Engine::PointerEventData* eventData) override;
    void OnPointerExit(Engine::PointerEventData* eventData) override;
    void OnPointerClick(Engine::PointerEventData* eventData) override;

    Sequencer::SequencePlayer* Player() const noexcept { return _player.GetIfPresent(); }
    void SetSequence(Sequencer::Data::SequenceGraph* sequence) { _sequence = sequence; }

protected:
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnPlayerClosed();

    Engine::Ref<Sequencer::SequencePlayer> _player;
    Engine::Ref<Sequencer::Data::SequenceGraph> _sequence;
    bool _loop = false;
    bool _stopOnClick = false;

    bool _waitingForCompletion = false;
    Engine::Ref<Engine::Collider> _collider;
    std::optional<Engine::ListenerToken> closedListener_;
};

} // namespace Tarn::Corvale::Input
