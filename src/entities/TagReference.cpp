/*
 * Registers the tag list as the field "tags" and resets it to a single unset entry, replacing
 * whatever it held.
 */
#include "entities/TagReference.h"

#include "platform/serialization/FieldCodecs.h"
#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Data::Tags
{

TARN_DEFINE_TYPE(TagReference)
{
    type.Field("tags", &TagReference::tags);
}

void TagReference::Reset()
{
    tags.assign(1, Engine::Ref<Tag>());
}

} // namespace Tarn::Corvale::Data::Tags
