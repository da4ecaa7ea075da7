#pragma once
// GazeGuide: each frame tells its guide ring how directly the main camera looks at the object: the
// cosine of the angle between the view direction and the direction to the object (1 dead on).

#include "input/GazeGuideUI.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"

namespace Tarn::Corvale::Input
{

class GazeGuide : public Engine::Component
{
    TARN_OBJECT(GazeGuide, Engine::Component, "Tarn.Corvale.Input.GazeGuide")

public:
    void SetGazeUI(UI::GazeGuideUI* ui) { _gazeUI = ui; }

    Engine::Ref<Engine::Transform> currentInteractable;

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    Engine::Ref<UI::GazeGuideUI> _gazeUI;
};

} // namespace Tarn::Corvale::Input
