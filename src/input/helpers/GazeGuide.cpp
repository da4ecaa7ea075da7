/*
 * Measures every frame how well the camera's view lines up with a target and passes the result to
 * the ring.
 */
#include "input/helpers/GazeGuide.h"

#include "app/CorvaleApp.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(GazeGuide)
{
    type.Field("_gazeUI", &GazeGuide::_gazeUI);
}

void GazeGuide::OnFirstFrame()
{
    // This overwrites a target assigned before the first frame; one assigned later stays.
    currentInteractable = &GetTransform();
}

void GazeGuide::OnUpdate()
{
    UI::GazeGuideUI* ui = _gazeUI.GetIfPresent();
    const CorvaleApp* app = CorvaleApp::App();
    const Engine::Transform* camera = app != nullptr ? app->MainCamera() : nullptr;
    const Engine::Transform* target = currentInteractable.GetIfPresent();
    if (ui == nullptr || camera == nullptr || target == nullptr)
        return;
    const Engine::Vector3 toTarget = (target->Position() - camera->Position()).Normalized();
    // Both vectors have unit length, so the dot product is the cosine: 0 at right angles, -1
    // directly behind.
    ui->ScaleUI(Engine::Vector3::Dot(toTarget, camera->Forward().Normalized()));
}

} // namespace Tarn::Corvale::Input
