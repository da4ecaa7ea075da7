/*
 * Puts the UI types, the Sprite asset among them, into the one registry that
 * TypeRegistry::Instance() returns.
 */
#include "platform/ui/UITypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace Engine
{

void RegisterUITypes()
{
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<GraphicRaycaster>();
    registry.Register<Sprite>();
    registry.Register<Canvas>();
    registry.Register<CanvasGroup>();
    registry.Register<UIComponent>();
    registry.Register<Graphic>();
    registry.Register<Image>();
    registry.Register<RawImage>();
    // Building Text's type information asks Graphic::StaticType() for its base, so that
    // description exists before Text's own is complete.
    registry.Register<Text>();
    registry.Register<Button>();
}

} // namespace Engine
