#pragma once
// Stored hierarchies of scene objects: the nodes of scene documents, of object templates and of
// the copies Instantiate makes. A node is
//
//   {"name": "Door", "active": true, "id": 1,
//    "transform": {"id": 2, "position": [0, 1, 0], "rotation": [0, 0, 0, 1], "scale": [1, 1, 1]},
//    "components": [{"type": "Tarn.Corvale.Animation.PositionTween", "id": 3, "enabled": true,
//                    "fields": {...}}],
//    "children": [ ...nodes... ]}
//
// HierarchyReader builds objects from nodes in two passes: Create makes every object and component
// (ids registered), ReadFields then reads the component fields, so references may point forwards,
// backwards and in cycles. HierarchyWriter is the mirror for live objects.

#include "platform/serialization/Serialization.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Engine
{

class AssetDatabase;
class Component;
class Scene;
class SceneObject;
class Transform;

class HierarchyReader : public ReferenceResolver
{
public:
    /// `assets` resolves {"guid": ...} references (none without a project); `live` holds the
    /// targets of {"live": k} references when cloning.
    HierarchyReader(std::string fileName, AssetDatabase* assets, const std::vector<Ref<Object>>* live = nullptr);

    ReadContext& Context() noexcept { return context_; }

    /// Makes the scene object of `node` and everything below it, under `parent` or at the root of
    /// `scene`; call inside a World::LifecycleBatch, with Context() scoped to the node's place in the
    /// document. Returns null (reported) when the node is not an object.
    SceneObject* Create(const Json& node, Transform* parent, Scene* scene);
    /// Prototype mode for templates: the components of `node` and its children are made on their own,
    /// attached to no scene object, and handed to the caller. Same order and skipping rules as Create.
    std::vector<std::unique_ptr<Component>> CreatePrototypes(const Json& node);

    /// Reads the fields of every component made so far. Call once, after the last Create.
    void ReadFields();

    /// Every component made, transforms included, depth-first, own object first; null where a
    /// stored component was skipped. Create and CreatePrototypes agree on this order.
    const std::vector<Component*>& Components() const noexcept { return components_; }
    /// Scene objects and components made, for the after-load step.
    std::vector<Object*> LoadedObjects() const;
    /// The objects by stored id (scene objects, transforms and components; no scene objects in
    /// prototype mode).
    const std::map<std::int64_t, Object*>& Ids() const noexcept { return ids_; }

    Object* FindLocal(std::int64_t id, std::string& problem) override;
    Object* FindInAsset(const Guid& guid, std::optional<std::int64_t> id, std::string& problem) override;
    const std::vector<Ref<Object>>* LiveObjects() const override { return live_; }

private:
    // A component's fields, read from its place in the document (a span of pendingPlaces_).
    struct PendingFields
    {
        Component* component;
        const Json* fields;
        std::size_t placeBegin;
        std::size_t placeSize;
    };

    SceneObject* CreateNode(const Json& node, Transform* parent, Scene* scene, bool prototypes);

    // How deep CreateNode is below the first node: documents built in memory skip the parser's bound.
    int depth_ = 0;
    void CreateComponents(const Json& stored, SceneObject* owner, bool prototypes);
    Component* CreateComponent(const Json& entry, SceneObject* owner, bool prototypes);
    void ReadTransform(const Json& transform, Transform& target);
    // Registers `object` under the stored id, when there is one.
    void RegisterId(const Json* stored, Object& object);

    ReadContext context_;
    AssetDatabase* assets_;
    const std::vector<Ref<Object>>* live_;
    std::map<std::int64_t, Object*> ids_;
    // Scene objects of a template: references to them read as none until the template is copied.
    std::set<std::int64_t> prototypeNodeIds_;
    std::vector<SceneObject*> objects_;
    std::vector<Component*> components_;
    std::vector<std::unique_ptr<Component>> prototypes_;
    std::vector<PendingFields> pending_;
    std::vector<ReadContext::Step> pendingPlaces_;
};

class HierarchyWriter : public ReferenceWriter
{
public:
    /// `assets` names loaded assets by GUID. With `liveExternal` (cloning), references to objects
    /// outside the written hierarchy are kept as {"live": k} into LiveObjects().
    HierarchyWriter(AssetDatabase* assets, bool liveExternal);

    /// Gives ids to `root` and everything below it; call for every root before the first Write.
    void Collect(const SceneObject& root);
    Json Write(const SceneObject& root);
    const std::vector<Ref<Object>>& LiveObjects() const noexcept { return live_; }

    Json Reference(const Object& target) override;

private:
    std::map<const Object*, std::int64_t> ids_;
    std::int64_t nextId_ = 1;
    AssetDatabase* assets_;
    bool liveExternal_;
    std::vector<Ref<Object>> live_;
    std::map<const Object*, std::size_t> liveIndex_;
    WriteContext context_;
};

} // namespace Engine
