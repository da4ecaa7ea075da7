/*
 * Checks the type queries of AssemblyUtility against a small class tree held in the engine's type
 * registry. The suite set-up registers Shape, three classes below it and one class outside the
 * tree. The tests then ask for derived types, for instances of them and for the types under a
 * namespace, and compare members as well as order, so the order of registration is part of the
 * expected results.
 */
#include "core/AssemblyUtility.h"

#include "platform/world/Reflect.h"

#include <gtest/gtest.h>

#include <algorithm>

using Tarn::Core::AssemblyUtility;

namespace RegistryTests
{
class Shape : public Engine::Object
{
    TARN_OBJECT(Shape, Engine::Object, "Tarn.RegistryTests.Shape")
public:
    virtual int Corners() const = 0;
};

class Circle : public Shape
{
    TARN_OBJECT(Circle, Shape, "Tarn.RegistryTests.Circle")
public:
    int Corners() const override { return 0; }
};

// Leaves Corners pure, so the class stays abstract: a search below Shape has to pass through it to
// reach Triangle without listing it.
class Polygon : public Shape
{
    TARN_OBJECT(Polygon, Shape, "Tarn.RegistryTests.Polygon")
};

class Triangle : public Polygon
{
    TARN_OBJECT(Triangle, Polygon, "Tarn.RegistryTests.Shapes.Triangle")
public:
    int Corners() const override { return 3; }
};

// The full name begins with the same characters as "Tarn.RegistryTests", but "Extra" follows
// without a dot. A plain text prefix match would wrongly take this type in.
class Unrelated : public Engine::Object
{
    TARN_OBJECT(Unrelated, Engine::Object, "Tarn.RegistryTestsExtra.Unrelated")
};

TARN_DEFINE_TYPE(Shape) {}
TARN_DEFINE_TYPE(Circle) {}
TARN_DEFINE_TYPE(Polygon) {}
TARN_DEFINE_TYPE(Triangle) {}
TARN_DEFINE_TYPE(Unrelated) {}

class AssemblyUtilityTest : public ::testing::Test
{
protected:
    // Runs once for the suite. Circle goes in before Triangle, and the expected lists below repeat
    // that order.
    static void SetUpTestSuite()
    {
        auto& registry = Engine::TypeRegistry::Instance();
        registry.Register<Shape>();
        registry.Register<Circle>();
        registry.Register<Polygon>();
        registry.Register<Triangle>();
        registry.Register<Unrelated>();
    }
};

TEST_F(AssemblyUtilityTest, DerivedTypesAreConcreteAndInRegistrationOrder)
{
    const Tarn::Core::TypeSet shapes = AssemblyUtility::GetDerivedTypes(Shape::StaticType());
    EXPECT_EQ((std::vector<std::string>{"Circle", "Triangle"}), shapes.names);
    EXPECT_EQ((std::vector<const Engine::TypeInfo*>{&Circle::StaticType(), &Triangle::StaticType()}), shapes.types);

    // The type asked about is not part of its own result, so Polygon yields Triangle alone and a
    // leaf yields nothing.
    EXPECT_EQ(std::vector<std::string>{"Triangle"}, AssemblyUtility::GetDerivedTypes(Polygon::StaticType()).names);
    EXPECT_TRUE(AssemblyUtility::GetDerivedTypes(Triangle::StaticType()).names.empty());
}

TEST_F(AssemblyUtilityTest, InstancesOfEveryDerivedType)
{
    const auto set = AssemblyUtility::InstanceAllDerivedTypes<Shape>();
    ASSERT_EQ(2u, set.instances.size());
    EXPECT_EQ((std::vector<std::string>{"Circle", "Triangle"}), set.names);
    EXPECT_EQ(&Circle::StaticType(), &set.instances[0]->GetType());
    // names and instances run in parallel: index 1 is Triangle in both, and its three corners show
    // that the override is reached through Shape.
    EXPECT_EQ(3, set.instances[1]->Corners());
}

TEST_F(AssemblyUtilityTest, ModulesAreNamespacePrefixes)
{
    const auto inModule = AssemblyUtility::GetTypes("Tarn.RegistryTests");
    EXPECT_EQ((std::vector<const Engine::TypeInfo*>{&Shape::StaticType(), &Circle::StaticType(), &Polygon::StaticType(),
                                                    &Triangle::StaticType()}),
              inModule);
    // A nested namespace belongs to its parent's result above and can also be asked for by itself.
    EXPECT_EQ(std::vector<const Engine::TypeInfo*>{&Triangle::StaticType()},
              AssemblyUtility::GetTypes("Tarn.RegistryTests.Shapes"));
    // A full type name is not a namespace, so it matches nothing, while the empty name below
    // matches the whole registry.
    EXPECT_TRUE(AssemblyUtility::GetTypes("Tarn.RegistryTests.Circle").empty());
    EXPECT_EQ(Engine::TypeRegistry::Instance().AllTypes(), AssemblyUtility::GetTypes(""));
}
} // namespace RegistryTests
