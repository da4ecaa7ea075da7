#pragma once
// Small persisted types for the asset, scene and template tests: data assets of every field kind, a
// graph of nodes, and a component that records what it sees in its lifecycle steps.

#include "support/CallLog.h"

#include "platform/core/Enum.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/serialization/Guid.h"
#include "platform/serialization/Serialization.h"
#include "platform/world/Component.h"
#include "platform/world/Transform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace AssetTests
{

// Lifecycle and after-load steps write here while a test has set it.
inline Testing::CallLog* Calls = nullptr;
void Record(const std::string& entry);

enum class Mood : std::int32_t
{
    Calm = 0,
    Tense = 1,
    Joyful = 2,
};
TARN_ENUM(Mood, "Testing.Assets.Mood", Calm, Tense, Joyful)

enum class Plain : std::uint8_t
{
    A = 0,
    B = 7,
};
TARN_ENUM(Plain, "Testing.Assets.Plain", A, B)

struct Tagged
{
    std::string Label;
    Mood Feeling = Mood::Calm;
    int Weight = 1;
    static void DescribeRecord(Engine::RecordBuilder<Tagged>& record);
};

class Node : public Engine::Object
{
    TARN_OBJECT(Node, Engine::Object, "Testing.Assets.Node")

public:
    int NodeID = 0;
    std::string Message;
    std::vector<Engine::Ref<Node>> Children;
    Engine::Ref<Engine::Object> Other;

    // Records "<name>.OnAfterLoad <children present>/<children>".
    void OnAfterLoad() override;
};

class SpecialNode : public Node
{
    TARN_OBJECT(SpecialNode, Node, "Testing.Assets.SpecialNode")
};

class Graph : public Engine::Object
{
    TARN_OBJECT(Graph, Engine::Object, "Testing.Assets.Graph")

public:
    Engine::Ref<Node> Entry;
    std::vector<Engine::Ref<Node>> allNodes;
    Engine::Ref<Graph> Nested;

    void OnAfterLoad() override;
};

// One field of every kind the codecs support, with defaults that differ from zero.
class Everything : public Engine::Object
{
    TARN_OBJECT(Everything, Engine::Object, "Testing.Assets.Everything")

public:
    bool Flag = true;
    std::int8_t Small = -1;
    std::uint8_t Byte = 1;
    int Count = 5;
    std::int64_t Big = -2;
    std::uint64_t Huge = 2;
    float Ratio = 0.5f;
    double Precise = 0.25;
    std::string Text = "default";
    Mood Feeling = Mood::Tense;
    Plain Letter = Plain::B;
    Engine::Vector2 Point{1, 2};
    Engine::Vector3 Offset{1, 2, 3};
    Engine::Vector4 Extent{1, 2, 3, 4};
    Engine::Quaternion Turn{0, 0, 0, 1};
    Engine::Color Tint{0.1f, 0.2f, 0.3f, 0.4f};
    Engine::Color32 Packed{1, 2, 3, 4};
    Engine::Rect Area{1, 2, 3, 4};
    Engine::RectOffset Margin{1, 2, 3, 4};
    Engine::AnimationCurve Curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::Guid Id;
    std::vector<int> Numbers{1, 2};
    std::vector<Tagged> Tags;
    std::optional<Tagged> Maybe;
    Tagged Single;
    Engine::Ref<Graph> Story;
};

class Probe : public Engine::Component
{
    TARN_OBJECT(Probe, Engine::Component, "Testing.Assets.Probe")

public:
    float Speed = 1;
    Engine::Ref<Probe> Peer;
    Engine::Ref<Engine::Transform> Target;
    Engine::Ref<Engine::Object> Asset;
    std::vector<Engine::Ref<Engine::SceneObject>> Friends;

    // "<name>.<step> speed=<Speed> peer=<peer's name or none>"
    std::string Describe(const char* step) const;

protected:
    void OnCreate() override { Record(Describe("OnCreate")); }
    void OnEnable() override { Record(Describe("OnEnable")); }
};

// Registers the platform types and the types above.
void RegisterTypes();

} // namespace AssetTests
