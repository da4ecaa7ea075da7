/*
 * Registers the input library's types with the type registry. The animation library's types go
 * first, then the pointer interfaces, the input modules and the components that work with them.
 * The two switch families are handled by functions of their own, and the remaining UI components
 * come last.
 */
#include "input/InputTypes.h"

#include "animation/AnimationTypes.h"
#include "input/CorvaleInputModule.h"
#include "input/DiscreteSwitchTypes.h"
#include "input/DiscreteSwitchUI.h"
#include "input/EditorHeadlook.h"
#include "input/GazeCursor.h"
#include "input/GazeGuideUI.h"
#include "input/GazeSwitchTypes.h"
#include "input/IVirtualPointerHandler.h"
#include "input/InputModuleManager.h"
#include "input/PointerHighlight.h"
#include "input/Video360Pointer.h"
#include "input/VirtualPointer.h"
#include "platform/core/TypeInfo.h"

namespace Tarn::Corvale::Input
{

void RegisterInputTypes()
{
    Animation::RegisterAnimationTypes();

    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    // The interfaces go in ahead of the components that implement them, as with
    // IPointerHighlightHandler and PointerHighlight.
    registry.Register<IVirtualPointerHandler>();
    registry.Register<IVideo360PointerHandler>();
    registry.Register<IPointerHighlightHandler>();
    registry.Register<CorvaleInputModule>();
    registry.Register<InputModuleManager>();
    registry.Register<VirtualPointer>();
    registry.Register<Video360Pointer>();
    registry.Register<PointerHighlight>();
    registry.Register<EditorHeadlook>();
    // This also registers UI::GazeSwitchUI, which is why that indicator is absent from the UI
    // entries below.
    RegisterSwitchTypes();
    RegisterDiscreteSwitchTypes();
    registry.Register<UI::GazeCursor>();
    registry.Register<UI::GazeGuideUI>();
    registry.Register<UI::DiscreteSwitchUI>();
}

} // namespace Tarn::Corvale::Input
