/*
 * Builds the type record of IVideo360PointerHandler by hand, so that it also lists
 * IVirtualPointerHandler as implemented. The function-local static is built on first use and
 * shared by later calls.
 */
#include "input/IVirtualPointerHandler.h"

#include "platform/world/Reflect.h"

#include <string>

namespace Tarn::Corvale::Input
{

const Engine::TypeInfo& IVideo360PointerHandler::StaticType()
{
    static const Engine::TypeInfo info = []
    {
        Engine::TypeInfo built(std::string(TypeFullName), nullptr, typeid(IVideo360PointerHandler), true, true,
                               nullptr);
        Engine::TypeBuilder<IVideo360PointerHandler>(built).Implements<IVirtualPointerHandler>();
        return built;
    }();
    return info;
}

} // namespace Tarn::Corvale::Input
