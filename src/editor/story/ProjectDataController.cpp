/*
 * Edits one story graph held in project files: the constructor loads the graph and its view data,
 * the node methods change them in memory, and Save hands both documents to AssetFileWriter. Undo
 * compares whole states: Checkpoint takes a Snapshot and, when it differs from committed_, puts
 * the earlier state on undo_. RegisterUndo therefore has to come before the change it names, and
 * EndOfUpdate closes the step afterwards. Nodes that drop out of the graph's list stay in known_,
 * which Save and the numbering of new nodes rely on.
 */
#include "editor/story/ProjectDataController.h"

#include "editor/AssetFileWriter.h"
#include "editor/story/LiveReferences.h"
#include "platform/core/Log.h"
#include "platform/serialization/Serialization.h"
#include "platform/world/Reflect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace Tarn::Plotweaver::PlotweaverCore
{

using VignetteData::VignetteGraph;
using VignetteData::VignetteNode;

TARN_DEFINE_TYPE(MissingNode) {}

namespace
{
// Keeps the warnings and errors logged while the graph's files load: each is a finding.
class GraphLoadFindings final : public Engine::LogSink
{
public:
    // Installs itself as the log sink and keeps the one it replaced, which the destructor puts
    // back; the object's scope is thus exactly the span that is listened to.
    explicit GraphLoadFindings(std::vector<std::string>& findings)
        : findings_(findings), previous_(Engine::Log::SetSink(this))
    {
    }
    ~GraphLoadFindings() override { Engine::Log::SetSink(previous_); }
    GraphLoadFindings(const GraphLoadFindings&) = delete;
    GraphLoadFindings& operator=(const GraphLoadFindings&) = delete;

    void Write(Engine::LogLevel level, std::string_view text, const Engine::Object* context) override
    {
        // Only the first line of a message is kept: "a\nb" becomes "a", and a text without a line
        // break is kept whole because find then returns npos.
        if (level != Engine::LogLevel::Info)
            findings_.emplace_back(text.substr(0, text.find('\n')));
        previous_->Write(level, text, context);
    }

private:
    std::vector<std::string>& findings_;
    Engine::LogSink* previous_;
};

// Binary mode keeps the bytes as they are on disk, which matters when Save writes the opened text
// back. A file that cannot be opened gives nullopt, which is distinct from an empty file.
std::optional<std::string> ReadFileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The view data an undo step restores: not the scroll and zoom, which are where the author looks.
constexpr std::string_view UndoneViewFields[] = {"NodeViewStates", "HeadViewState", "Annotations"};

} // namespace

// A full copy of the editable state. The object references met while the fields are written go
// through `live`, so the JSON has to be compared and restored together with that list;
// nodeFields[i] belongs to nodes[i].
struct ProjectDataController::Snapshot
{
    std::vector<Engine::Ref<Engine::Object>> live;
    Engine::Json graph;
    std::vector<VignetteNode*> nodes;
    Engine::Json nodeFields = Engine::Json::array();
    Engine::Json views = Engine::Json::object();

    /// The graph and its nodes are the same (the view data aside).
    bool SameStory(const Snapshot& other) const
    {
        // References are equal when they lead to the same object now, so two whose objects are
        // both gone also match. The four-iterator std::equal below also fails on differing
        // lengths.
        const auto same = [](const Engine::Ref<Engine::Object>& a, const Engine::Ref<Engine::Object>& b)
        { return a.GetIfPresent() == b.GetIfPresent(); };
        return nodes == other.nodes && graph == other.graph && nodeFields == other.nodeFields &&
               std::equal(live.begin(), live.end(), other.live.begin(), other.live.end(), same);
    }
    bool operator==(const Snapshot& other) const { return SameStory(other) && views == other.views; }
};

// On undo_ the state is the one before the edit, on redo_ the one after it; the description names
// the same edit on both stacks.
struct ProjectDataController::Step
{
    Snapshot state;
    std::string description;
    /// The one object the step's edit was about, when it was one.
    const Engine::Object* about = nullptr;
};

ProjectDataController::ProjectDataController(Engine::AssetDatabase& assets, std::string assetPath)
    : assets_(assets), assetPath_(std::move(assetPath))
{
    {
        // The inner block ends the listening right after the two loads, so later log output does
        // not become a finding.
        const GraphLoadFindings listening(findings_);
        head = dynamic_cast<VignetteGraph*>(assets_.LoadAtPath(assetPath_));
        view_ = Graph::GraphViewState::LoadFor(assets_, assetPath_);
    }
    if (head == nullptr)
    {
        // The general message is added only when the load logged nothing more specific.
        if (findings_.empty())
            findings_.push_back(assetPath_ + ": no story graph could be read from this file");
        // An empty graph takes the place of the unread one, so the rest of the class can use head
        // without a null check.
        standIn_ = std::make_unique<VignetteGraph>();
        standIn_->VignettePath = assetPath_;
        head = standIn_.get();
    }
    if (IsReadOnly())
        ShowUnknownObjects();
    ListNodesOfTheFile();
    if (view_ == nullptr)
    {
        // A graph never opened in the editor has no view data yet: every node gets a record at the
        // origin, so the first draw lays the graph out (nothing is damaged, so nothing is reported).
        ownView_ = std::make_unique<Graph::GraphViewState>();
        ownView_->SetName(std::string(Graph::GraphViewState::DEFAULT_NAME));
        for (const Engine::Ref<VignetteNode>& entry : head->allNodes)
            if (const VignetteNode* node = entry.GetIfPresent())
            {
                auto record = std::make_shared<Graph::NodeViewState>();
                record->ID = node->NodeID;
                ownView_->NodeViewStates.push_back(std::move(record));
            }
        view_ = ownView_.get();
    }
    // Both texts are kept for Save, which writes them back when the state equals the opened one
    // again.
    openedGraphText_ = ReadFileText(assets_.FilePathOf(assetPath_));
    openedViewText_ = ReadFileText(assets_.FilePathOf(Graph::GraphViewState::PathFor(assetPath_)));
    for (VignetteNode* node : GetAllNodeAssets())
        known_.push_back(node);
}

ProjectDataController::~ProjectDataController() = default;

void ProjectDataController::ListNodesOfTheFile()
{
    // A graph's node list is filled when it first plays; a file written by hand or by the run time
    // may leave it out or miss nodes no path reaches. The editor shows every node the file holds.
    for (Engine::Object* object : assets_.LoadAllAtPath(assetPath_))
    {
        auto* node = dynamic_cast<VignetteNode*>(object);
        if (node == nullptr)
            continue;
        // Compared by object, not by NodeID, so two nodes sharing an ID are both listed.
        const bool listed =
            std::any_of(head->allNodes.begin(), head->allNodes.end(),
                        [node](const Engine::Ref<VignetteNode>& entry) { return entry.GetIfPresent() == node; });
        if (!listed)
            head->allNodes.emplace_back(node);
    }
}

// Reads the file a second time as plain JSON and adds a MissingNode for each object whose type the
// registry does not know, so that it shows up among the nodes.
void ProjectDataController::ShowUnknownObjects()
{
    const std::optional<std::string> text = ReadFileText(assets_.FilePathOf(assetPath_));
    // With exceptions switched off, a malformed text parses to a discarded value, which fails the
    // is_object test below just as an unreadable file does.
    const Engine::Json document = text ? Engine::Json::parse(*text, nullptr, false) : Engine::Json();
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        return;
    for (const Engine::Json& entry : document["objects"])
    {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            continue;
        const std::string type = entry["type"].get<std::string>();
        if (Engine::TypeRegistry::Instance().Find(type) != nullptr)
            continue;
        auto missing = std::make_unique<MissingNode>();
        missing->StoredType = type;
        missing->SetName(entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : type);
        const Engine::Json fields = entry.contains("fields") ? entry["fields"] : Engine::Json();
        if (fields.is_object() && fields.contains("NodeID") && fields["NodeID"].is_number_integer())
            missing->NodeID = fields["NodeID"].get<int>();
        // The list gets a reference and made_ the ownership; the reference has to be taken first,
        // since the move empties `missing`.
        head->allNodes.emplace_back(missing.get());
        made_.push_back(std::move(missing));
    }
}

// --- Snapshots -----------------------------------------------------------------------------------

ProjectDataController::Snapshot ProjectDataController::Take()
{
    Snapshot snapshot;
    LiveReferences references(snapshot.live);
    // One context serves the graph, its nodes and the view data, so all their references share the
    // snapshot's single `live` list.
    Engine::WriteContext context(&references);
    snapshot.graph = LiveReferences::FieldsOf(*head, context);
    for (const Engine::Ref<VignetteNode>& entry : head->allNodes)
        if (VignetteNode* node = entry.GetIfPresent())
        {
            snapshot.nodes.push_back(node);
            snapshot.nodeFields.push_back(
                {{"name", node->Name()}, {"fields", LiveReferences::FieldsOf(*node, context)}});
        }
    const Engine::Json viewFields = LiveReferences::FieldsOf(*view_, context);
    for (std::string_view name : UndoneViewFields)
        snapshot.views[std::string(name)] = viewFields.at(std::string(name));
    return snapshot;
}

void ProjectDataController::Restore(const Snapshot& snapshot)
{
    // Works on a copy because LiveReferences takes a list it may change, while the snapshot has to
    // stay as it was taken.
    std::vector<Engine::Ref<Engine::Object>> live = snapshot.live;
    LiveReferences references(live);
    Engine::ReadContext context(assetPath_, &references);
    context.SetQuiet(true);
    LiveReferences::ReadFields(*head, snapshot.graph, context);
    // Writes into the existing node objects through raw pointers, so every node in a stored
    // snapshot has to stay alive as long as the history does. Nodes missing from the snapshot are
    // left untouched.
    for (std::size_t i = 0; i < snapshot.nodes.size(); ++i)
    {
        snapshot.nodes[i]->SetName(snapshot.nodeFields[i]["name"].get<std::string>());
        LiveReferences::ReadFields(*snapshot.nodes[i], snapshot.nodeFields[i]["fields"], context);
    }
    LiveReferences::ReadFields(*view_, snapshot.views, context);
}

void ProjectDataController::Checkpoint(std::string_view description)
{
    Snapshot now = Take();
    // The first look is taken once the editor has made its view records: that is the state opened.
    if (!committed_)
    {
        opened_ = std::make_unique<Snapshot>(now);
        committed_ = std::make_unique<Snapshot>(std::move(now));
        return;
    }
    if (now == *committed_)
        return;
    // Typing into one field (or one name) goes on as one step: each keystroke announces the same edit.
    const bool typing = description.starts_with("Edit ") || description == "Rename";
    // Renaming "A" to "Ab" pushes the state with "A"; going on to "Abc" has the same description
    // and object, so only committed_ moves on and one Undo returns to "A". After an Undo redo_ is
    // not empty, so typing starts a new step and clears it.
    const bool goesOn = typing && pendingAbout_ != nullptr && redo_.empty() && !undo_.empty() &&
                        undo_.back().description == description && undo_.back().about == pendingAbout_;
    if (!goesOn)
    {
        // This empties *committed_; the assignment at the end of the method has to follow on this
        // path.
        undo_.push_back({std::move(*committed_), std::string(description), pendingAbout_});
        redo_.clear();
    }
    committed_ = std::make_unique<Snapshot>(std::move(now));
}

void ProjectDataController::RegisterUndo(const std::vector<Engine::Object*>& objects, std::string_view description)
{
    // A change nobody announced (a move) is its own step, before the one announced now.
    Checkpoint(pending_.empty() ? "Edit" : pending_);
    // Set only after the checkpoint, which still needs the previous description and object for the
    // changes made so far.
    pending_ = description;
    pendingAbout_ = objects.size() == 1 ? objects.front() : nullptr;
}

void ProjectDataController::EndOfUpdate()
{
    Checkpoint(pending_.empty() ? "Edit" : pending_);
    // Without this reset, a later change that nobody announced would carry this step's name.
    pending_.clear();
    pendingAbout_ = nullptr;
}

std::string ProjectDataController::UndoName() const
{
    return undo_.empty() ? std::string() : undo_.back().description;
}

std::string ProjectDataController::RedoName() const
{
    return redo_.empty() ? std::string() : redo_.back().description;
}

bool ProjectDataController::Undo()
{
    // Changes not yet recorded become a step first, and that step is the one undone. With A on
    // undo_ and B committed, the graph goes back to A, B moves to redo_ and A becomes the
    // committed state.
    EndOfUpdate();
    if (undo_.empty() || !committed_)
        return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    Restore(step.state);
    // The step's object is not carried over, so after a Redo further typing in the same field
    // begins a new step.
    redo_.push_back({std::move(*committed_), step.description});
    committed_ = std::make_unique<Snapshot>(std::move(step.state));
    return true;
}

bool ProjectDataController::Redo()
{
    // If this records a change, redo_ is cleared and the method returns false: a new edit ends the
    // redo history.
    EndOfUpdate();
    if (redo_.empty() || !committed_)
        return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    Restore(step.state);
    undo_.push_back({std::move(*committed_), step.description});
    committed_ = std::make_unique<Snapshot>(std::move(step.state));
    return true;
}

// --- Nodes ---------------------------------------------------------------------------------------

void ProjectDataController::UpgradeDataIfNecessary()
{
    // Version 1 is the only stored format there has been: nothing is brought up to it, and a graph
    // that does not say its version is left as it is written.
}

std::vector<VignetteNode*> ProjectDataController::GetAllNodeAssets()
{
    std::vector<VignetteNode*> nodes;
    for (const Engine::Ref<VignetteNode>& entry : head->allNodes)
        if (VignetteNode* node = entry.GetIfPresent())
        {
            nodes.push_back(node);
            if (std::find(known_.begin(), known_.end(), node) == known_.end())
                known_.push_back(node);
        }
    // The stable sort keeps nodes with equal NodeIDs in list order, so their editor indices do not
    // swap between calls.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const VignetteNode* a, const VignetteNode* b) { return a->NodeID < b->NodeID; });
    return nodes;
}

Engine::Object* ProjectDataController::CreateNewNode(const Engine::TypeInfo& type)
{
    if (!type.CanCreate() || !VignetteNode::StaticType().IsAssignableFrom(type))
        return nullptr;
    std::unique_ptr<Engine::Object> made = type.Create();
    auto* node = dynamic_cast<VignetteNode*>(made.get());
    int highest = 0;
    // Looks at known_ rather than the graph's list, so a removed node that Undo may bring back
    // keeps its number to itself: with 1, 2 and a removed 5, the new node gets 6. The first node
    // of an empty graph gets 1.
    for (const VignetteNode* known : known_)
        highest = std::max(highest, known->NodeID);
    node->NodeID = highest + 1;
    node->SetName(type.Name());
    made.release();
    // made_ owns the node from here on. Undoing the creation only takes it off the graph's list,
    // so Redo finds the same object again.
    made_.emplace_back(node);
    return AddNode(node);
}

Engine::Object* ProjectDataController::AddNode(VignetteNode* node)
{
    if (node == nullptr)
        return nullptr;
    head->allNodes.emplace_back(node);
    known_.push_back(node);
    return node;
}

void ProjectDataController::RenameNode(Engine::Object* node, const std::string& name)
{
    if (node == nullptr)
        return;
    // Has to precede SetName, or the new name would be counted to the edit before it.
    RegisterUndo({node}, "Rename");
    node->SetName(name);
}

// --- Saving --------------------------------------------------------------------------------------

void ProjectDataController::SaveData()
{
    Save();
}

bool ProjectDataController::Save()
{
    if (IsReadOnly())
    {
        saveProblem_ = assetPath_ + std::string(READ_ONLY_REFUSAL);
        Engine::Log::Error(saveProblem_);
        return false;
    }
    Graph::AssetFileWriter::Document graphDocument{assetPath_, head, {}, {}, {}};
    for (VignetteNode* node : known_)
    {
        const bool inGraph =
            std::any_of(head->allNodes.begin(), head->allNodes.end(),
                        [node](const Engine::Ref<VignetteNode>& entry) { return entry.GetIfPresent() == node; });
        const bool ours =
            std::any_of(made_.begin(), made_.end(), [node](const auto& mine) { return mine.get() == node; });
        // A node that left the graph is reported as left even if it was made in this session; one
        // that came with the file and is still listed goes into neither list.
        if (!inGraph)
            graphDocument.left.push_back(node);
        else if (ours)
            graphDocument.added.push_back(node);
    }
    Graph::AssetFileWriter::Document viewDocument{Graph::GraphViewState::PathFor(assetPath_), view_, {}, {}, {}};
    // Every edit undone: the files go back to the bytes they were opened with (a file that was
    // not there stays away only when nothing was ever written to it).
    if (opened_)
    {
        const Snapshot now = Take();
        // The graph file depends on the story alone, the view file on the whole state: after only
        // moving a node, the graph gets its opened text back while the view data is written anew.
        if (openedGraphText_ && now.SameStory(*opened_))
            graphDocument.text = openedGraphText_;
        if (openedViewText_ && now == *opened_)
            viewDocument.text = openedViewText_;
    }
    std::vector<Graph::AssetFileWriter::Document> documents{graphDocument, viewDocument};
    if (!Graph::AssetFileWriter(assets_).Save(documents, saveProblem_))
    {
        Engine::Log::Error(saveProblem_);
        return false;
    }
    // Clears the message of an earlier failed save.
    saveProblem_.clear();
    return true;
}

} // namespace Tarn::Plotweaver::PlotweaverCore
