/*
 * Describes the test types to the engine's reflection and writes their after-load and lifecycle
 * steps to a shared call log. The TARN_DEFINE_TYPE bodies tie the key used in a file to a member,
 * and RegisterTypes makes the types known by name. After a load the OnAfterLoad overrides pass a
 * line to Record, which reaches a test only while Calls is set.
 */
#include "AssetTestTypes.h"

#include "platform/PlatformTypes.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace AssetTests
{

// Entries are dropped while no log is set, so tests that do not care about the order of calls can
// use these types too.
void Record(const std::string& entry)
{
    if (Calls != nullptr)
        Calls->Add(entry);
}

void Tagged::DescribeRecord(Engine::RecordBuilder<Tagged>& record)
{
    record.Field("Label", &Tagged::Label, {"label"})
        .Field("Feeling", &Tagged::Feeling)
        .Field("Weight", &Tagged::Weight);
}

TARN_DEFINE_TYPE(Node)
{
    type.Field("NodeID", &Node::NodeID)
        .Field("Message", &Node::Message)
        .Field("Children", &Node::Children)
        .Field("Other", &Node::Other);
}

// Counts children whose reference leads to a live object, against the size of the list. Two live
// children and one unset give "2/3", which shows whether references were resolved before this step
// ran.
void Node::OnAfterLoad()
{
    int present = 0;
    for (const auto& child : Children)
        present += child ? 1 : 0;
    Record(Name() + ".OnAfterLoad " + std::to_string(present) + "/" + std::to_string(Children.size()));
}

// Adds no fields of its own; those of Node still apply to it.
TARN_DEFINE_TYPE(SpecialNode) {}

TARN_DEFINE_TYPE(Graph)
{
    type.Field("Entry", &Graph::Entry).Field("allNodes", &Graph::allNodes).Field("Nested", &Graph::Nested);
}

void Graph::OnAfterLoad()
{
    // Follows Entry to its name, so the target has to exist and be named by now. Without one the
    // line ends in "none".
    Record(Name() + ".OnAfterLoad entry=" + (Entry ? Entry->Name() : "none"));
}

// A member takes part in reading and writing only if it is listed here, so a field added to the
// class needs a line as well.
TARN_DEFINE_TYPE(Everything)
{
    type.Field("Flag", &Everything::Flag)
        .Field("Small", &Everything::Small)
        .Field("Byte", &Everything::Byte)
        .Field("Count", &Everything::Count)
        .Field("Big", &Everything::Big)
        .Field("Huge", &Everything::Huge)
        .Field("Ratio", &Everything::Ratio)
        .Field("Precise", &Everything::Precise)
        .Field("Text", &Everything::Text)
        .Field("Feeling", &Everything::Feeling)
        .Field("Letter", &Everything::Letter)
        .Field("Point", &Everything::Point)
        .Field("Offset", &Everything::Offset)
        .Field("Extent", &Everything::Extent)
        .Field("Turn", &Everything::Turn)
        .Field("Tint", &Everything::Tint)
        .Field("Packed", &Everything::Packed)
        .Field("Area", &Everything::Area)
        .Field("Margin", &Everything::Margin)
        .Field("Curve", &Everything::Curve)
        .Field("Id", &Everything::Id)
        .Field("Numbers", &Everything::Numbers)
        .Field("Tags", &Everything::Tags)
        .Field("Maybe", &Everything::Maybe)
        .Field("Single", &Everything::Single, {"single"})
        .Field("Story", &Everything::Story);
}

TARN_DEFINE_TYPE(Probe)
{
    type.Field("Speed", &Probe::Speed)
        .Field("Peer", &Probe::Peer)
        .Field("Target", &Probe::Target)
        .Field("Asset", &Probe::Asset)
        .Field("Friends", &Probe::Friends);
}

std::string Probe::Describe(const char* step) const
{
    // The cast drops the fraction, so a speed of 2.9 is written as 2. Tests that compare these
    // lines should use whole speeds.
    return Name() + "." + step + " speed=" + std::to_string(static_cast<int>(Speed)) +
           " peer=" + (Peer ? Peer->Name() : std::string("none"));
}

// Fixtures call this before each of their tests, so it has to bear being repeated within one
// process. An object in a file whose type is not registered is skipped with an error.
void RegisterTypes()
{
    Engine::RegisterPlatformTypes();
    auto& registry = Engine::TypeRegistry::Instance();
    registry.Register<Node>();
    registry.Register<SpecialNode>();
    registry.Register<Graph>();
    registry.Register<Everything>();
    registry.Register<Probe>();
}

} // namespace AssetTests
