/*
 * Stores an unresolved component's type name and JSON fields.
 */
#include "platform/world/MissingComponent.h"

#include "platform/world/Reflect.h"

#include <nlohmann/json.hpp>

namespace Engine
{

TARN_DEFINE_TYPE(MissingComponent) {}

// Allocates a null Json value, because StoredFields() dereferences the pointer unchecked.
MissingComponent::MissingComponent() : fields_(std::make_unique<Json>()) {}

MissingComponent::MissingComponent(std::string typeName, Json fields)
    : typeName_(std::move(typeName)), fields_(std::make_unique<Json>(std::move(fields)))
{
}

// Defined here, where Json is a complete type, as destroying the unique_ptr requires.
MissingComponent::~MissingComponent() = default;

} // namespace Engine
