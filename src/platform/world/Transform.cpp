/*
 * Keeps a pose relative to the parent and works out world values on demand by walking the parent
 * chain up to the root. World setters go the other way: they bring the wanted value into the
 * parent's space and store it as a local one. Changes of the local pose or the parent call Touch,
 * so caches can tell that something moved. The tree itself is owned by SceneObject and Scene
 * through vectors of unique_ptr, so re-parenting and reordering move ownership between or within
 * those vectors.
 */
#include "platform/world/Transform.h"

#include "platform/world/Reflect.h"
#include "platform/world/Scene.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace Engine
{

TARN_DEFINE_TYPE(Transform) {}

Vector3 Transform::Position() const
{
    Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& position)
{
    Transform* parent = Parent();
    // The parent's inverse matrix takes the world point into its space: under an unrotated parent
    // at (10, 0, 0) with scale 2, world (14, 0, 0) is stored as (2, 0, 0).
    localPosition_ = parent ? parent->WorldToLocalMatrix().MultiplyPoint3x4(position) : position;
    Touch();
}

Quaternion Transform::Rotation() const
{
    Quaternion rotation = localRotation_;
    // Each ancestor is multiplied on the left because the child's rotation applies first. Scale
    // plays no part here.
    for (Transform* parent = Parent(); parent != nullptr; parent = parent->Parent())
        rotation = parent->localRotation_ * rotation;
    return rotation;
}

void Transform::SetRotation(const Quaternion& rotation)
{
    Transform* parent = Parent();
    Quaternion world = rotation.OrIdentity();
    localRotation_ = parent ? Quaternion::Inverse(parent->Rotation()) * world : world;
    Touch();
}

Vector3 Transform::LossyScale() const
{
    // The world matrix with the world rotation taken off; its diagonal is the scale along the
    // object's own axes (exact unless rotated parents scale unevenly, which shears).
    const Matrix4x4 unrotated = Matrix4x4::Rotate(Quaternion::Inverse(Rotation())) * LocalToWorldMatrix();
    return {unrotated(0, 0), unrotated(1, 1), unrotated(2, 2)};
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation)
{
    SetPosition(position);
    SetRotation(rotation);
}

Matrix4x4 Transform::LocalToWorldMatrix() const
{
    // A loop, not a recursion: hierarchies from files can be deep.
    Matrix4x4 matrix = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    for (const Transform* parent = Parent(); parent != nullptr; parent = parent->Parent())
        matrix = Matrix4x4::TRS(parent->localPosition_, parent->localRotation_, parent->localScale_) * matrix;
    return matrix;
}

Matrix4x4 Transform::WorldToLocalMatrix() const
{
    return LocalToWorldMatrix().Inverse();
}

Vector3 Transform::TransformPoint(const Vector3& point) const
{
    return LocalToWorldMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const
{
    return WorldToLocalMatrix().MultiplyPoint3x4(point);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const
{
    return Rotation() * direction;
}

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const
{
    return Quaternion::Inverse(Rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const
{
    return LocalToWorldMatrix().MultiplyVector(vector);
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const
{
    return WorldToLocalMatrix().MultiplyVector(vector);
}

void Transform::Translate(const Vector3& translation, Space relativeTo)
{
    // Self turns the offset by the world rotation but does not scale it: an object of scale 2 told
    // to move (0, 0, 1) travels one world unit.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulerAngles, Space relativeTo)
{
    Quaternion delta = Quaternion::Euler(eulerAngles);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle)
{
    Quaternion delta = Quaternion::AngleAxis(angle, axis);
    // The offset from the point is turned and added back: half a turn about the up axis through
    // the origin takes (1, 0, 0) to (-1, 0, 0).
    SetPosition(point + delta * (Position() - point));
    SetRotation(delta * Rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp)
{
    Vector3 forward = worldPosition - Position();
    if (forward.SqrMagnitude() > 0)
        SetRotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp)
{
    LookAt(target.Position(), worldUp);
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

Transform* Transform::Parent() const
{
    SceneObject* parent = GetSceneObject().parent_;
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    SceneObject& self = GetSceneObject();
    SceneObject* newParent = parent ? &parent->GetSceneObject() : nullptr;
    // With the same parent the pose and the change stamp stay, but the object still moves to the
    // end of its siblings.
    if (newParent == self.parent_)
    {
        SetAsLastSibling();
        return;
    }
    // A cycle would make the loops over the parent chain run forever.
    for (SceneObject* ancestor = newParent; ancestor != nullptr; ancestor = ancestor->parent_)
        if (ancestor == &self)
            throw InvalidOperationException("A scene object cannot become a child of itself or of its descendants.");

    // The world pose is only needed to keep it; pools re-parent instances on every spawn.
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    if (worldPositionStays)
    {
        position = Position();
        rotation = Rotation();
        scale = LossyScale();
    }
    const bool wasActive = self.ActiveInHierarchy();

    // An object made a root stays in its own scene; one given a parent takes the parent's scene.
    Scene& scene = newParent ? *newParent->scene_ : *self.scene_;
    auto& oldSiblings = SiblingsOf(self.parent_, *self.scene_);
    // From the back: a pool hands out the instance it parked last, its holder's last child.
    const auto found = std::find_if(oldSiblings.rbegin(), oldSiblings.rend(),
                                    [&self](const auto& candidate) { return candidate.get() == &self; });
    std::unique_ptr<SceneObject> owned = std::move(*found);
    // The forward iterator to the slot just emptied, as base() of a reverse iterator points one
    // element further on.
    oldSiblings.erase(std::next(found).base());
    self.parent_ = newParent;
    Touch();
    SiblingsOf(newParent, scene).push_back(std::move(owned));
    if (self.scene_ != &scene)
        self.VisitDepthFirst(true,
                             [&scene](const SceneObject& member) { const_cast<SceneObject&>(member).scene_ = &scene; });

    if (worldPositionStays)
    {
        // These setters go through Parent(), so they must run after parent_ is switched.
        SetPosition(position);
        SetRotation(rotation);
        if (parent == nullptr)
            localScale_ = scale;
        else
        {
            // The wanted world rotation and scale are brought into the parent's space and the new
            // local rotation is taken off, which leaves the local scale on the diagonal: world
            // scale 3 under an unrotated parent of scale 2 gives 1.5.
            const Matrix4x4 local = Matrix4x4::Rotate(Quaternion::Inverse(localRotation_)) *
                                    parent->WorldToLocalMatrix() * Matrix4x4::TRS(Vector3::Zero(), rotation, scale);
            localScale_ = {local(0, 0), local(1, 1), local(2, 2)};
        }
    }
    // Done last, because the steps this starts may move or destroy the object and must find the
    // hierarchy complete.
    const bool nowActive = self.ActiveInHierarchy();
    if (wasActive != nowActive)
        World::Current().HierarchyActivationChanged(self, nowActive);
}

Transform& Transform::Root()
{
    Transform* root = this;
    while (Transform* parent = root->Parent())
        root = parent;
    return *root;
}

int Transform::ChildCount() const
{
    return static_cast<int>(GetSceneObject().children_.size());
}

Transform& Transform::GetChild(int index) const
{
    const auto& children = GetSceneObject().children_;
    if (index < 0 || index >= static_cast<int>(children.size()))
        throw ArgumentOutOfRangeException("index", std::to_string(index), "Transform child out of bounds");
    return children[static_cast<std::size_t>(index)]->GetTransform();
}

int Transform::GetSiblingIndex() const
{
    SceneObject& self = GetSceneObject();
    const auto& siblings = SiblingsOf(self.parent_, *self.scene_);
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &self)
            return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index)
{
    SceneObject& self = GetSceneObject();
    auto& siblings = SiblingsOf(self.parent_, *self.scene_);
    const auto from = static_cast<std::size_t>(GetSiblingIndex());
    // The slot counts after the removal: in A, B, C, D, moving A to 2 gives B, C, A, D. A negative
    // index is clamped to the first slot, a huge one to the last.
    const auto to = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size()) - 1));
    std::unique_ptr<SceneObject> owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(to), std::move(owned));
}

void Transform::SetAsLastSibling()
{
    SetSiblingIndex(std::numeric_limits<int>::max());
}

bool Transform::IsChildOf(const Transform& parent) const
{
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* transform = this; transform != nullptr; transform = transform->Parent())
        if (transform == &parent)
            return true;
    return false;
}

// Takes the first child with a matching name at each level and does not go back: with two children
// named a, just the first is searched for a/b. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty() && current != nullptr)
    {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (int i = 0; i < current->ChildCount() && next == nullptr; ++i)
            if (current->GetChild(i).GetSceneObject().Name() == name)
                next = &current->GetChild(i);
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

void Transform::DetachChildren()
{
    // Each call takes the first child out of the list, so the children become roots in their old
    // order.
    while (ChildCount() > 0)
        GetChild(0).SetParent(nullptr, true);
}

std::vector<std::unique_ptr<SceneObject>>& Transform::SiblingsOf(SceneObject* parent, Scene& scene)
{
    return parent ? parent->children_ : scene.roots_;
}

} // namespace Engine
