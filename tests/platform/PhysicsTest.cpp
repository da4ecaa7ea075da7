/*
 * Builds small scenes of box and sphere colliders and checks what rays find in them: distance,
 * contact point, normal, order and liveness. The fixture's helpers create a scene object with one
 * collider and hand back a reference, and the tests then cast through the static Physics calls or
 * straight at one collider. Expected numbers are worked out from centre and half extent, so a unit
 * box at z = 5 is met at 4.5 from the origin. Most tests mutate the same scene step by step and
 * cast again after each step, so the order of statements matters: each expected distance builds on
 * the earlier changes. The last test compares the shared query with a brute-force loop over a
 * crowd.
 */
#include "support/AllocationCounter.h"
#include "support/Expect.h"
#include "support/SceneFixture.h"

#include "platform/assets/HierarchyDocument.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/serialization/Serialization.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

using Engine::BoxCollider;
using Engine::Collider;
using Engine::Physics;
using Engine::Quaternion;
using Engine::Ray;
using Engine::RaycastHit;
using Engine::SceneObject;
using Engine::SphereCollider;
using Engine::Vector3;

namespace
{

constexpr float Tolerance = 1e-4f;

using Testing::ExpectNear;

// SetUp runs before each test, so when several tests share a process the type registration is
// repeated and has to bear that.
class PhysicsTest : public Testing::SceneFixture
{
protected:
    void SetUp() override { Engine::RegisterPhysicsTypes(); }

    // The parent is attached before SetPosition, which sets a world position, so the box lands at
    // the given place even under a moved parent. The scene object owns the collider; the reference
    // is good only until that object is destroyed.
    BoxCollider& Box(const Vector3& position, const Vector3& size = Vector3::One(), Engine::Transform* parent = nullptr)
    {
        SceneObject& object = Create("Box", parent);
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    SphereCollider& Sphere(const Vector3& position, float radius)
    {
        SceneObject& object = Create("Sphere");
        object.GetTransform().SetPosition(position);
        auto& sphere = object.AddComponent<SphereCollider>();
        sphere.SetRadius(radius);
        return sphere;
    }
    // The distance at which a ray hits anything, or -1.
    static float HitDistance(const Ray& ray, float maxDistance = Physics::Infinity)
    {
        // Real hit distances are never negative, so -1 cannot be confused with a hit at the ray's
        // origin, which reports 0.
        RaycastHit hit;
        return Physics::Raycast(ray, hit, maxDistance) ? hit.distance : -1.0f;
    }
};

// One row of a cast table. The distance and normal are read only when a hit is expected, so rows
// for misses fill them with placeholders.
struct Cast
{
    const char* name;
    Ray ray;
    float maxDistance;
    bool hits;
    float distance;
    Vector3 normal;
};

// Runs each row against the whole scene and requires the hit to be on the given collider. The
// contact point is not listed in the table: it is derived from the ray and the expected distance,
// which ties the three results together.
void CheckCasts(const std::vector<Cast>& casts, const Collider& expected)
{
    for (const Cast& cast : casts)
    {
        SCOPED_TRACE(cast.name);
        RaycastHit hit;
        // A failed ASSERT leaves only this helper: the remaining rows are skipped, but the calling
        // test carries on after the call.
        ASSERT_EQ(Physics::Raycast(cast.ray, hit, cast.maxDistance), cast.hits);
        if (!cast.hits)
            continue;
        EXPECT_EQ(hit.collider, &expected);
        EXPECT_NEAR(hit.distance, cast.distance, Tolerance);
        ExpectNear(hit.point, cast.ray.GetPoint(cast.distance));
        ExpectNear(hit.normal, cast.normal);
    }
}

TEST_F(PhysicsTest, BoxHitsReportDistancePointAndOutwardNormal)
{
    // A 2-unit cube centred at z = 5 spans z from 4 to 6 and x and y from -1 to 1. The front face
    // is therefore 4 away from the origin, and a ray at y = 1.5 clears the top. The slanted ray
    // covers 4 along z while rising 0.8, so its length is 4 * sqrt(1 + 0.04), about 4.079:
    // distance is measured along the ray, not along z. The last two rows show that the distance
    // limit is inclusive.
    BoxCollider& box = Box({0, 0, 5}, {2, 2, 2});
    constexpr float inf = Physics::Infinity;
    CheckCasts(
        {
            {"front face", Ray({0, 0, 0}, Vector3::Forward()), inf, true, 4, {0, 0, -1}},
            {"side face", Ray({5, 0.5f, 5}, Vector3::Left()), inf, true, 4, {1, 0, 0}},
            {"bottom face", Ray({0, -5, 5}, Vector3::Up()), inf, true, 4, {0, -1, 0}},
            {"slanted", Ray({0, 0, 0}, {0, 0.2f, 1}), inf, true, 4 * std::sqrt(1.04f), {0, 0, -1}},
            {"passes above", Ray({0, 1.5f, 0}, Vector3::Forward()), inf, false, 0, {}},
            {"points away", Ray({0, 0, 0}, Vector3::Back()), inf, false, 0, {}},
            {"limit short of the face", Ray({0, 0, 0}, Vector3::Forward()), 3.9f, false, 0, {}},
            {"limit at the face", Ray({0, 0, 0}, Vector3::Forward()), 4, true, 4, {0, 0, -1}},
        },
        box);
}

TEST_F(PhysicsTest, SphereHitsAndGrowsWithTheLargestAxisScale)
{
    // For the off-centre ray at x = 0.6 the half chord is sqrt(1 - 0.36) = 0.8, so it enters at 5
    // - 0.8 = 4.2, and the offset from the centre is already the unit normal. The ray starting at
    // z = 7 is past the far side at z = 6.
    SphereCollider& sphere = Sphere({0, 0, 5}, 1);
    constexpr float inf = Physics::Infinity;
    CheckCasts(
        {
            {"centre line", Ray({0, 0, 0}, Vector3::Forward()), inf, true, 4, {0, 0, -1}},
            {"off centre", Ray({0.6f, 0, 0}, Vector3::Forward()), inf, true, 4.2f, {0.6f, 0, -0.8f}},
            {"passes beside", Ray({1.1f, 0, 0}, Vector3::Forward()), inf, false, 0, {}},
            {"behind the ray", Ray({0, 0, 7}, Vector3::Forward()), inf, false, 0, {}},
        },
        sphere);

    // Under a (1, 3, 1) scale the sphere keeps its shape with radius 3.
    sphere.GetTransform().SetLocalScale({1, 3, 1});
    // At x = 2.5 the half chord is sqrt(9 - 6.25) = sqrt(2.75), about 1.658, giving a distance
    // near 3.342. Dividing the offset by the radius 3 makes the normal unit length. With the
    // unscaled radius of 1 this ray would miss.
    CheckCasts({{"scaled", Ray({2.5f, 0, 0}, Vector3::Forward()), inf, true, 5 - std::sqrt(2.75f),
                 Vector3(2.5f, 0, -std::sqrt(2.75f)) / 3.0f}},
               sphere);
}

TEST_F(PhysicsTest, RotatedScaledAndOffsetBoxTurnsWithItsObject)
{
    // Local x (scaled by 4) turns to world -z; the box centre sits one unit along local y.
    BoxCollider& box = Box({0, 0, 0});
    box.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    box.GetTransform().SetLocalScale({4, 1, 1});
    box.SetCenter({0, 1, 0});
    constexpr float inf = Physics::Infinity;
    CheckCasts(
        {
            {"along x", Ray({-10, 1, 0}, Vector3::Right()), inf, true, 9.5f, {-1, 0, 0}},
            {"along z", Ray({0, 1, -10}, Vector3::Forward()), inf, true, 8, {0, 0, -1}},
            {"below the offset box", Ray({-10, 0.25f, 0}, Vector3::Right()), inf, false, 0, {}},
        },
        box);
}

TEST_F(PhysicsTest, CastsFollowEveryChangeOfTheTransformItsParentsAndTheShape)
{
    // The probe stays fixed while one thing changes at a time, so a wrong distance points at the
    // change that was not picked up. Each step starts from the state the previous one left.
    SceneObject& parent = Create("Parent");
    SceneObject& other = Create("Other");
    other.GetTransform().SetPosition({0, 0, 20});
    BoxCollider& box = Box({0, 0, 5}, Vector3::One(), &parent.GetTransform());
    const Ray probe({0, 0, 0}, Vector3::Forward());
    ASSERT_NEAR(HitDistance(probe), 4.5f, Tolerance);

    const auto expectDistance = [&](const char* after, float distance)
    {
        SCOPED_TRACE(after);
        EXPECT_NEAR(HitDistance(probe), distance, Tolerance);
    };
    Engine::Transform& up = parent.GetTransform();
    Engine::Transform& self = box.GetTransform();
    // The local offset of 5 puts the centre at z = 7 and the front at 6.5. Doubling the parent's
    // scale then gives a centre at 2 + 10 = 12 and a half extent of 1, so 11. The quarter turn
    // swings the box out to x = 10, clear of the ray.
    up.SetPosition({0, 0, 2});
    expectDistance("parent moves", 6.5f);
    up.SetLocalScale({2, 2, 2});
    expectDistance("parent scales", 11);
    up.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    expectDistance("parent turns away", -1);
    up.SetLocalRotation(Quaternion::Identity());
    expectDistance("parent turns back", 11);
    // Keeping the world place also keeps the world scale of 2, though the new parent is unscaled.
    // The later size and centre steps depend on this.
    self.SetParent(&other.GetTransform());
    expectDistance("reparented keeping its world place", 11);
    // The old parent's memory goes; the recorded chain still names it.
    world.DestroyImmediate(parent);
    Step();
    expectDistance("old parent destroyed", 11);
    // The parent moves 10 further, taking the centre from 12 to 22 and the front face to 21.
    other.GetTransform().SetPosition({0, 0, 30});
    expectDistance("new parent moves", 21);
    self.SetPosition({0, 0, 3});
    expectDistance("own position", 2);
    // Size and centre are local, so both are doubled in the world. A size of 2 gives a half extent
    // of 2 around z = 3, hence 1; a centre offset of 1 then shifts the box by 2, hence 3.
    box.SetSize({2, 2, 2});
    expectDistance("size", 1);
    box.SetCenter({0, 0, 1});
    expectDistance("center", 3);
}

TEST_F(PhysicsTest, OnlyLiveCollidersAreHit)
{
    BoxCollider& box = Box({0, 0, 5});
    SceneObject& object = box.GetSceneObject();
    const Ray probe({0, 0, 0}, Vector3::Forward());
    auto& physics = world.Service<Engine::PhysicsWorld>();

    // Disabling takes the collider out of the physics world's count as well as out of the casts.
    box.SetEnabled(false);
    EXPECT_EQ(HitDistance(probe), -1);
    EXPECT_EQ(physics.ColliderCount(), 0u);
    box.SetEnabled(true);
    EXPECT_NEAR(HitDistance(probe), 4.5f, Tolerance);

    SceneObject& holder = Create("Holder");
    box.GetTransform().SetParent(&holder.GetTransform());
    holder.SetActive(false);
    EXPECT_EQ(HitDistance(probe), -1);
    // The collider is disabled while its parent is already inactive, so its own flag has to be
    // remembered separately from the parent's state.
    box.SetEnabled(false);
    holder.SetActive(true);
    EXPECT_EQ(HitDistance(probe), -1) << "enabling the parent must not bring back a disabled collider";
    box.SetEnabled(true);
    EXPECT_NEAR(HitDistance(probe), 4.5f, Tolerance);

    // A destroyed collider stays until its destroy takes effect at the end of the frame.
    Engine::SceneObject& second = Box({0, 0, 8}).GetSceneObject();
    world.Destroy(object);
    EXPECT_NEAR(HitDistance(probe), 4.5f, Tolerance);
    Step();
    EXPECT_NEAR(HitDistance(probe), 7.5f, Tolerance);
    world.DestroyImmediate(second);
    EXPECT_EQ(HitDistance(probe), -1);
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

TEST_F(PhysicsTest, RaysStartingInsideHitAtTheirOriginAndDegenerateCastsMiss)
{
    // The point (0.5, 0.25, 0) from the centre is inside both shapes: within the half extent of 1
    // for the box, and about 0.56 from the centre of the unit sphere. A ray from inside has no
    // entry face, so the normal is the reversed ray direction.
    BoxCollider& box = Box({0, 0, 0}, {2, 2, 2});
    SphereCollider& sphere = Sphere({10, 0, 0}, 1);
    // The casts to the base pointer give the braced list a single element type; a box pointer and
    // a sphere pointer would not deduce to one.
    for (const Collider* collider : {static_cast<const Collider*>(&box), static_cast<const Collider*>(&sphere)})
    {
        SCOPED_TRACE(collider->GetType().FullName());
        const Vector3 inside = collider->GetTransform().Position() + Vector3(0.5f, 0.25f, 0);
        for (const Vector3& direction : {Vector3::Forward(), Vector3(1, -1, 0.5f)})
        {
            const Ray ray(inside, direction);
            RaycastHit hit;
            ASSERT_TRUE(collider->Raycast(ray, Physics::Infinity, hit));
            EXPECT_EQ(hit.collider, collider);
            EXPECT_EQ(hit.distance, 0);
            EXPECT_EQ(hit.point, inside);
            ExpectNear(hit.normal, -ray.direction);
        }
    }

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Degenerate
    {
        const char* name;
        Ray ray;
        float maxDistance;
    };
    // Direction is assigned to the field directly so that the NaN reaches the cast without going
    // through the two-argument constructor.
    Ray unnormalised;
    unnormalised.origin = {0, 0, -5};
    unnormalised.direction = {0, 0, nan};
    for (const Degenerate& cast : std::vector<Degenerate>{
             {"zero direction from inside", Ray({0, 0, 0}, Vector3::Zero()), Physics::Infinity},
             {"zero direction outside", Ray({0, 0, -5}, Vector3::Zero()), Physics::Infinity},
             {"NaN origin", Ray({nan, 0, 0}, Vector3::Forward()), Physics::Infinity},
             {"NaN direction", unnormalised, Physics::Infinity},
             {"negative limit", Ray({0, 0, -5}, Vector3::Forward()), -1},
             {"NaN limit", Ray({0, 0, -5}, Vector3::Forward()), nan},
         })
    {
        SCOPED_TRACE(cast.name);
        // A fresh hit for each cast makes the null check meaningful: a miss must not leave a
        // collider in the result.
        RaycastHit hit;
        EXPECT_FALSE(Physics::Raycast(cast.ray, hit, cast.maxDistance));
        EXPECT_EQ(hit.collider, nullptr);
    }

    // Squashed flat by a zero scale, the box has no inside left to hit.
    box.GetTransform().SetLocalScale({1, 0, 1});
    EXPECT_EQ(HitDistance(Ray({0, 0, -5}, Vector3::Forward())), -1);
    EXPECT_EQ(HitDistance(Ray({0, 0, 0}, Vector3::Forward())), -1);
    // A zero size leaves a flat face, which rays crossing it still hit.
    box.GetTransform().SetLocalScale(Vector3::One());
    box.SetSize({2, 2, 0});
    EXPECT_NEAR(HitDistance(Ray({0, 0, -5}, Vector3::Forward())), 5, Tolerance);
}

TEST_F(PhysicsTest, RaycastAllSortsNearestFirstThenByCreationAndAllocatesNothingWhenReused)
{
    // Creation order differs from distance order on purpose. Front faces lie at 8.5, 2.5, 5.5 and
    // 2.5, and the two at 2.5 can only be told apart by which was created first.
    BoxCollider& far = Box({0, 0, 9});
    BoxCollider& nearA = Box({0, 0, 3});
    BoxCollider& middle = Box({0, 0, 6});
    BoxCollider& nearB = Box({0, 0, 3});
    Box({0, 5, 6}); // off the ray
    const Ray probe({0, 0, 0}, Vector3::Forward());

    // The list starts with seven stale entries but four colliders are on the ray, so the query
    // must replace the contents, not append to them.
    std::vector<RaycastHit> hits(7);
    Physics::RaycastAll(probe, hits);
    std::vector<const Collider*> order;
    for (const RaycastHit& hit : hits)
        order.push_back(hit.collider);
    EXPECT_EQ(order, (std::vector<const Collider*>{&nearA, &nearB, &middle, &far}));

    // Moving the first-made collider out of the list's first place keeps the tie order.
    nearA.SetEnabled(false);
    // Enabling again must not count as a new creation, or nearB would win the tie.
    nearA.SetEnabled(true);
    RaycastHit nearest;
    ASSERT_TRUE(Physics::Raycast(probe, nearest));
    EXPECT_EQ(nearest.collider, &nearA);
    // With a limit of 6 the far box at 8.5 drops out and the middle one at 5.5 stays.
    Physics::RaycastAll(probe, hits, 6);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, &nearA);
    EXPECT_EQ(hits[2].collider, &middle);

    // The baseline is taken after the earlier casts, when the hit list already has enough
    // capacity. Moving a collider in each pass makes the loop cover casts after a change, not just
    // repeated identical ones.
    const auto before = Testing::AllocationCount();
    for (int i = 0; i < 10; ++i)
    {
        nearA.GetTransform().SetPosition({0, 0, 3.0f + static_cast<float>(i) * 0.01f});
        Physics::RaycastAll(probe, hits);
        Physics::Raycast(probe, nearest);
    }
    EXPECT_EQ(Testing::AllocationCount(), before);
    EXPECT_EQ(hits.size(), 4u);
}

TEST_F(PhysicsTest, CollidersLoadTheirFieldsFromSceneData)
{
    std::string error;
    const auto document = Engine::ParseDocument(R"({ "name": "Target", "transform": { "position": [0, 0, 10] },
        "components": [
          { "type": "HostkitEngine.BoxCollider", "fields": { "center": [0, 1, 0], "size": [2, 4, 6] } },
          { "type": "HostkitEngine.SphereCollider", "enabled": false, "fields": { "radius": 2.5 } },
          { "type": "HostkitEngine.SphereCollider" } ] })",
                                                "Target.scene", error);
    ASSERT_TRUE(document) << error;
    Engine::HierarchyReader reader("Target.scene", nullptr);
    SceneObject* object = nullptr;
    {
        // Objects are created first and their fields filled in second, both inside one batch whose
        // scope ends before anything is checked.
        Engine::World::LifecycleBatch batch(world);
        object = reader.Create(*document, nullptr, &world.ActiveScene());
        reader.ReadFields();
    }
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(log.Warnings().empty());
    auto* box = object->GetComponent<BoxCollider>();
    const auto spheres = object->GetComponents<SphereCollider>();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(spheres.size(), 2u);
    EXPECT_EQ(box->Center(), Vector3(0, 1, 0));
    EXPECT_EQ(box->Size(), Vector3(2, 4, 6));
    EXPECT_EQ(spheres[0]->Radius(), 2.5f);
    EXPECT_FALSE(spheres[0]->Enabled());
    // The second sphere has no fields in the document, so it must keep the defaults: radius 0.5
    // and a zero centre.
    EXPECT_EQ(spheres[1]->Radius(), 0.5f);
    EXPECT_EQ(spheres[1]->Center(), Vector3::Zero());

    // The box (front face at z = 7) is live with its loaded shape; the disabled sphere is not.
    std::vector<RaycastHit> hits;
    // The ray at y = 2.5 only meets the box if the loaded shape is used: centre y 1 and height 4
    // reach from -1 to 3, and depth 6 around z = 10 puts the front at 7.
    Physics::RaycastAll(Ray({0, 2.5f, 0}, Vector3::Forward()), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, box);
    EXPECT_NEAR(hits[0].distance, 7, Tolerance);
}

} // namespace

// Casts into a crowd go through a tree of bounds; they must find exactly what testing every live
// collider alone finds, in the same order, however the crowd moves, changes or thins out.
TEST_F(PhysicsTest, CastsIntoACrowdMatchTestingEveryColliderAlone)
{
    std::vector<Collider*> colliders;
    std::vector<Engine::Transform*> groups;
    std::uint32_t seed = 12345;
    // A small generator with a fixed seed, so runs repeat the same sequence of values. Unsigned
    // arithmetic wraps by definition. The top 24 bits fit a float exactly and are divided by 2^24,
    // so next(30) gives values from -15 up to, but not including, 15.
    const auto next = [&seed](float range)
    {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * range;
    };
    for (int i = 0; i < 400; ++i)
    {
        // Twenty groups of twenty. Members follow their group's index, so groups[1] holds
        // colliders 20 to 39, and even indices are boxes while odd ones are spheres. The casts and
        // index choices further down rely on both facts.
        if (i % 20 == 0)
        {
            groups.push_back(&Create("Group").GetTransform());
            groups.back()->SetPosition({next(30), next(30), next(30)});
        }
        SceneObject& object = Create("Member", groups.back());
        object.GetTransform().SetLocalPosition({next(6), next(6), next(6)});
        object.GetTransform().SetLocalRotation(Quaternion::Euler(next(360), next(360), 0));
        if (i % 2 == 0)
            colliders.push_back(&object.AddComponent<BoxCollider>());
        else
            colliders.push_back(&object.AddComponent<SphereCollider>());
    }
    std::vector<Ray> rays;
    for (int i = 0; i < 60; ++i)
        rays.emplace_back(Vector3{next(40), next(40), next(40)}, Vector3{next(2), next(2), next(2)});
    rays.emplace_back(Vector3{0, 0, -40}, Vector3::Forward()); // along an axis: parallel slabs

    // Call this after each change to the crowd. It works out the expected hits by asking the live
    // colliders one by one, then demands the same from both scene queries, with and without a
    // limit of 25.
    const auto check = [&](const char* after)
    {
        SCOPED_TRACE(after);
        std::vector<RaycastHit> hits;
        for (const Ray& ray : rays)
            for (const float limit : {Physics::Infinity, 25.0f})
            {
                std::vector<const Collider*> expected;
                // Pairs compare by distance first and creation sequence second, which is the order
                // promised by RaycastAll, so a plain sort yields the expected list.
                std::vector<std::pair<float, std::uint64_t>> keys;
                for (const Collider* collider : colliders)
                {
                    RaycastHit alone;
                    // The collider is asked directly here, so disabled or inactive ones have to be
                    // filtered out by hand.
                    if (collider->IsActiveAndEnabled() && collider->Raycast(ray, limit, alone))
                        keys.emplace_back(alone.distance, collider->CreationSequence());
                }
                std::sort(keys.begin(), keys.end());
                Physics::RaycastAll(ray, hits, limit);
                ASSERT_EQ(hits.size(), keys.size());
                for (std::size_t i = 0; i < hits.size(); ++i)
                {
                    // Distances are compared exactly: the tree may only decide which colliders are
                    // tested, never alter the result of a test.
                    EXPECT_EQ(hits[i].distance, keys[i].first);
                    EXPECT_EQ(hits[i].collider->CreationSequence(), keys[i].second);
                }
                RaycastHit nearest;
                ASSERT_EQ(Physics::Raycast(ray, nearest, limit), !hits.empty());
                if (!hits.empty())
                {
                    EXPECT_EQ(nearest.collider, hits.front().collider);
                }
            }
    };
    check("built");
    // Only group transforms are touched, so the members' world bounds change without their own
    // local values changing.
    for (std::size_t i = 0; i < groups.size(); i += 3)
        groups[i]->SetPosition({next(30), next(30), next(30)});
    check("groups moved");
    for (std::size_t i = 0; i < colliders.size(); i += 7)
        colliders[i]->GetTransform().SetLocalScale({3, 0.5f, 2});
    // These two grow far beyond their neighbours, so bounds kept from before the change would hide
    // hits.
    static_cast<BoxCollider*>(colliders[10])->SetSize({20, 20, 20});
    static_cast<SphereCollider*>(colliders[11])->SetRadius(12);
    check("scaled and resized");
    for (std::size_t i = 0; i < colliders.size(); i += 5)
        colliders[i]->SetEnabled(false);
    // Some members of this group were already disabled on their own just above, so both ways of
    // being out of play overlap.
    groups[4]->GetSceneObject().SetActive(false);
    colliders.push_back(&Box({0, 0, 0}, {8, 8, 8}));
    check("thinned out and joined");
    // A NaN position has no usable bounds, and 1e30 is a finite float whose square overflows. Such
    // members must not upset the results for the rest of the crowd.
    colliders[3]->GetTransform().SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    groups[1]->SetLocalScale({1e30f, 1e30f, 1e30f});
    check("bounds that are not finite");
    // Restoring ordinary values checks that the non-finite bounds leave nothing behind.
    colliders[3]->GetTransform().SetPosition({1, 2, 3});
    groups[1]->SetLocalScale(Vector3::One());
    check("finite again");
}
