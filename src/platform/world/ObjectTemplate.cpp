/*
 * Stores a template's JSON root and its prototype list, and maps a prototype back to its position.
 * SetStored replaces all of it together, so rootComponentCount_ matches the list it counts into.
 */
#include "platform/world/ObjectTemplate.h"

#include "platform/world/Reflect.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Engine
{

TARN_DEFINE_TYPE(ObjectTemplate) {}

// Starts with a null Json value, so RootNode() can dereference before loading.
ObjectTemplate::ObjectTemplate() : root_(std::make_unique<Json>()) {}

ObjectTemplate::~ObjectTemplate() = default;

void ObjectTemplate::SetStored(std::string assetPath, Json root, std::vector<Component*> prototypes,
                               std::size_t rootComponentCount)
{
    assetPath_ = std::move(assetPath);
    *root_ = std::move(root);
    // Plain pointers: this class does not delete the prototypes.
    prototypes_ = std::move(prototypes);
    rootComponentCount_ = rootComponentCount;
}

std::optional<std::size_t> ObjectTemplate::SlotOf(const Component& prototype) const
{
    // Compares addresses, so null entries never match but still count: in {A, null, B}, B is at
    // position 2.
    const auto found = std::find(prototypes_.begin(), prototypes_.end(), &prototype);
    if (found == prototypes_.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - prototypes_.begin());
}

} // namespace Engine
