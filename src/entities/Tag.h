#pragma once
// Tag: a data asset that names a label. A tag has no fields: its identity is the asset object itself
// (sets of tags compare by identity), and its display name is the asset's name.

#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"

namespace Tarn::Corvale::Data
{

class Tag : public Engine::Object
{
    TARN_OBJECT(Tag, Engine::Object, "Tarn.Corvale.Data.Tag")
};

} // namespace Tarn::Corvale::Data
