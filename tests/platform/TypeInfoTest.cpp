/*
 * Checks the run-time type descriptions that the TARN macros give a class: names, base links,
 * attributes, methods callable by name and registry lookups. A small family of types supplies the
 * data: an abstract base with two attributes, a concrete class derived from it, and an interface
 * that class implements. Descriptions are compared by address, so the tests rely on each type
 * having a single TypeInfo object.
 */
#include "platform/world/Reflect.h"

#include <gtest/gtest.h>

namespace
{

struct MenuAttribute : Engine::Attribute
{
    // Inherited belongs to the base class, which a member initializer list cannot set by name, so
    // the body assigns it.
    explicit MenuAttribute(std::string path, bool inherited = true) : Path(std::move(path)) { Inherited = inherited; }
    std::string Path;
};

struct IMarker
{
    TARN_INTERFACE(IMarker, "Testing.IMarker")

public:
    virtual ~IMarker() = default;
};

class Animal : public Engine::Object
{
    TARN_OBJECT(Animal, Engine::Object, "Testing.Zoo.Animal")

public:
    virtual void Speak() = 0;
    int Legs = 4;
};
TARN_DEFINE_TYPE(Animal)
{
    // Two attributes of one type on the same class, differing in the inherited flag: a query on
    // Animal itself finds both, a query through Dog only "Animals".
    type.Attribute(MenuAttribute("Animals")).Attribute(MenuAttribute("Own only", false));
}

class Dog : public Animal, public IMarker
{
    TARN_OBJECT(Dog, Animal, "Testing.Zoo.Dog")

public:
    void Speak() override { ++Barks; }
    void SetMood(std::string mood) { Mood = std::move(mood); }
    int Barks = 0;
    std::string Mood;
};
TARN_DEFINE_TYPE(Dog)
{
    // The C++ base list alone does not fill the description; the interface and the callable
    // methods are declared here under the names that FindMethod looks up.
    type.Implements<IMarker>().Method("Speak", &Dog::Speak).Method("SetMood", &Dog::SetMood);
}

TEST(TypeInfoTest, NamesBaseAndAbstractness)
{
    const Engine::TypeInfo& dog = Dog::StaticType();
    EXPECT_EQ(dog.FullName(), "Testing.Zoo.Dog");
    EXPECT_EQ(dog.Name(), "Dog");
    EXPECT_EQ(dog.Base(), &Animal::StaticType());
    EXPECT_TRUE(Animal::StaticType().IsAbstract());
    EXPECT_FALSE(Animal::StaticType().CanCreate());
    // Speak is pure virtual, so there is nothing to construct; Create reports that by throwing
    // instead of returning null.
    EXPECT_THROW(Animal::StaticType().Create(), Engine::InvalidOperationException);
    auto created = dog.Create();
    EXPECT_EQ(&created->GetType(), &dog);
}

TEST(TypeInfoTest, SubclassAndAssignableIncludeInterfaces)
{
    const auto& dog = Dog::StaticType();
    EXPECT_TRUE(dog.IsSubclassOf(Animal::StaticType()));
    EXPECT_TRUE(dog.IsSubclassOf(Engine::Object::StaticType()));
    EXPECT_TRUE(dog.IsSubclassOf(IMarker::StaticType()));
    // IsSubclassOf is strict and excludes the type itself, while IsAssignableFrom accepts it.
    EXPECT_FALSE(dog.IsSubclassOf(dog));
    EXPECT_TRUE(dog.IsAssignableFrom(dog));
    EXPECT_TRUE(IMarker::StaticType().IsAssignableFrom(dog));
    EXPECT_FALSE(dog.IsAssignableFrom(Animal::StaticType()));
    EXPECT_TRUE(IMarker::StaticType().IsInterface());
}

TEST(TypeInfoTest, AttributesOwnAndInherited)
{
    const auto& dog = Dog::StaticType();
    EXPECT_EQ(dog.GetAttribute<MenuAttribute>(false), nullptr);
    auto inherited = dog.GetAttributesOf<MenuAttribute>(true);
    // Fatal on mismatch, because the next check indexes element 0.
    ASSERT_EQ(inherited.size(), 1u);
    EXPECT_EQ(inherited[0]->Path, "Animals") << "attributes not marked inherited stay with their type";
    EXPECT_EQ(Animal::StaticType().GetAttributesOf<MenuAttribute>(false).size(), 2u);
}

TEST(TypeInfoTest, MethodsAreCalledByName)
{
    Dog dog;
    const Engine::MethodInfo* speak = dog.GetType().FindMethod("Speak");
    ASSERT_NE(speak, nullptr);
    EXPECT_EQ(speak->Argument, Engine::ArgumentKind::None);
    // A method without a parameter still takes an argument slot, passed empty.
    speak->Invoke(dog, {});
    EXPECT_EQ(dog.Barks, 1);
    const Engine::MethodInfo* mood = dog.GetType().FindMethod("SetMood");
    ASSERT_NE(mood, nullptr);
    EXPECT_EQ(mood->Argument, Engine::ArgumentKind::String);
    mood->Invoke(dog, std::string("happy"));
    EXPECT_EQ(dog.Mood, "happy");
    EXPECT_EQ(dog.GetType().FindMethod("Fly"), nullptr);
}

TEST(TypeInfoTest, RegistryKeepsRegistrationOrderAndFindsByName)
{
    auto& registry = Engine::TypeRegistry::Instance();
    registry.Register<Animal>();
    registry.Register<Dog>();
    // A repeated registration must not add a second entry: DerivedTypes below still lists Dog
    // once.
    registry.Register<Dog>();
    EXPECT_EQ(registry.Find("Testing.Zoo.Dog"), &Dog::StaticType());
    // The last part of the full name is enough for a lookup.
    EXPECT_EQ(registry.Find("Dog"), &Dog::StaticType());
    EXPECT_EQ(registry.Find("Testing.Zoo.Cat"), nullptr);
    auto derived = registry.DerivedTypes(Animal::StaticType());
    EXPECT_EQ(derived, (std::vector<const Engine::TypeInfo*>{&Dog::StaticType()}));
}

} // namespace
