#pragma once
// GazeGuideUI: a guide ring whose opacity and size follow how directly the user looks at a target
// (GazeGuide feeds it the cosine of the angle between the view and the target). The gaze value is
// normalised between `startGazeDistance` and `endGazeDistance` and read through two authored curves.
// Namespace Tarn::Corvale::UI.

#include "platform/math/Curve.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/world/Component.h"

namespace Tarn::Corvale::UI
{

class GazeGuideUI : public Engine::Component
{
    TARN_OBJECT(GazeGuideUI, Engine::Component, "Tarn.Corvale.UI.GazeGuideUI")

public:
    /// Remembers the value and shows it normalised to [0, 1].
    void ScaleUI(float gazeFactor);
    /// The ring's opacity and scale from the curves at `gazeFactor`.
    void FadeAndScaleRing(float gazeFactor);

    float GazeValue() const noexcept { return gazeVal; }

    float scaleFactor = 5;
    float startGazeDistance = 0.9f;
    float endGazeDistance = 0.99f;
    Engine::AnimationCurve gazeDistanceAgainstScaleSize;
    Engine::AnimationCurve gazeDistanceAgainstOpacity;

    void SetRing(Engine::CanvasGroup* ring) { _ringGuide = ring; }

protected:
    void OnFirstFrame() override;

private:
    Engine::Ref<Engine::CanvasGroup> _ringGuide;
    float gazeVal = 0;
};

} // namespace Tarn::Corvale::UI
