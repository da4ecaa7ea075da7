// Saving a graph and its view state: stable bytes, ids and key order, unknown data kept, new and
// deleted nodes, atomic replacement, and the view state read back.

#include "EditorFixture.h"

#include "editor/AssetFileWriter.h"
#include "editor/GraphViewState.h"
#include "platform/assets/Project.h"
#include "story/graph/LogNode.h"
#include "story/graph/VignetteGraph.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Testing
{
namespace
{

using Tarn::Plotweaver::Graph::AssetFileWriter;
using Tarn::Plotweaver::Graph::GraphViewState;
using Tarn::Plotweaver::Nodes::LogNode;
using Tarn::Plotweaver::VignetteData::VignetteGraph;

// Relative to the project folder; the fixture's file helpers put the root in front.
constexpr std::string_view GraphPath = "Assets/Resources/Story/Intro.asset";

// Hand-written: keys out of declared order, fields left out, a key and an object the program does not
// know, a dashed GUID.
constexpr std::string_view GraphText = R"({
  "guid": "2F6C0D1E-9A7B-4C3D-8E5F-60718293A4B5",
  "type": "Tarn.Plotweaver.VignetteData.VignetteGraph",
  "name": "Intro",
  "fields": { "allNodes": [{"id": 1}, {"id": 2}], "Entry": {"id": 1}, "Authoring": {"zoomHint": 3} },
  "objects": [
    { "id": 1, "type": "Tarn.Plotweaver.Nodes.LogNode", "name": "Hello",
      "fields": { "Message": "hello", "NodeID": 1, "Children": [{"id": 2}], "Comment": "kept" } },
    { "id": 5, "type": "Old.RetiredThing", "fields": { "x": 1 } },
    { "id": 2, "type": "Tarn.Plotweaver.Nodes.LogNode", "name": "Bye",
      "fields": { "NodeID": 2, "Children": [], "Message": "bye" } }
  ]
}
)";

// Gives each test a project folder of its own on disk, holding the graph above, with helpers to
// open, save and compare raw files. Saved results are judged by the file's text, not by the
// objects in memory.
class AssetFileWriterTest : public SceneFixture
{
protected:
    AssetFileWriterTest()
    {
        // The types have to be known before a project loads objects that name them.
        RegisterEditorTestTypes();
        // The seed and the test's name keep the folders of different tests apart; leftovers from
        // an interrupted run are removed before the folder is made.
        root = std::filesystem::temp_directory_path() /
               ("corvale-editor-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Assets/Resources/Story");
        Write(GraphPath, GraphText);
    }
    ~AssetFileWriterTest() override
    {
        // The project is closed before the folder it was opened on is deleted.
        project.reset();
        std::filesystem::remove_all(root);
    }

    void Write(std::string_view path, std::string_view text)
    {
        // Binary mode keeps line ends untranslated, which the byte-for-byte comparisons rely on.
        std::ofstream out(root / path, std::ios::binary);
        out << text;
    }
    std::string Read(std::string_view path) const
    {
        std::ifstream in(root / path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    VignetteGraph& Open()
    {
        // The old project goes before the new one reads the folder, so the graph is loaded from
        // disk again. Treat objects from an earlier call as gone.
        project.reset();
        project = Engine::Project::Open(root);
        auto* graph = dynamic_cast<VignetteGraph*>(project->Assets().LoadAtPath(GraphPath));
        // Throws because gtest's fatal assertions need a function returning void, and this one
        // returns a reference.
        if (graph == nullptr)
            throw std::runtime_error("the graph does not load");
        return *graph;
    }
    bool Save(VignetteGraph& graph, std::vector<Engine::Object*> added = {}, GraphViewState* view = nullptr)
    {
        // New objects are handed over with the graph's document, as they have no id in the file
        // yet. The view state, if given, goes into the same call as a second document, so both are
        // saved or refused together.
        std::vector<AssetFileWriter::Document> documents{{std::string(GraphPath), &graph, std::move(added), {}, {}}};
        if (view != nullptr)
            documents.push_back({GraphViewState::PathFor(GraphPath), view, {}, {}, {}});
        std::string problem;
        const bool saved = AssetFileWriter(project->Assets()).Save(documents, problem);
        lastProblem = problem;
        return saved;
    }
    bool NoTemporaryFiles() const
    {
        // Looks in the story folder, where both the graph and its view state are written.
        for (const auto& entry : std::filesystem::directory_iterator(root / "Assets/Resources/Story"))
            if (entry.path().string().find(".tmp") != std::string::npos)
                return false;
        return true;
    }

    std::filesystem::path root;
    std::unique_ptr<Engine::Project> project;
    std::string lastProblem;
};

TEST_F(AssetFileWriterTest, SavingAnUnchangedGraphLeavesItsFileByteForByte)
{
    VignetteGraph& graph = Open();
    ASSERT_TRUE(Save(graph));
    EXPECT_EQ(Read(GraphPath), GraphText);
}

TEST_F(AssetFileWriterTest, AnEditChangesOnlyItsValueAndKeepsIdsOrderAndUnknownData)
{
    VignetteGraph& graph = Open();
    // Index 1 is the node with id 2, which is the third entry in the file because the unknown
    // object lies between the two nodes.
    dynamic_cast<LogNode&>(*graph.allNodes[1]).Message = "farewell";
    ASSERT_TRUE(Save(graph));
    const std::string saved = Read(GraphPath);
    // The ordered variant keeps keys as they stand in the file; the default json type would sort
    // them and hide a changed order.
    const auto json = nlohmann::ordered_json::parse(saved);
    EXPECT_EQ(json["guid"], "2F6C0D1E-9A7B-4C3D-8E5F-60718293A4B5");
    EXPECT_EQ(json["fields"]["Authoring"]["zoomHint"], 3);
    EXPECT_EQ(json["fields"].begin().key(), "allNodes") << "stored key order";
    // A field that was missing from the file and still has its default value must not be added by
    // saving.
    EXPECT_FALSE(json["fields"].contains("VignettePath")) << "still its default";
    ASSERT_EQ(json["objects"].size(), 3u);
    EXPECT_EQ(json["objects"][0]["fields"]["Comment"], "kept");
    EXPECT_EQ(json["objects"][1]["type"], "Old.RetiredThing");
    EXPECT_EQ(json["objects"][2]["id"], 2);
    EXPECT_EQ(json["objects"][2]["fields"]["Message"], "farewell");
    EXPECT_TRUE(NoTemporaryFiles());

    ASSERT_TRUE(Save(graph));
    EXPECT_EQ(Read(GraphPath), saved) << "a second save writes the same bytes";
}

TEST_F(AssetFileWriterTest, NewNodesGetTheNextIdsAndDeletedNodesLeaveTheFile)
{
    VignetteGraph& graph = Open();
    // The test owns the new node; the graph holds plain pointers to it, so they must be removed
    // before the node is released.
    auto made = std::make_unique<LogNode>();
    made->SetName("Later");
    made->NodeID = 3;
    made->Message = "later";
    LogNode* later = made.get();
    // Replaces the link to node 2, so nothing points to it once it is destroyed.
    graph.allNodes[0]->Children = {later};
    graph.allNodes.push_back(later);
    // Destroyed while the list still leads to it, then its entry is erased.
    Engine::DestroyImmediate(*graph.allNodes[1]);
    graph.allNodes.erase(graph.allNodes.begin() + 1);
    ASSERT_TRUE(Save(graph, {later}));
    const auto json = nlohmann::ordered_json::parse(Read(GraphPath));
    // Three again: node 1, the unknown object 5 and the new node, as node 2 has left the file.
    ASSERT_EQ(json["objects"].size(), 3u);
    EXPECT_EQ(json["objects"][2]["id"], 6) << "after the highest id in use, the unknown object's 5";
    EXPECT_EQ(json["objects"][0]["fields"]["Children"][0]["id"], 6);
    EXPECT_EQ(json["fields"]["allNodes"], nlohmann::ordered_json::parse(R"([{"id": 1}, {"id": 6}])"));
    const std::string first = Read(GraphPath);
    // The node is passed as new a second time although it is already in the file. It must be
    // recognised and not be given the id 7.
    ASSERT_TRUE(Save(graph, {later}));
    EXPECT_EQ(Read(GraphPath), first) << "the new node keeps its id";

    // Both references go before the node is released, or the save would follow a dangling pointer.
    graph.allNodes[0]->Children.clear();
    graph.allNodes.pop_back();
    made.reset();
    ASSERT_TRUE(Save(graph));
    // Node 1 and the unknown object remain.
    EXPECT_EQ(nlohmann::ordered_json::parse(Read(GraphPath))["objects"].size(), 2u) << "deleted after its first save";

    VignetteGraph& reopened = Open();
    ASSERT_EQ(reopened.allNodes.size(), 1u);
    EXPECT_EQ(reopened.allNodes[0]->Name(), "Hello");
}

TEST_F(AssetFileWriterTest, TheViewStateIsWrittenNextToTheGraphAndReadBack)
{
    VignetteGraph& graph = Open();
    auto view = std::make_unique<GraphViewState>();
    view->SetName(std::string(GraphViewState::DEFAULT_NAME));
    view->Scroll = {12.5f, -3};
    view->Zoom = 0.75f;
    for (int id : {1, 2})
    {
        // Gives node 1 the position (100, 40) and node 2 the position (200, 40).
        auto record = std::make_shared<Tarn::Plotweaver::Graph::NodeViewState>();
        record->ID = id;
        record->Position = {100.0f * static_cast<float>(id), 40};
        view->NodeViewStates.push_back(record);
    }
    auto note = std::make_shared<Tarn::Plotweaver::Graph::Annotation>();
    note->Note = "the start";
    note->BoundNodes = {1};
    view->Annotations.push_back(note);
    ASSERT_TRUE(Save(graph, {}, view.get()));
    // Saving the view state alongside must not disturb the unchanged graph.
    EXPECT_EQ(Read(GraphPath), GraphText);
    // Kept for the comparison at the end, where the state is loaded, saved again and must give the
    // same bytes.
    const std::string stored = Read("Assets/Resources/Story/Intro.viewstate.asset");

    // Reopens the project so that the view state comes from disk and not from the object still
    // held here.
    Open();
    GraphViewState* read = GraphViewState::LoadFor(project->Assets(), GraphPath);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Zoom, 0.75f);
    EXPECT_EQ(read->Scroll, Engine::Vector2(12.5f, -3));
    ASSERT_EQ(read->NodeViewStates.size(), 2u);
    EXPECT_EQ(read->NodeViewStates[1]->Position, Engine::Vector2(200, 40));
    // The head state was not set before saving and must come back as null, not as an empty record.
    EXPECT_EQ(read->HeadViewState, nullptr);
    ASSERT_EQ(read->Annotations.size(), 1u);
    EXPECT_EQ(read->Annotations[0]->BoundNodes, std::vector<int>{1});
    ASSERT_TRUE(Save(dynamic_cast<VignetteGraph&>(*project->Assets().LoadAtPath(GraphPath)), {}, read));
    EXPECT_EQ(Read("Assets/Resources/Story/Intro.viewstate.asset"), stored);
}

TEST_F(AssetFileWriterTest, OlderKeysOfNodeViewStatesAreRead)
{
    // This record uses the lower-case keys "position" and "id", in the reverse of the order in
    // which the other test sets them.
    Write("Assets/Resources/Story/Intro.viewstate.asset", R"({ "guid": "9b1f0c2e8d6b4e1f9a7c2b4d6e8f0a55",
      "type": "Tarn.Plotweaver.Graph.GraphViewState",
      "fields": { "NodeViewStates": [ { "position": [20, 40], "id": 7 } ] } })");
    Open();
    GraphViewState* read = GraphViewState::LoadFor(project->Assets(), GraphPath);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->NodeViewStates.size(), 1u);
    EXPECT_EQ(read->NodeViewStates[0]->Position, Engine::Vector2(20, 40));
    EXPECT_EQ(read->NodeViewStates[0]->ID, 7);
}

TEST_F(AssetFileWriterTest, AFileThatCannotBeReadIsNotOverwrittenAndNothingElseChanges)
{
    // Spoils the second document of the save, while the first one is sound and has a real change
    // to write.
    Write("Assets/Resources/Story/Intro.viewstate.asset", "{ not json");
    VignetteGraph& graph = Open();
    dynamic_cast<LogNode&>(*graph.allNodes[0]).Message = "changed";
    GraphViewState view;
    EXPECT_FALSE(Save(graph, {}, &view));
    EXPECT_EQ(lastProblem, "Assets/Resources/Story/Intro.viewstate.asset: not overwritten: the file there is not a "
                           "readable asset");
    // The graph keeps its old text although its own document could have been saved: one refused
    // document holds back the whole call.
    EXPECT_EQ(Read(GraphPath), GraphText);
    EXPECT_EQ(Read("Assets/Resources/Story/Intro.viewstate.asset"), "{ not json");
    EXPECT_TRUE(NoTemporaryFiles());
}

TEST(GraphViewStatePathTest, TheViewStateLiesNextToItsGraph)
{
    EXPECT_EQ(GraphViewState::PathFor("Assets/Resources/Story/Intro.asset"),
              "Assets/Resources/Story/Intro.viewstate.asset");
    // The marker goes before the extension of the file name alone. The dot in the folder "a.b" is
    // not taken for one, so a name without an extension gets the marker at its end.
    EXPECT_EQ(GraphViewState::PathFor("Assets/a.b/Intro"), "Assets/a.b/Intro.viewstate");
}

} // namespace
} // namespace Testing
