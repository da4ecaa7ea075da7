/*
 * Defines the component's type with an empty field description.
 */
#include "input/EditorHeadlook.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Input
{

TARN_DEFINE_TYPE(EditorHeadlook) {}

} // namespace Tarn::Corvale::Input
