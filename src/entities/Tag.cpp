/*
 * Defines the type description of Tag, whose body registers no fields.
 */
#include "entities/Tag.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Data
{

TARN_DEFINE_TYPE(Tag) {}

} // namespace Tarn::Corvale::Data
