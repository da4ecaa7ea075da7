#pragma once
// Raycasts against the colliders of the current world. Only live colliders take part (enabled, on
// an object active in the hierarchy); they join the world's collider list in their enabled step and
// leave it in their disabled step. Casting calls no component code, so it is safe from any step.
//
// A ray that starts inside (or on the surface of) a collider hits it at distance 0, at the ray's
// origin, with the normal facing back along the ray. A ray with a zero direction hits nothing, and
// so does a negative or NaN maximum distance.

#include "platform/math/Ray.h"
#include "platform/math/Vector.h"
#include "platform/world/World.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace Engine
{

class Collider;

struct RaycastHit
{
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

struct Physics
{
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    /// The nearest hit within `maxDistance` (ties: the collider made first); false, leaving `hit`
    /// untouched, when nothing is hit. Throws InvalidOperationException when there is no world.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity);
    /// Clears `hits` and fills it with every hit within `maxDistance`, nearest first (ties: the
    /// collider made first). Reusing the vector keeps the cast free of allocation.
    static void RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = Infinity);
};

/// The colliders of one world, reached through World::Service<PhysicsWorld>().
class PhysicsWorld : public WorldService
{
public:
    explicit PhysicsWorld(World& world);

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Physics::Infinity) const;
    void RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance = Physics::Infinity) const;

    /// The number of live colliders.
    std::size_t ColliderCount() const noexcept { return colliders_.size(); }

private:
    friend class Collider;

    // A world-space box as its corners (centre minus and plus extents, as the ray filter needs them).
    struct Box
    {
        float lo[3];
        float hi[3];
        bool operator==(const Box&) const = default;
    };
    // A node of the bounding-volume tree. A leaf holds `count` entries of order_ from `first`; an
    // inner node (count 0) has its children at the next index and at `first`.
    struct Node
    {
        Box box;
        std::uint32_t first;
        std::uint32_t count;
    };

    // Calls `onHit` for each live collider the ray hits, in no particular order. `onHit` returns
    // the distance beyond which further hits no longer matter.
    template <class OnHit> void Cast(const Ray& ray, float maxDistance, OnHit&& onHit) const;
    // Brings the colliders' world shapes and the tree up to date when a collider came, went or
    // changed shape, or a watched transform changed.
    void Refresh() const;
    void Build() const;
    std::uint32_t BuildNode(std::uint32_t begin, std::uint32_t end) const;
    void Refit() const;
    void Add(Collider& collider);
    void Remove(Collider& collider) noexcept;
    void TreeChanged() noexcept { treeStale_ = true; }

    // Unordered; hits are ordered by distance and creation order, so swap-removal is fine.
    std::vector<Collider*> colliders_;

    // The tree over the colliders' world bounds: boxes_ parallels colliders_, order_ lists their
    // indexes leaf by leaf. Colliders whose bounds are not finite stay out of it and are tested on
    // every cast.
    mutable std::vector<Box> boxes_;
    mutable std::vector<std::uint32_t> order_;
    mutable std::vector<Node> nodes_;
    mutable std::vector<std::uint32_t> unbounded_;
    // The leaf of each collider, and the nodes whose boxes a refit must redo.
    mutable std::vector<std::uint32_t> leafOf_;
    mutable std::vector<bool> moved_;
    mutable bool treeStale_ = true;
    mutable std::uint64_t seenChanges_ = 0;
};

/// Registers the collider types with the type registry; calling it again changes nothing.
void RegisterPhysicsTypes();

} // namespace Engine
