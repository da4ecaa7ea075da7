#pragma once
// TagReference: a component that puts labels (tags) on its scene object. Entity references collect
// the tag references below them when first asked (see EntityReference); later changes to `tags` are
// not seen by a reference that has already collected them.

#include "entities/Tag.h"
#include "platform/world/Component.h"

#include <vector>

namespace Tarn::Corvale::Data::Tags
{

class TagReference : public Engine::Component
{
    TARN_OBJECT(TagReference, Engine::Component, "Tarn.Corvale.Data.Tags.TagReference")

public:
    /// The labels carried by this scene object; entries may be unset in authored data.
    std::vector<Engine::Ref<Tag>> tags;

    /// The authoring tool's reset: one unset entry.
    void Reset();
};

} // namespace Tarn::Corvale::Data::Tags
