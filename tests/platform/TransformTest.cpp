/*
 * Checks how transforms combine through parents: world position, rotation and scale, changes of
 * parent, sibling order, path lookup and very deep chains. Poses are set in local space and
 * compared in world space, or the other way round, with a small tolerance for rounding.
 */
#include "support/Expect.h"
#include "support/SceneFixture.h"

#include "platform/math/Mathf.h"

namespace
{

using Engine::Quaternion;
using Engine::Vector3;

using Testing::ExpectNear;

// The lengths of the object's three axes in world space.
Vector3 WorldAxisLengths(const Engine::Transform& transform)
{
    // Vectors take on rotation and scale but not position, so each unit axis comes back as long as
    // the scale along it; a pure rotation gives {1, 1, 1}.
    return {transform.TransformVector(Vector3::Right()).Magnitude(),
            transform.TransformVector(Vector3::Up()).Magnitude(),
            transform.TransformVector(Vector3::Forward()).Magnitude()};
}

class TransformTest : public Testing::SceneFixture
{
};

TEST_F(TransformTest, WorldValuesComeThroughRotatedAndScaledParents)
{
    auto& parent = Create("Parent").GetTransform();
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    auto& child = Create("Child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {3, 0, 0}); // forward of the parent is world right, scaled by 2
    EXPECT_LT(Quaternion::Angle(child.Rotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(child.InverseTransformPoint(child.TransformPoint({1, 2, 3})), {1, 2, 3});

    child.SetPosition({0, 5, 0});
    ExpectNear(child.Position(), {0, 5, 0});
    // From the parent at x = 1 the target is offset by {-1, 5, 0}. World x is the parent's local
    // z, and the scale of 2 halves the offset, giving y = 2.5 and z = -0.5.
    ExpectNear(child.LocalPosition(), {0, 2.5f, -0.5f});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOneAsAsked)
{
    auto& parent = Create("Parent").GetTransform();
    parent.SetLocalScale({2, 1, 1});
    parent.SetLocalPosition({0, 1, 0});
    auto& child = Create("Child").GetTransform();
    child.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    child.SetLocalPosition({4, 0, 0});

    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {4, 0, 0});
    // The child's z axis lies along the parent's stretched x, so keeping the pose means halving
    // the child's scale on z, not on x.
    ExpectNear(WorldAxisLengths(child), {1, 1, 1});
    EXPECT_LT(Quaternion::Angle(child.Rotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);

    child.SetParent(nullptr, false);
    // Without a parent, the kept local position is the world position.
    ExpectNear(child.Position(), child.LocalPosition());
    EXPECT_EQ(child.Parent(), nullptr);
}

TEST_F(TransformTest, SiblingOrderAndPaths)
{
    auto& root = Create("Root").GetTransform();
    auto& a = Create("A", &root).GetTransform();
    auto& b = Create("B", &root).GetTransform();
    Create("Leaf", &b);
    EXPECT_EQ(root.Find("B/Leaf")->GetSceneObject().Name(), "Leaf");
    EXPECT_EQ(root.Find("B/Missing"), nullptr);
    // The order becomes B, A, which moves A to index 1.
    b.SetAsFirstSibling();
    EXPECT_EQ(&root.GetChild(0), &b);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    EXPECT_THROW(root.GetChild(2), Engine::ArgumentOutOfRangeException);
    // A is a child of Root, so this would make Root its own ancestor.
    EXPECT_THROW(root.SetParent(&a), Engine::InvalidOperationException) << "no cycles";
}

TEST_F(TransformTest, DeepHierarchiesDoNotExhaustTheStack)
{
    Engine::Transform* deepest = &Create("Level 0").GetTransform();
    for (int level = 1; level < 5000; ++level)
    {
        deepest = &Create("Level", deepest).GetTransform();
        deepest->SetLocalPosition({0, 1, 0});
    }
    // The root stays at 0 and the 4999 levels below it add 1 each; the tolerance is wider for a
    // sum this long.
    ExpectNear(deepest->Position(), {0, 4999, 0}, 1e-2f);
}

} // namespace
