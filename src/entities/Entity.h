#pragma once
// Entity: a data asset that stands for one role in the story (a character, a prop). Authored data
// names entities; scene objects that play a role carry an EntityReference to it. An entity has no
// fields: its identity is the asset object, its display name the asset's name.

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace Tarn::Corvale::Data::Entities
{

class Entity : public Engine::Object
{
    TARN_OBJECT(Entity, Engine::Object, "Tarn.Corvale.Data.Entities.Entity")
};

} // namespace Tarn::Corvale::Data::Entities
