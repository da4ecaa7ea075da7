/*
 * Checks component lookup, activity in the hierarchy, destruction and handles on small objects
 * built in each test. The local types form a base class, a class derived from it that also
 * implements an interface, and an unrelated component, so lookups can be asked by exact type, base
 * or interface. The ObjectTest cases need no scene and work on bare engine objects whose memory
 * they own, which lets them separate destroying an object from freeing it.
 */
#include "support/SceneFixture.h"

#include "platform/world/Reflect.h"

using Strings = std::vector<std::string>;

namespace
{

// Has no engine base class, so finding or holding a component through it means crossing to a type
// unrelated to Component.
struct ISwitch
{
    virtual ~ISwitch() = default;
    virtual int Id() const = 0;
};

class Base : public Engine::Component
{
    TARN_OBJECT(Base, Engine::Component, "Testing.Base")
};
TARN_DEFINE_TYPE(Base) {}

// With two bases, the ISwitch part generally lies at another address than the component, so
// lookups and handles must convert the pointer and not just reinterpret it.
class Derived : public Base, public ISwitch
{
    TARN_OBJECT(Derived, Base, "Testing.Derived")

public:
    int Id() const override { return 7; }
};
TARN_DEFINE_TYPE(Derived) {}

class Other : public Engine::Component
{
    TARN_OBJECT(Other, Engine::Component, "Testing.Other")
};
TARN_DEFINE_TYPE(Other) {}

class SceneObjectTest : public Testing::SceneFixture
{
};

TEST_F(SceneObjectTest, LookupsMatchBaseClassesAndInterfacesInComponentOrder)
{
    auto& object = Create("A");
    auto& other = object.AddComponent<Other>();
    auto& base = object.AddComponent<Base>();
    auto& derived = object.AddComponent<Derived>();
    // Derived is a Base as well, so both match; the single lookup returns the one added first.
    EXPECT_EQ(object.GetComponent<Base>(), &base);
    EXPECT_EQ(object.GetComponents<Base>(), (std::vector<Base*>{&base, &derived}));
    EXPECT_EQ(object.GetComponent<ISwitch>(), &derived);
    EXPECT_EQ(object.GetComponent<Engine::Component>(), &object.GetTransform()) << "the transform comes first";
    EXPECT_EQ(object.GetComponent(Base::StaticType()), &base);
    // Asking a component searches the object it belongs to, so Other finds its sibling.
    EXPECT_EQ(other.GetComponent<Derived>(), &derived);
    EXPECT_EQ(object.GetComponent<Engine::SceneObject>(), nullptr);
}

TEST_F(SceneObjectTest, ComponentsInChildrenAreDepthFirstOwnObjectFirstInactiveOnRequest)
{
    auto& root = Create("Root");
    auto& a = Create("A", &root.GetTransform());
    auto& a1 = Create("A1", &a.GetTransform());
    auto& b = Create("B", &root.GetTransform());
    for (Engine::SceneObject* object : {&root, &a, &a1, &b})
        object->AddComponent<Other>();
    // Makes A1 inactive in the hierarchy too, although its own flag stays set; the search without
    // inactive objects must drop both.
    a.SetActive(false);

    auto names = [](const std::vector<Other*>& found)
    {
        Strings result;
        for (Other* other : found)
            result.push_back(other->Name());
        return result;
    };
    EXPECT_EQ(names(root.GetComponentsInChildren<Other>(true)), (Strings{"Root", "A", "A1", "B"}));
    EXPECT_EQ(names(root.GetComponentsInChildren<Other>(false)), (Strings{"Root", "B"}));
    // The object the search starts from gets no exception: A is inactive and so is everything
    // below it, which leaves null.
    EXPECT_EQ(a.GetComponentInChildren<Other>(false), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Other>(true)->Name(), "A");
}

TEST_F(SceneObjectTest, ActiveInHierarchyNeedsEveryAncestorActive)
{
    auto& root = Create("Root");
    auto& child = Create("Child", &root.GetTransform());
    root.SetActive(false);
    // The object's own flag is untouched by the parent; only the combined state changes.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(child.ActiveInHierarchy()) << "moving out of an inactive parent activates";
}

TEST_F(SceneObjectTest, EngineBackedMembersOfADestroyedObjectThrow)
{
    auto& object = Create("A");
    Engine::DestroyImmediate(object);
    EXPECT_THROW(object.GetTransform(), Engine::DestroyedObjectException);
    EXPECT_THROW(object.GetComponent<Other>(), Engine::DestroyedObjectException);
    EXPECT_THROW(object.AddComponent<Other>(), Engine::DestroyedObjectException);
    EXPECT_EQ(object.Name(), "A") << "plain members stay safe";
}

TEST_F(SceneObjectTest, AddComponentByTypeRefusesNonComponents)
{
    auto& object = Create("A");
    EXPECT_THROW(object.AddComponent(Engine::SceneObject::StaticType()), Engine::ArgumentException);
    // A transform is a component, but an object already has one from the start, so adding another
    // is refused.
    EXPECT_THROW(object.AddComponent(Engine::Transform::StaticType()), Engine::ArgumentException);
    EXPECT_NE(dynamic_cast<Other*>(&object.AddComponent(Other::StaticType())), nullptr);
}

TEST_F(SceneObjectTest, ComponentNameIsItsObjectsName)
{
    auto& object = Create("Switch");
    auto& other = object.AddComponent<Other>();
    EXPECT_EQ(other.Name(), "Switch");
    // The name belongs to the object, so setting it through a component renames the object.
    other.SetName("Renamed");
    EXPECT_EQ(object.Name(), "Renamed");
    EXPECT_EQ(other.ToString(), "Renamed (Testing.Other)");
}

TEST_F(SceneObjectTest, HandlesToInterfacesFollowTheirObject)
{
    auto& object = Create("A");
    auto& derived = object.AddComponent<Derived>();
    Engine::Ref<ISwitch> handle(static_cast<ISwitch*>(&derived));
    EXPECT_TRUE(handle);
    EXPECT_EQ(handle->Id(), 7);
    Engine::Ref<Base> asBase = handle.As<Base>();
    EXPECT_EQ(asBase.Get(), &derived);
    EXPECT_TRUE(handle == asBase) << "handles compare by object";
    // After the frame the handle tests false but still counts as set, which tells a target that is
    // gone from a handle that was never given one.
    Engine::Destroy(derived);
    Step();
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle.IsSet());
}

TEST(ObjectTest, InstanceIdsAreNeverReused)
{
    Engine::InstanceId previous = 0;
    for (int i = 0; i < 3; ++i)
    {
        // The previous object is freed at the end of each pass, so the same address may come back;
        // the id must still grow. Starting from 0 also checks that the first id is above 0.
        auto object = std::make_unique<Engine::Object>();
        EXPECT_GT(object->InstanceID(), previous);
        previous = object->InstanceID();
    }
}

TEST(ObjectTest, HandleReportsSetAndPresent)
{
    Engine::Ref<Engine::Object> empty;
    EXPECT_FALSE(empty.IsSet());
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty->Name(), Engine::NullReferenceException);

    auto object = std::make_unique<Engine::Object>();
    Engine::Ref<Engine::Object> ref(*object);
    EXPECT_TRUE(ref.IsSet());
    EXPECT_TRUE(ref);
    // Destroys the object while the unique_ptr still owns its memory: the handle is no longer
    // present, but Get still returns the pointer.
    Engine::DestroyImmediate(*object);
    EXPECT_FALSE(ref) << "destroyed objects are not present";
    EXPECT_EQ(ref.Get(), object.get()) << "but their memory is still there for plain members";
    // Now the memory goes as well, and Get must turn to null instead of returning a stale address.
    object.reset();
    EXPECT_TRUE(ref.IsSet());
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_THROW(ref->Name(), Engine::NullReferenceException);
}

} // namespace
