/*
 * Converts JSON trees of scene objects into live objects or loose prototypes, and back again.
 * Reading takes two passes: Create or CreatePrototypes builds the objects, registers their ids and
 * only queues each component's field JSON, then ReadFields fills the fields, so a field can refer
 * to an object that comes later in the file. The queue points into the parsed document, which must
 * stay alive and unchanged until ReadFields is done. Writing mirrors this: Collect numbers a whole
 * tree before Write emits it, so Reference can turn a pointer into an id wherever the target sits.
 */
#include "platform/assets/HierarchyDocument.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Log.h"
#include "platform/serialization/FieldCodecs.h"
#include "platform/world/MissingComponent.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace Engine
{

namespace
{
// The members of the object `holder` under `keys` (null when absent), every other key reported as
// WarnUnknownKeys reports it: one walk over the members instead of a search for each key.
template <std::size_t N>
std::array<const Json*, N> KnownMembers(const Json& holder, const std::array<std::string_view, N>& keys,
                                        ReadContext& context, std::string_view what)
{
    // Slots start as null, which is how callers see an absent key. The pointers refer into
    // `holder`, and get_ref throws when it is not an object, so callers check is_object first.
    std::array<const Json*, N> members{};
    for (const auto& [key, value] : holder.get_ref<const Json::object_t&>())
    {
        // The position in `keys` is the slot in the result: "layer" is third in the scene object
        // list, so it fills members[2]. Callers unpack by position, so their binding names must
        // keep the order of their key list.
        const auto known = std::find(keys.begin(), keys.end(), key);
        if (known != keys.end())
            members[static_cast<std::size_t>(known - keys.begin())] = &value;
        else
        {
            ReadContext::Scope scope(context, key);
            context.Warn("unknown key of " + std::string(what));
        }
    }
    return members;
}

// An absent key leaves `value` untouched, so whatever the caller put there beforehand is the
// default.
template <class T> void ReadKey(const Json* stored, std::string_view key, T& value, ReadContext& context)
{
    if (stored == nullptr)
        return;
    ReadContext::Scope scope(context, key);
    FieldCodec<T>::Read(value, *stored, context);
}
} // namespace

HierarchyReader::HierarchyReader(std::string fileName, AssetDatabase* assets, const std::vector<Ref<Object>>* live)
    : context_(std::move(fileName), this), assets_(assets), live_(live)
{
}

// The objects come back without their component fields; ReadFields has to follow. The scene counts
// only for a node without a parent.
SceneObject* HierarchyReader::Create(const Json& node, Transform* parent, Scene* scene)
{
    return CreateNode(node, parent, scene, false);
}

// The result is one flat list: a node's transform, its components, then the same for each child.
// Ownership leaves the reader, but the queued fields still hold plain pointers to these
// components, so the caller must keep the list alive until ReadFields has run.
std::vector<std::unique_ptr<Component>> HierarchyReader::CreatePrototypes(const Json& node)
{
    CreateNode(node, nullptr, nullptr, true);
    return std::move(prototypes_);
}

SceneObject* HierarchyReader::CreateNode(const Json& node, Transform* parent, Scene* scene, bool prototypes)
{
    if (!node.is_object())
    {
        context_.Warn("expected a scene object, found " + std::string(DescribeJsonKind(node)));
        return nullptr;
    }
    const auto [storedName, storedActive, storedLayer, storedId, storedTransform, storedComponents, children] =
        KnownMembers<7>(node, {"name", "active", "layer", "id", "transform", "components", "children"}, context_,
                        "a scene object");
    // Name, active state and layer are read and checked for prototypes too, although only real
    // scene objects receive them.
    std::string name = "New Object";
    bool active = true;
    int layer = 0;
    ReadKey(storedName, "name", name, context_);
    ReadKey(storedActive, "active", active, context_);
    ReadKey(storedLayer, "layer", layer, context_);
    // A stored -1, for example, is reported and becomes 0, so SetLayer below only sees values in
    // range.
    if (layer < 0 || layer >= SceneObject::LayerCount)
    {
        ReadContext::Scope scope(context_, "layer");
        context_.Warn("a layer is a number from 0 to 31, found " + std::to_string(layer) +
                      "; the object keeps layer 0");
        layer = 0;
    }

    SceneObject* object = nullptr;
    Transform* transform = nullptr;
    if (prototypes)
    {
        // A prototype node has no scene object to register under its id. The id is remembered so
        // that FindLocal can tell a reference to such a node from a reference to nothing.
        if (storedId != nullptr && storedId->is_number_integer())
            prototypeNodeIds_.insert(storedId->get<std::int64_t>());
        auto prototype = std::make_unique<Transform>();
        transform = prototype.get();
        prototypes_.push_back(std::move(prototype));
    }
    else
    {
        object = &SceneObject::Create(std::move(name), parent, parent ? nullptr : scene);
        objects_.push_back(object);
        RegisterId(storedId, *object);
        transform = &object->GetTransform();
        object->SetLayer(layer);
        // Children made below an inactive object wait for its activation, like any inactive subtree.
        if (!active)
            object->SetActive(false);
    }
    // The transform goes in ahead of the node's own components, and LoadedObjects keeps that
    // order.
    components_.push_back(transform);
    // Position, rotation and scale hold no references, so they are applied at once instead of
    // being queued for ReadFields.
    if (storedTransform != nullptr)
    {
        ReadContext::Scope scope(context_, "transform");
        ReadTransform(*storedTransform, *transform);
    }

    if (storedComponents != nullptr)
        CreateComponents(*storedComponents, object, prototypes);

    if (children != nullptr)
    {
        ReadContext::Scope scope(context_, "children");
        // depth_ is 0 at the root and grows by one per level, which bounds the recursion. If the
        // limit were 2, the root, its children and its grandchildren would be created, and a
        // children list on a grandchild would be reported and dropped.
        if (!children->is_array())
            context_.Warn("expected an array of scene objects, found " + std::string(DescribeJsonKind(*children)));
        else if (depth_ >= MaxDocumentDepth)
            context_.Error("scene objects nested deeper than " + std::to_string(MaxDocumentDepth) +
                           " levels; the ones below are left out");
        else
        {
            ++depth_;
            for (std::size_t i = 0; i < children->size(); ++i)
            {
                ReadContext::Scope childScope(context_, i);
                // The result is not needed here: objects_ or prototypes_ already has the child,
                // and a null for a malformed entry does not stop its siblings.
                CreateNode((*children)[i], transform, scene, prototypes);
            }
            --depth_;
        }
    }
    // Null for prototypes, whose results are in prototypes_.
    return object;
}

void HierarchyReader::ReadTransform(const Json& stored, Transform& target)
{
    if (!stored.is_object())
    {
        context_.Warn("expected a transform object, found " + std::string(DescribeJsonKind(stored)));
        return;
    }
    const auto [storedId, storedPosition, storedRotation, storedScale] =
        KnownMembers<4>(stored, {"id", "position", "rotation", "scale"}, context_, "a transform");
    RegisterId(storedId, target);
    // Starting from the current values means that a file storing only "position" leaves rotation
    // and scale as they were.
    Vector3 position = target.LocalPosition();
    Quaternion rotation = target.LocalRotation();
    Vector3 scale = target.LocalScale();
    ReadKey(storedPosition, "position", position, context_);
    ReadKey(storedRotation, "rotation", rotation, context_);
    ReadKey(storedScale, "scale", scale, context_);
    target.SetLocalPosition(position);
    target.SetLocalRotation(rotation);
    target.SetLocalScale(scale);
}

void HierarchyReader::CreateComponents(const Json& stored, SceneObject* owner, bool prototypes)
{
    ReadContext::Scope scope(context_, "components");
    if (!stored.is_array())
    {
        context_.Warn("expected an array of components, found " + std::string(DescribeJsonKind(stored)));
        return;
    }
    for (std::size_t i = 0; i < stored.size(); ++i)
    {
        ReadContext::Scope entryScope(context_, i);
        // A rejected entry adds a null here, which LoadedObjects skips.
        components_.push_back(CreateComponent(stored[i], owner, prototypes));
    }
}

Component* HierarchyReader::CreateComponent(const Json& entry, SceneObject* owner, bool prototypes)
{
    if (!entry.is_object())
    {
        context_.Warn("expected a component, found " + std::string(DescribeJsonKind(entry)));
        return nullptr;
    }
    const auto [typeName, storedEnabled, storedId, fields] =
        KnownMembers<4>(entry, {"type", "enabled", "id", "fields"}, context_, "a component");
    // Without a type name there is nothing to keep the entry under, so it is dropped. An entry
    // with an unknown name is kept as a missing component further down.
    if (typeName == nullptr || !typeName->is_string())
    {
        context_.Warn("expected a component with a \"type\" name");
        return nullptr;
    }
    const std::string& name = typeName->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Instance().Find(name);

    // Every branch that cannot produce a component fills `problem` and leaves `component` empty,
    // which leads to the missing component below. The transform test must precede the general
    // component test, because a transform is a component as well and would otherwise be created a
    // second time.
    std::unique_ptr<Component> component;
    std::string problem;
    if (type == nullptr)
        problem = "unknown component type '" + name + "'";
    else if (Transform::StaticType().IsAssignableFrom(*type))
    {
        ReadContext::Scope scope(context_, "type");
        context_.Warn("a transform is stored under \"transform\", not among the components; skipped");
        return nullptr;
    }
    else if (!Component::StaticType().IsAssignableFrom(*type))
        problem = "'" + name + "' is not a component type";
    else if (type->IsAbstract() || !type->CanCreate())
        problem = "the component type '" + name + "' cannot be created";
    else
    {
        try
        {
            std::unique_ptr<Object> created = type->Create();
            if (auto* made = dynamic_cast<Component*>(created.get()))
            {
                // Ownership moves from the Object pointer to the Component pointer only after the
                // cast succeeded; otherwise `created` still destroys the object.
                created.release();
                component.reset(made);
            }
            else
                problem = "'" + name + "' did not create a component";
        }
        catch (const std::exception& error)
        {
            problem = "creating '" + name + "' failed: " + error.what();
        }
    }
    if (!component)
    {
        ReadContext::Scope scope(context_, "type");
        context_.Warn(problem + "; kept as a missing component");
        // The stored name and fields are kept so that HierarchyWriter::Write can put them back,
        // and saving does not lose data of a type that is unknown here. A null Json stands for an
        // entry without "fields".
        component = std::make_unique<MissingComponent>(name, fields != nullptr ? *fields : Json());
    }

    bool enabled = true;
    ReadKey(storedEnabled, "enabled", enabled, context_);
    // Set before the component is handed to its owner, so it is not attached with a different
    // enabled state first.
    component->SetEnabled(enabled);
    RegisterId(storedId, *component);
    Component* made = component.get();
    // Kept fields are not read, also for a stored "HostkitEngine.MissingComponent" (a type test is
    // cheaper than a dynamic_cast).
    const bool missing = MissingComponent::StaticType().IsAssignableFrom(made->GetType());
    if (fields != nullptr && !missing)
    {
        // All places share one array, and each entry records its start and length. Two components
        // on a root have the places components/0 and components/1, stored as start 0, length 2 and
        // start 2, length 2.
        const std::vector<ReadContext::Step>& place = context_.Place();
        pending_.push_back({made, fields, pendingPlaces_.size(), place.size()});
        pendingPlaces_.insert(pendingPlaces_.end(), place.begin(), place.end());
    }
    // `owner` is null for prototypes, so the list takes ownership instead.
    if (prototypes)
        prototypes_.push_back(std::move(component));
    else
        owner->AddComponent(std::move(component));
    return made;
}

// An id is optional; an object without one loads normally but cannot be the target of a local
// reference.
void HierarchyReader::RegisterId(const Json* stored, Object& object)
{
    if (stored == nullptr)
        return;
    ReadContext::Scope scope(context_, "id");
    auto id = Detail::ReadSigned(*stored, std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max(), context_);
    if (!id)
        return;
    // emplace does not overwrite. If two objects store id 5, both are loaded, and references to 5
    // reach the first one registered.
    if (!ids_.emplace(*id, &object).second)
        context_.Warn("the id " + std::to_string(*id) + " is used twice in the file; the first use keeps it");
}

// Call this once every tree of the file has been created, or references to objects not yet built
// will not resolve.
void HierarchyReader::ReadFields()
{
    // The stored place is a full place: the context's own path is empty between passes.
    const std::span<const ReadContext::Step> places(pendingPlaces_);
    // Nothing may be created through this reader during the loop: growing pending_ or
    // pendingPlaces_ could invalidate the iteration or the span.
    for (const PendingFields& pending : pending_)
    {
        // A component may have been destroyed since it was queued.
        if (pending.component->IsDestroyed())
            continue;
        ReadContext::Scope scope(context_, places.subspan(pending.placeBegin, pending.placeSize));
        ReadContext::Scope fieldsScope(context_, "fields");
        ReadObjectFields(*pending.component, *pending.fields, context_);
    }
    // Both are cleared together because the entries hold offsets into the places. This also drops
    // the pointers into the document, and a second call does nothing.
    pending_.clear();
    pendingPlaces_.clear();
}

// Scene objects come first, then transforms and components in creation order.
std::vector<Object*> HierarchyReader::LoadedObjects() const
{
    std::vector<Object*> loaded;
    loaded.reserve(objects_.size() + components_.size());
    loaded.assign(objects_.begin(), objects_.end());
    for (Component* component : components_)
        if (component != nullptr)
            loaded.push_back(component);
    return loaded;
}

Object* HierarchyReader::FindLocal(std::int64_t id, std::string& problem)
{
    if (const auto found = ids_.find(id); found != ids_.end())
        return found->second;
    // A null result with `problem` left alone means the id belongs to a template node, which
    // exists in the file but has no object. Only an id seen nowhere is described as a problem.
    if (!prototypeNodeIds_.contains(id))
        problem = "no object with id " + std::to_string(id) + " in this file";
    return nullptr;
}

Object* HierarchyReader::FindInAsset(const Guid& guid, std::optional<std::int64_t> id, std::string& problem)
{
    if (assets_ == nullptr)
    {
        problem = "no project is open to find the asset " + guid.ToString();
        return nullptr;
    }
    return assets_->Find(guid, id, problem);
}

// ---------------------------------------------------------------------------------------------

HierarchyWriter::HierarchyWriter(AssetDatabase* assets, bool liveExternal)
    : assets_(assets), liveExternal_(liveExternal), context_(this)
{
}

// Numbers the object, its components including the transform, then each child's subtree. If the
// next id is 1, an object with a transform and one other component takes 1 to 3, and its first
// child gets 4. Run it on every root before the first Write, so that references between roots are
// stored as local ids.
void HierarchyWriter::Collect(const SceneObject& root)
{
    ids_.emplace(&root, nextId_++);
    for (const auto& component : root.Components())
        if (!component->IsDestroyed())
            ids_.emplace(component.get(), nextId_++);
    const Transform& transform = root.GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i)
        Collect(transform.GetChild(i).GetSceneObject());
}

Json HierarchyWriter::Write(const SceneObject& root)
{
    const Transform& transform = root.GetTransform();
    Json node;
    node["name"] = root.Name();
    node["active"] = root.ActiveSelf();
    // Written only when set, so files of objects without one stay as they were.
    if (root.Layer() != 0)
        node["layer"] = root.Layer();
    // at() throws for an object that Collect did not number, so the tree must not gain objects or
    // components between the two calls.
    node["id"] = ids_.at(&root);
    node["transform"] = {{"id", ids_.at(&transform)},
                         {"position", FieldCodec<Vector3>::Write(transform.LocalPosition(), context_)},
                         {"rotation", FieldCodec<Quaternion>::Write(transform.LocalRotation(), context_)},
                         {"scale", FieldCodec<Vector3>::Write(transform.LocalScale(), context_)}};
    Json components = Json::array();
    for (const auto& component : root.Components())
    {
        // The transform has its own key above, and the reader rejects one listed among the
        // components.
        if (component->IsDestroyed() || component.get() == &transform)
            continue;
        Json entry;
        entry["id"] = ids_.at(component.get());
        entry["enabled"] = component->Enabled();
        if (const auto* missing = dynamic_cast<const MissingComponent*>(component.get()))
        {
            // Written under the original type name, not as a missing component, so the entry loads
            // normally once that type is known again.
            entry["type"] = missing->MissingTypeName();
            if (!missing->StoredFields().is_null())
                entry["fields"] = missing->StoredFields();
        }
        else
        {
            entry["type"] = component->GetType().FullName();
            entry["fields"] = WriteObjectFields(*component, context_);
        }
        components.push_back(std::move(entry));
    }
    node["components"] = std::move(components);
    Json children = Json::array();
    for (int i = 0; i < transform.ChildCount(); ++i)
        children.push_back(Write(transform.GetChild(i).GetSceneObject()));
    node["children"] = std::move(children);
    return node;
}

// The order of the tests matters: an object in the written trees gets a local id, and with
// liveExternal_ set everything else becomes a live index, even a loaded asset.
Json HierarchyWriter::Reference(const Object& target)
{
    if (const auto found = ids_.find(&target); found != ids_.end())
        return {{"id", found->second}};
    if (liveExternal_)
    {
        // The index is the target's position in live_, and a repeated target keeps its first one:
        // targets A, B, A give 0, 1, 0.
        const auto [entry, added] = liveIndex_.emplace(&target, live_.size());
        if (added)
            live_.emplace_back(const_cast<Object*>(&target));
        return {{"live", entry->second}};
    }
    if (assets_ != nullptr)
        if (const auto location = assets_->LocationOf(target))
        {
            // A main object is stored by GUID alone, so the reference does not depend on its id
            // within the file.
            if (location->IsMain)
                return {{"guid", location->File.ToString()}};
            return {{"guid", location->File.ToString()}, {"id", location->Id}};
        }
    Log::Warning("The reference to " + target.ToString() +
                 " cannot be stored: it is neither in the written objects nor a loaded asset with a GUID.");
    // Becomes a JSON null, so the rest of the tree is still written.
    return nullptr;
}

} // namespace Engine
