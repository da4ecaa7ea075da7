#pragma once
// MissingComponent: stands in for a component whose type the registry does not know (or cannot
// create), so that a scene or template still loads, tools can list the unhooked components, and
// writing the scene back keeps the authored type name and fields unchanged. It has no behaviour.

#include "platform/core/TypeInfo.h"
#include "platform/world/Component.h"

#include <memory>
#include <string>

namespace Engine
{

class MissingComponent : public Component
{
    TARN_OBJECT(MissingComponent, Component, "HostkitEngine.MissingComponent")

public:
    MissingComponent();
    MissingComponent(std::string typeName, Json fields);
    ~MissingComponent() override;

    /// The type name as the document gave it.
    const std::string& MissingTypeName() const noexcept { return typeName_; }
    /// The component's "fields" exactly as the document gave them (null when there were none).
    const Json& StoredFields() const noexcept { return *fields_; }

private:
    std::string typeName_;
    // Behind a pointer, so that users of the header need not see the JSON library.
    std::unique_ptr<Json> fields_;
};

} // namespace Engine
