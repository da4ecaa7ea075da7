/*
 * Defines Entity's type with an empty body, as it describes no fields.
 */
#include "entities/Entity.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Data::Entities
{

TARN_DEFINE_TYPE(Entity) {}

} // namespace Tarn::Corvale::Data::Entities
