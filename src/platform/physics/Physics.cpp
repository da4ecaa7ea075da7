#include "platform/physics/Physics.h"

#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace Engine
{

namespace
{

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
    BoundsTest(const Ray& ray, float maxDistance) : maxDistance_(maxDistance)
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

    // Whether the ray may meet the box within the limit: a quick filter before the exact shape test.
    bool MayHit(const Bounds& bounds) const noexcept
    {
        const float center[3] = {bounds.center.x, bounds.center.y, bounds.center.z};
        const float extents[3] = {bounds.extents.x, bounds.extents.y, bounds.extents.z};
        float enter = 0;
        float exit = maxDistance_;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float low = center[axis] - extents[axis] - origin_[axis];
            const float high = center[axis] + extents[axis] - origin_[axis];
            if (parallel_[axis])
            {
                if (low > 0 || high < 0)
                    return false;
                continue;
            }
            const float toLow = low * inverse_[axis];
            const float toHigh = high * inverse_[axis];
            enter = std::max(enter, std::min(toLow, toHigh));
            exit = std::min(exit, std::max(toLow, toHigh));
        }
        return enter <= exit;
    }

private:
    float origin_[3];
    float inverse_[3];
    bool parallel_[3];
    float maxDistance_;
};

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
    const BoundsTest bounds(ray, maxDistance);
    RaycastHit candidate;
    for (const Collider* collider : colliders_)
    {
        collider->UpdateWorldShape();
        if (bounds.MayHit(collider->worldBounds_) && collider->CastWorldShape(ray, maxDistance, candidate))
            onHit(candidate);
    }
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    RaycastHit best;
    Cast(ray, maxDistance,
         [&best](const RaycastHit& candidate)
         {
             if (best.collider == nullptr || Nearer(candidate, best))
                 best = candidate;
         });
    if (best.collider == nullptr)
        return false;
    hit = best;
    return true;
}

void PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& hits, float maxDistance) const
{
    hits.clear();
    Cast(ray, maxDistance, [&hits](const RaycastHit& candidate) { hits.push_back(candidate); });
    std::sort(hits.begin(), hits.end(), Nearer);
}

void PhysicsWorld::Add(Collider& collider)
{
    collider.listIndex_ = colliders_.size();
    colliders_.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) noexcept
{
    Collider* last = colliders_.back();
    colliders_[collider.listIndex_] = last;
    last->listIndex_ = collider.listIndex_;
    colliders_.pop_back();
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
