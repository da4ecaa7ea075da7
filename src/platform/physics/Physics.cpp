/*
 * Answers raycasts by walking a tree of boxes over the current world's live colliders and running
 * the exact shape test only where a box may be hit. Adding or removing a collider merely marks the
 * tree stale; the next castable ray brings shapes, boxes and tree up to date first. A changed list
 * or shape rebuilds the tree, while moved transforms usually only refit its boxes. Nearest-hit and
 * all-hits queries share one traversal and differ in the callback, which decides how far later
 * boxes still matter. These caches are mutable, so even a const cast writes shared state.
 */
#include "platform/physics/Physics.h"

#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/world/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

namespace
{

// Equal distances still have one fixed winner: of two hits at 5, creation sequence 7 comes before
// 9. std::sort needs a strict order, which a NaN distance would break.
bool Nearer(const RaycastHit& a, const RaycastHit& b) noexcept
{
    if (a.distance != b.distance)
        return a.distance < b.distance;
    return a.collider->CreationSequence() < b.collider->CreationSequence();
}

// A ray made ready for quick tests against world-space boxes.
class BoundsTest
{
public:
    BoundsTest(const Ray& ray, float maxDistance) : limit_(maxDistance)
    {
        const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
        const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
        for (int axis = 0; axis < 3; ++axis)
        {
            origin_[axis] = origin[axis];
            parallel_[axis] = direction[axis] == 0;
            inverse_[axis] = parallel_[axis] ? 0 : 1.0f / direction[axis];
        }
    }

    // Boxes the ray enters only beyond `limit` are turned away from now on.
    void SetLimit(float limit) noexcept { limit_ = limit; }

    // Whether the ray may meet the box within the limit: a quick filter before the exact shape test.
    // Every step is monotonic in the corners, so a box that holds another passes whenever it does.
    template <class Box> bool MayHit(const Box& box) const noexcept
    {
        // Slab test: each axis narrows the stretch of ray inside the box, and starting at 0 drops
        // boxes behind the origin. From x = 0 along +x, a box from 2 to 4 gives enter 2 and exit
        // 4; a limit of 1.5 turns it away, a limit of 2 still passes, which keeps ties alive.
        float enter = 0;
        float exit = limit_;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float low = box.lo[axis] - origin_[axis];
            const float high = box.hi[axis] - origin_[axis];
            if (parallel_[axis])
            {
                if (low > 0 || high < 0)
                    return false;
                continue;
            }
            const float toLow = low * inverse_[axis];
            const float toHigh = high * inverse_[axis];
            // The running value goes first: std::max and std::min return their first argument when
            // the other is NaN, as 0 times infinity gives, so enter and exit never turn NaN.
            enter = std::max(enter, std::min(toLow, toHigh));
            exit = std::min(exit, std::max(toLow, toHigh));
        }
        return enter <= exit;
    }

private:
    float origin_[3];
    float inverse_[3];
    bool parallel_[3];
    float limit_;
};

// Leaves hold up to this many colliders: a few box tests are cheaper than another level.
constexpr std::uint32_t LeafSize = 4;

// A median split halves every range, so the depth stays far below this for any count of colliders.
constexpr int MaxTreeDepth = 64;

// Corners at minus and plus infinity sum to NaN, which would break the ordering BuildNode splits
// by, so Build keeps such boxes out of the tree.
template <class Box> bool IsFinite(const Box& box) noexcept
{
    for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(box.lo[axis]) || !std::isfinite(box.hi[axis]))
            return false;
    return true;
}

template <class Box> void Enclose(Box& box, const Box& other) noexcept
{
    for (int axis = 0; axis < 3; ++axis)
    {
        box.lo[axis] = std::min(box.lo[axis], other.lo[axis]);
        box.hi[axis] = std::max(box.hi[axis], other.hi[axis]);
    }
}

} // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance)
{
    return World::Current().Service<PhysicsWorld>().Raycast(ray, hit, maxDistance);
}

void Physics::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance)
{
    World::Current().Service<PhysicsWorld>().RaycastAll(ray, hits, maxDistance);
}

PhysicsWorld::PhysicsWorld(World&) {}

template <class OnHit> void PhysicsWorld::Cast(const Ray& ray, float maxDistance, OnHit&& onHit) const
{
    if (!Collider::IsCastable(ray, maxDistance))
        return;
    // Must come before any index is used: it makes boxes_ and order_ match colliders_ and
    // refreshes the world shapes that CastWorldShape reads.
    Refresh();
    BoundsTest bounds(ray, maxDistance);
    RaycastHit candidate;
    const auto test = [&](std::uint32_t index)
    {
        // The exact test gets the full maxDistance, not the shrunken limit, so a candidate may lie
        // beyond the best so far and onHit has to compare.
        if (bounds.MayHit(boxes_[index]) && colliders_[index]->CastWorldShape(ray, maxDistance, candidate))
            bounds.SetLimit(onHit(candidate));
    };
    for (const std::uint32_t index : unbounded_)
        test(index);
    if (nodes_.empty())
        return;
    // Each inner node swaps one entry for two, so the stack grows by one per level: 1000 colliders
    // split 8 times down to leaves of at most 4, needing 9 slots at most.
    std::uint32_t stack[MaxTreeDepth];
    int size = 0;
    stack[size++] = 0;
    while (size > 0)
    {
        const std::uint32_t at = stack[--size];
        const Node& node = nodes_[at];
        if (!bounds.MayHit(node.box))
            continue;
        if (node.count > 0)
        {
            for (std::uint32_t i = node.first; i < node.first + node.count; ++i)
                test(order_[i]);
            continue;
        }
        stack[size++] = node.first;
        stack[size++] = at + 1;
    }
}

void PhysicsWorld::Refresh() const
{
    if (!treeStale_ && seenChanges_ == Transform::WatchedChangeCount())
        return;
    bool moved = false;
    boxes_.resize(colliders_.size());
    for (std::size_t i = 0; i < colliders_.size(); ++i)
    {
        const Collider& collider = *colliders_[i];
        collider.UpdateWorldShape();
        const Bounds& world = collider.worldBounds_;
        const Box box{
            {world.center.x - world.extents.x, world.center.y - world.extents.y, world.center.z - world.extents.z},
            {world.center.x + world.extents.x, world.center.y + world.extents.y, world.center.z + world.extents.z}};
        if (box == boxes_[i])
            continue;
        // A box that is or was not finite moves between the tree and the list beside it.
        treeStale_ = treeStale_ || !IsFinite(box) || !IsFinite(boxes_[i]);
        boxes_[i] = box;
        if (!treeStale_)
            moved_[leafOf_[i]] = true;
        moved = true;
    }
    // Refreshing records the chains and watches their transforms, which moves no count.
    seenChanges_ = Transform::WatchedChangeCount();
    // A refit keeps the grouping and only redoes boxes, so it cannot take in colliders that were
    // added, removed or moved to the unbounded list.
    if (treeStale_)
        Build();
    else if (moved)
        Refit();
    treeStale_ = false;
}

void PhysicsWorld::Build() const
{
    order_.clear();
    unbounded_.clear();
    nodes_.clear();
    for (std::uint32_t i = 0; i < colliders_.size(); ++i)
        (IsFinite(boxes_[i]) ? order_ : unbounded_).push_back(i);
    if (!order_.empty())
        BuildNode(0, static_cast<std::uint32_t>(order_.size()));
    leafOf_.resize(colliders_.size());
    for (std::uint32_t at = 0; at < nodes_.size(); ++at)
        if (nodes_[at].count > 0)
            for (std::uint32_t i = nodes_[at].first; i < nodes_[at].first + nodes_[at].count; ++i)
                leafOf_[order_[i]] = at;
    moved_.assign(nodes_.size(), false);
}

// Expects begin < end. The node is stored before its children, so the left child lands at at + 1
// and only the right child's index needs keeping.
std::uint32_t PhysicsWorld::BuildNode(std::uint32_t begin, std::uint32_t end) const
{
    const auto at = static_cast<std::uint32_t>(nodes_.size());
    Node node{boxes_[order_[begin]], begin, end - begin};
    // Twice the centres, which orders them just as well.
    Box centres{};
    for (std::uint32_t i = begin; i < end; ++i)
    {
        const Box& box = boxes_[order_[i]];
        Enclose(node.box, box);
        for (int axis = 0; axis < 3; ++axis)
        {
            const float centre = box.lo[axis] + box.hi[axis];
            centres.lo[axis] = i == begin ? centre : std::min(centres.lo[axis], centre);
            centres.hi[axis] = i == begin ? centre : std::max(centres.hi[axis], centre);
        }
    }
    nodes_.push_back(node);
    if (end - begin <= LeafSize)
        return at;

    // Split at the median along the axis where the centres spread most.
    int axis = 0;
    for (int other = 1; other < 3; ++other)
        if (centres.hi[other] - centres.lo[other] > centres.hi[axis] - centres.lo[axis])
            axis = other;
    // Splitting by count rather than position divides even colliders with equal centres, which
    // bounds the depth: 9 gives 4 and 5, and the 5 then gives 2 and 3.
    const std::uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(order_.begin() + begin, order_.begin() + middle, order_.begin() + end,
                     [this, axis](std::uint32_t a, std::uint32_t b)
                     {
                         const Box& first = boxes_[a];
                         const Box& second = boxes_[b];
                         return first.lo[axis] + first.hi[axis] < second.lo[axis] + second.hi[axis];
                     });
    BuildNode(begin, middle);
    const std::uint32_t right = BuildNode(middle, end);
    // Written through the index because the recursion grows nodes_ and may move it. The range set
    // above gives way here: first becomes the right child, and count 0 marks an inner node.
    nodes_[at].first = right;
    nodes_[at].count = 0;
    return at;
}

void PhysicsWorld::Refit() const
{
    // Children come after their parent, so one pass from the back sees them first; a node whose
    // children kept their boxes keeps its own.
    for (std::size_t at = nodes_.size(); at-- > 0;)
    {
        Node& node = nodes_[at];
        if (node.count > 0)
        {
            if (!moved_[at])
                continue;
            node.box = boxes_[order_[node.first]];
            for (std::uint32_t i = node.first + 1; i < node.first + node.count; ++i)
                Enclose(node.box, boxes_[order_[i]]);
            continue;
        }
        if (!moved_[at + 1] && !moved_[node.first])
            continue;
        // The mark moves up to the parent and is cleared below, so the next refit starts with none
        // set.
        moved_[at] = true;
        moved_[at + 1] = false;
        moved_[node.first] = false;
        node.box = nodes_[at + 1].box;
        Enclose(node.box, nodes_[node.first].box);
    }
    // The root has no parent to clear its mark. It exists, as only a changed finite box leads
    // here.
    moved_[0] = false;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    // Kept apart from hit so that a miss leaves the caller's value alone.
    RaycastHit best;
    Cast(ray, maxDistance,
         [&best](const RaycastHit& candidate)
         {
             if (best.collider == nullptr || Nearer(candidate, best))
                 best = candidate;
             // A collider at the same distance may still win the tie.
             return best.distance;
         });
    if (best.collider == nullptr)
        return false;
    hit = best;
    return true;
}

void PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance) const
{
    hits.clear();
    Cast(ray, maxDistance,
         [&hits, maxDistance](const RaycastHit& candidate)
         {
             hits.push_back(candidate);
             // The limit never shrinks, since farther hits count too.
             return maxDistance;
         });
    std::sort(hits.begin(), hits.end(), Nearer);
}

void PhysicsWorld::Add(Collider& collider)
{
    collider.listIndex_ = colliders_.size();
    colliders_.push_back(&collider);
    treeStale_ = true;
}

// The last collider takes the freed slot: removing B from A B C D leaves A D C, with D's index now
// 1. The collider must be in the list, since its stored index picks the slot.
void PhysicsWorld::Remove(Collider& collider) noexcept
{
    Collider* last = colliders_.back();
    colliders_[collider.listIndex_] = last;
    last->listIndex_ = collider.listIndex_;
    colliders_.pop_back();
    treeStale_ = true;
}

void RegisterPhysicsTypes()
{
    TypeRegistry& registry = TypeRegistry::Instance();
    registry.Register<Collider>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<Rigidbody>();
}

} // namespace Engine
