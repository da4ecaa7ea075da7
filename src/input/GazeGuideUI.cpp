/*
 * Turns a gaze value into the opacity and size of a guide ring. ScaleUI normalises the value and
 * passes it to FadeAndScaleRing, which reads both curves at the same point.
 */
#include "input/GazeGuideUI.h"

#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"

namespace Tarn::Corvale::UI
{

TARN_DEFINE_TYPE(GazeGuideUI)
{
    type.Field("_ringGuide", &GazeGuideUI::_ringGuide)
        .Field("scaleFactor", &GazeGuideUI::scaleFactor)
        .Field("startGazeDistance", &GazeGuideUI::startGazeDistance)
        .Field("endGazeDistance", &GazeGuideUI::endGazeDistance)
        .Field("gazeDistanceAgainstScaleSize", &GazeGuideUI::gazeDistanceAgainstScaleSize)
        .Field("gazeDistanceAgainstOpacity", &GazeGuideUI::gazeDistanceAgainstOpacity);
}

void GazeGuideUI::OnFirstFrame()
{
    if (Engine::CanvasGroup* ring = _ringGuide.GetIfPresent())
        if (auto* image = ring->GetComponent<Engine::Image>())
            image->SetEnabled(true);
}

void GazeGuideUI::ScaleUI(float gazeFactor)
{
    // The raw value is kept, so GazeValue returns it before normalising and clamping.
    gazeVal = gazeFactor;
    // With limits 0.9 and 0.99, a value of 0.945 gives 0.5, and anything below 0.9 gives 0. The
    // limits must differ, as their difference is the divisor.
    FadeAndScaleRing(Engine::Mathf::Clamp01((gazeFactor - startGazeDistance) / (endGazeDistance - startGazeDistance)));
}

void GazeGuideUI::FadeAndScaleRing(float gazeFactor)
{
    Engine::CanvasGroup* ring = _ringGuide.GetIfPresent();
    if (ring == nullptr)
        return;
    ring->SetAlpha(gazeDistanceAgainstOpacity.Evaluate(gazeFactor));
    // The same factor goes to all three axes: a curve value of 0.5 with scaleFactor 5 gives a
    // local scale of 2.5.
    ring->GetTransform().SetLocalScale(Engine::Vector3::One() * gazeDistanceAgainstScaleSize.Evaluate(gazeFactor) *
                                       scaleFactor);
}

} // namespace Tarn::Corvale::UI
