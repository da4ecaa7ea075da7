#pragma once
// GiftShop: hands the user over to the online gift shop at the end of the experience. GoToGiftShop
// plays the closing sequence and fades in a countdown panel that moves with the head, with a ring
// that fills over the countdown. When the ring is full the device mode decides: on the headset the
// application quits (and the address is opened as it quits); on a phone viewer the address is opened
// at once; in the other modes the panel stays up with a full ring. Addresses go through the
// application's URL service (Engine::Application::OpenURL), which opens only http and https ones.
//
// The exit runs at most once per component life. Its lines are warnings, so they show in release
// builds.

#include "app/CorvaleAppData.h"
#include "input/GazeSwitchUI.h"
#include "platform/math/Vector.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/world/Component.h"
#include "platform/world/Routine.h"
#include "sequencer/SequencePlayer.h"

namespace Tarn::Corvale
{

class GiftShop : public Engine::Component
{
    TARN_OBJECT(GiftShop, Engine::Component, "Tarn.Corvale.GiftShop")

public:
    /// Starts the exit unless it has been started on this component already.
    void GoToGiftShop();

    bool HeadingToGiftShop() const noexcept { return _headingToGiftShop; }

    /// For exits built in code (before the first frame).
    void Wire(Engine::CanvasGroup* ui, UI::GazeSwitchUI* ring, Engine::Text* text, Sequencer::SequencePlayer* player)
    {
        _ui = ui;
        _ring = ring;
        _text = text;
        _sequencePlayer = player;
    }
    void SetTiming(float uiFade, float countdown) noexcept
    {
        _uiFade = uiFade;
        _countdown = countdown;
    }

protected:
    void OnFirstFrame() override;
    void OnApplicationQuit() override;

private:
    Engine::Routine AsyncGoToGiftShop();
    std::string Address() const;

    float _uiFade = 1;
    float _countdown = 5;
    Engine::Ref<Engine::CanvasGroup> _ui;
    Engine::Vector3 _uiOffset;
    Engine::Ref<UI::GazeSwitchUI> _ring;
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Sequencer::SequencePlayer> _sequencePlayer;

    Engine::Ref<CorvaleAppData> _appData;
    bool _headingToGiftShop = false;
    // Set before the exit routine's first step runs: a hook raised inside that step may call
    // GoToGiftShop again, before the handle is stored.
    bool _started = false;
    Engine::RoutineHandle _activeRoutine;
};

} // namespace Tarn::Corvale
