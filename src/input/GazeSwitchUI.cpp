/*
 * Drives the ring and icon widgets of a gaze switch's indicator. Each setter fetches its target
 * through GetIfPresent and does nothing when it is absent, so an indicator may lack either widget.
 * The icon's transform is looked up once in OnCreate, and SetIconAngle depends on that stored
 * reference.
 */
#include "input/GazeSwitchUI.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace Tarn::Corvale::UI
{

TARN_DEFINE_TYPE(GazeSwitchUI)
{
    type.Field("_ring", &GazeSwitchUI::_ring).Field("_icon", &GazeSwitchUI::_icon);
}

namespace
{
Engine::Image* ImageOnChild(const Engine::Transform& parent, std::string_view name)
{
    Engine::Transform* child = parent.Find(name);
    return child != nullptr ? child->GetSceneObject().GetComponent<Engine::Image>() : nullptr;
}
} // namespace

void GazeSwitchUI::OnCreate()
{
    // The transform is taken only here, so an icon assigned later gets its picture from SetIcon
    // but is not turned by SetIconAngle.
    if (Engine::Image* icon = _icon.GetIfPresent())
        _iconRect = &icon->GetTransform();
}

void GazeSwitchUI::SetProgress(float progress)
{
    if (Engine::Image* ring = _ring.GetIfPresent())
        ring->SetFillAmount(Engine::Mathf::Clamp01(progress));
}

void GazeSwitchUI::SetIcon(Engine::Sprite* icon)
{
    Engine::Image* image = _icon.GetIfPresent();
    if (image == nullptr)
        return;
    image->SetSprite(icon);
    image->GetSceneObject().SetActive(icon != nullptr);
}

void GazeSwitchUI::SetIconAngle(float degrees)
{
    if (Engine::Transform* rect = _iconRect.GetIfPresent())
        rect->SetLocalRotation(Engine::Quaternion::Euler(0, 0, degrees));
}

void GazeSwitchUI::Reset()
{
    _ring = ImageOnChild(GetTransform(), "Ring");
    _icon = ImageOnChild(GetTransform(), "Icon");
}

} // namespace Tarn::Corvale::UI
