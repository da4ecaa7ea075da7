#pragma once
// ObjectTemplate: a stored hierarchy of scene objects kept as an asset (a ".template" file), from
// which Instantiate makes live copies. Pools and clips refer to a template, or to one of its
// components by {"guid": template, "id": component id}.
//
// The template keeps its root node as stored and one prototype per stored component (transforms
// included). Prototypes hold the authored field values and can be read (a pool peeking at its
// template, a clip reading its source's settings), but they belong to no scene object and never
// get lifecycle steps: GetSceneObject() on one raises NullReferenceException.

#include "platform/core/TypeInfo.h"
#include "platform/world/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

class ObjectTemplate : public Object
{
    TARN_OBJECT(ObjectTemplate, Object, "HostkitEngine.ObjectTemplate")

public:
    ObjectTemplate();
    ~ObjectTemplate() override;

    /// The root scene object node as stored (see HierarchyDocument.h); null before loading.
    const Json& RootNode() const noexcept { return *root_; }
    /// The file it came from, for messages.
    const std::string& AssetPath() const noexcept { return assetPath_; }

    /// One entry per stored component, depth-first, own object first, each object's transform
    /// first; null where a stored component was skipped. A copy's components come in the same order.
    const std::vector<Component*>& Prototypes() const noexcept { return prototypes_; }
    /// The position of `prototype` in Prototypes(); nothing when it is not one of this template's.
    std::optional<std::size_t> SlotOf(const Component& prototype) const;

    /// The first prototype on the root object that is a T; null when none.
    template <class T> T* GetComponent() const
    {
        for (std::size_t i = 0; i < rootComponentCount_ && i < prototypes_.size(); ++i)
            if (auto* match = dynamic_cast<T*>(prototypes_[i]))
                return match;
        return nullptr;
    }

private:
    friend class AssetDatabase;
    void SetStored(std::string assetPath, Json root, std::vector<Component*> prototypes,
                   std::size_t rootComponentCount);

    std::string assetPath_;
    // Behind a pointer, so that users of the header need not see the JSON library.
    std::unique_ptr<Json> root_;
    std::vector<Component*> prototypes_;
    std::size_t rootComponentCount_ = 0;
};

} // namespace Engine
