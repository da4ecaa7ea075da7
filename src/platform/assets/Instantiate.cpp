/*
 * Makes copies by way of the stored form: a template already holds a node, a live object is first
 * written to one, and Build turns either into new objects with a HierarchyReader. CopyTemplate and
 * CopyLive supply the node and the placement, and the public functions lead into them.
 * InstantiateComponent copies the whole hierarchy and then finds the wanted component by its place
 * in order.
 */
#include "platform/assets/Instantiate.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/HierarchyDocument.h"
#include "platform/assets/Project.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <algorithm>

namespace Engine
{

namespace
{
// Where the root of a copy goes. An empty position or rotation leaves the value the stored node
// gave.
struct Placement
{
    Transform* parent;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
};

// Builds the copy of a stored node; `components` receives the copies in stored order.
SceneObject& Build(const Json& node, const std::string& sourceName, const std::vector<Ref<Object>>* live,
                   const Placement& placement, std::vector<Component*>* components = nullptr)
{
    World& world = World::Current();
    Project* project = Project::CurrentOrNull();
    AssetDatabase* assets = project ? &project->Assets() : nullptr;
    HierarchyReader reader("copy of " + sourceName, assets, live);
    // The stored data was checked when it was loaded; a copy does not report it again.
    reader.Context().SetQuiet(true);

    // Opened before `loads`, so it closes after it: the after-load steps come before the created
    // and enabled steps.
    World::LifecycleBatch lifecycle(world);
    std::optional<AssetDatabase::LoadBatch> loads;
    if (assets != nullptr)
        loads.emplace(*assets);
    // The active scene matters only to a copy without a parent; with one, the scene argument is
    // null.
    SceneObject* root = reader.Create(node, placement.parent, placement.parent ? nullptr : &world.ActiveScene());
    if (root == nullptr)
        throw InvalidOperationException("'" + sourceName + "' holds no scene object to copy.");
    root->SetName(root->Name() + "(Clone)");
    Transform& transform = root->GetTransform();
    // The pose is set while the lifecycle batch is open, so a created step already finds the copy
    // in its final place.
    if (placement.position)
        transform.SetPosition(*placement.position);
    if (placement.rotation)
        transform.SetRotation(placement.rotation->OrIdentity());
    reader.ReadFields();
    const std::vector<Object*> loaded = reader.LoadedObjects();
    if (loads)
        loads->AddLoaded(loaded);
    else
        RunAfterLoad(loaded);
    // Skipped components stay in the list as null, so an index into the stored order still fits.
    if (components != nullptr)
        *components = reader.Components();
    return *root;
}

SceneObject& CopyTemplate(const ObjectTemplate& source, const Placement& placement,
                          std::vector<Component*>* components = nullptr)
{
    if (!source.RootNode().is_object())
        throw InvalidOperationException("The template '" + source.Name() + "' holds no stored hierarchy.");
    return Build(source.RootNode(), source.Name(), nullptr, placement, components);
}

SceneObject& CopyLive(const SceneObject& source, Placement placement)
{
    source.ThrowIfDestroyed();
    // Without an asset database, references out of the hierarchy, to assets too, are written as
    // indexes into LiveObjects(). The writer must therefore outlive the Build call below.
    HierarchyWriter writer(nullptr, true);
    writer.Collect(source);
    const Json node = writer.Write(source);
    if (placement.parent == nullptr)
    {
        // The node stores local values. A source at local x = 2 under an unrotated, unscaled
        // parent at x = 1 stands at x = 3, and without this its copy at the scene root would land
        // at x = 2.
        const Transform& original = source.GetTransform();
        placement.position = placement.position.value_or(original.Position());
        placement.rotation = placement.rotation.value_or(original.Rotation());
    }
    return Build(node, source.Name(), &writer.LiveObjects(), placement);
}
} // namespace

SceneObject& Instantiate(const ObjectTemplate& source, Transform* parent, std::optional<Vector3> position,
                         std::optional<Quaternion> rotation)
{
    return CopyTemplate(source, {parent, position, rotation});
}

SceneObject& Instantiate(const SceneObject& source, Transform* parent, std::optional<Vector3> position,
                         std::optional<Quaternion> rotation)
{
    return CopyLive(source, {parent, position, rotation});
}

Component& InstantiateComponent(const Component& source, Transform* parent, std::optional<Vector3> position,
                                std::optional<Quaternion> rotation)
{
    const Placement placement{parent, position, rotation};
    // A prototype in a template has no scene object, so it is looked up by its slot in the owning
    // template, which indexes the copies in stored order.
    if (Project* project = Project::CurrentOrNull())
        if (auto* owner = dynamic_cast<ObjectTemplate*>(project->Assets().MainObjectOf(source)))
            if (const auto slot = owner->SlotOf(source))
            {
                std::vector<Component*> copies;
                CopyTemplate(*owner, placement, &copies);
                if (*slot < copies.size() && copies[*slot] != nullptr)
                    return *copies[*slot];
            }

    // A live component: its place among the live components of its object is its place in the copy.
    const SceneObject& owner = source.GetSceneObject();
    // Destroyed components are not counted: with A, a destroyed B and C, the source C gets index
    // 1.
    std::size_t index = 0;
    for (const auto& component : owner.Components())
    {
        if (component.get() == &source)
            break;
        if (!component->IsDestroyed())
            ++index;
    }
    SceneObject& copy = CopyLive(owner, placement);
    std::size_t live = 0;
    // The && keeps `live` from advancing on destroyed components. For index 1 the first live
    // component compares 0 and the second compares 1 and is returned.
    for (const auto& component : copy.Components())
        if (!component->IsDestroyed() && live++ == index)
            return *component;
    throw InvalidOperationException("The copy of '" + owner.Name() + "' lacks the copied component.");
}

} // namespace Engine
