/*
 * Checks that event listeners written in a scene document become working calls, and that faulty
 * ones are reported by their place in the document. Each test loads one object holding an emitter
 * and a receiver, invokes the emitter's event, and reads the receiver's record of calls or the
 * warnings in the log. Both component types must be registered before a load, because the document
 * refers to them by type name.
 */
#include "support/SceneFixture.h"

#include "platform/PlatformTypes.h"
#include "platform/assets/SceneFile.h"
#include "platform/core/EventHook.h"
#include "platform/world/Reflect.h"
#include "platform/world/Scene.h"

#include <nlohmann/json.hpp>

using Strings = std::vector<std::string>;

namespace
{

class Emitter : public Engine::Component
{
    TARN_OBJECT(Emitter, Engine::Component, "Testing.Hooks.Emitter")

public:
    Engine::EventHook<float> Changed;
};
TARN_DEFINE_TYPE(Emitter)
{
    // This name, not the C++ member's, is the key in the document and the one that shows in
    // warning paths.
    type.Field("_changed", &Emitter::Changed);
}

class Receiver : public Engine::Component
{
    TARN_OBJECT(Receiver, Engine::Component, "Testing.Hooks.Receiver")

public:
    // std::to_string writes a float with six decimals, so 0.5 is recorded as "level 0.500000".
    void SetLevel(float level) { Seen.push_back("level " + std::to_string(level)); }
    void Ping() { Seen.push_back("ping"); }
    void Say(std::string text) { Seen.push_back(text); }
    Strings Seen;
};
TARN_DEFINE_TYPE(Receiver)
{
    // Listeners find methods by these names; one that is not listed, such as "Fly" below, is
    // reported at load.
    type.Method("SetLevel", &Receiver::SetLevel).Method("Ping", &Receiver::Ping).Method("Say", &Receiver::Say);
}

class HookCodecTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        Engine::RegisterPlatformTypes();
        Engine::TypeRegistry::Instance().Register<Emitter>();
        Engine::TypeRegistry::Instance().Register<Receiver>();
    }

    // One object with an emitter whose authored listeners are `listeners`, and a receiver (id 2).
    Engine::Scene& Load(const Engine::Json& listeners)
    {
        // nlohmann reads a braced list as an object when each item is a pair starting with a
        // string, and as an array otherwise, so the brace depth matters here. The emitter comes
        // first and its listeners name id 2, so references must resolve to a component later in
        // the document.
        const Engine::Json document = {
            {"objects",
             {{{"name", "Switch"},
               {"components",
                {{{"type", "Testing.Hooks.Emitter"}, {"id", 1}, {"fields", {{"_changed", listeners}}}},
                 {{"type", "Testing.Hooks.Receiver"}, {"id", 2}}}}}}}};
        return Engine::SceneFile::LoadDocument(world, document, "Hooks", "hooks.scene");
    }
};

TEST_F(HookCodecTest, AuthoredListenersCallTheirMethodsInOrderWithStoredOrDynamicArguments)
{
    auto& scene = Load(Engine::Json::parse(R"([
        {"target": {"id": 2}, "method": "Say", "argument": "first"},
        {"target": {"id": 2}, "method": "SetLevel", "argument": 1},
        {"target": {"id": 2}, "method": "SetLevel", "dynamic": true},
        {"target": {"id": 2}, "method": "Ping"},
        {"target": {"id": 2}, "method": "SetLevel"},
        {"target": {"id": 2}, "method": "Say"}])"));
    auto& object = *scene.GetRootObjects().front();
    // The event's 0.5 reaches only the listener marked dynamic; the one with a stored 1 still
    // records "level 1.000000".
    object.GetComponent<Emitter>()->Changed.Invoke(0.5f);
    // Without "argument" a method gets its parameter type's empty value.
    EXPECT_EQ(object.GetComponent<Receiver>()->Seen,
              (Strings{"first", "level 1.000000", "level 0.500000", "ping", "level 0.000000", ""}));
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(HookCodecTest, BadListenersAreReportedAndSkipped)
{
    // Only the last entry is well formed. It shows that the six faults before it do not stop the
    // rest of the list from loading.
    auto& scene = Load(Engine::Json::parse(R"([
        7,
        {"target": {"id": 2}},
        {"target": {"id": 2}, "method": "Fly"},
        {"target": {"id": 2}, "method": "Say", "argument": 3},
        {"method": "Ping"},
        {"target": {"id": 9}, "method": "Ping"},
        {"target": {"id": 2}, "method": "Ping"}])"));
    EXPECT_EQ(
        log.Warnings(),
        (Strings{"hooks.scene: objects[0].components[0].fields._changed[0]: expected a listener object, found a number",
                 "hooks.scene: objects[0].components[0].fields._changed[1]: a listener needs a \"method\" text",
                 "hooks.scene: objects[0].components[0].fields._changed[2]: 'Testing.Hooks.Receiver' has no method "
                 "'Fly' that authored hooks can call",
                 "hooks.scene: objects[0].components[0].fields._changed[3].argument: expected an argument the "
                 "method takes, found a number",
                 "hooks.scene: objects[0].components[0].fields._changed[4]: a listener needs a \"target\" reference",
                 "hooks.scene: objects[0].components[0].fields._changed[5].target: no object with id 9 in this file"}));
    auto& object = *scene.GetRootObjects().front();
    // Drops the six load warnings so that the count below covers only those raised by Invoke.
    log.Clear();
    object.GetComponent<Emitter>()->Changed.Invoke(1);
    EXPECT_EQ(object.GetComponent<Receiver>()->Seen, (Strings{"ping"}));
    EXPECT_EQ(log.Warnings().size(), 3u) << "the stored listeners without a method or target warn when they run";
}

TEST_F(HookCodecTest, ListenersRoundTripThroughAWrittenScene)
{
    auto& scene = Load(Engine::Json::parse(R"([{"target": {"id": 2}, "method": "Say", "argument": "hi"},
                                              {"target": {"id": 2}, "method": "SetLevel", "dynamic": true}])"));
    const Engine::Json written = Engine::SceneFile::Write(scene);
    auto& copy = Engine::SceneFile::LoadDocument(world, written, "Copy", "copy.scene");
    auto& object = *copy.GetRootObjects().front();
    // The value 2 shows that the dynamic mark survived writing: a listener that lost it would
    // record "level 0.000000". Reading the receiver in the copy also shows that the target was
    // resolved there and not in the first scene.
    object.GetComponent<Emitter>()->Changed.Invoke(2);
    EXPECT_EQ(object.GetComponent<Receiver>()->Seen, (Strings{"hi", "level 2.000000"}));
}

} // namespace
