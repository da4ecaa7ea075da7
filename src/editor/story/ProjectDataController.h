#pragma once
// ProjectDataController: the authoring side of the story editor. It edits one graph file of an open
// project and its view state file beside it ("Story/Intro.asset" and "Story/Intro.viewstate.asset"):
//   - new nodes get the next free NodeID and are owned here until they are saved into the file;
//     deleted nodes are only taken out of the graph, so that an undo can bring them back, and are
//     left out of the file when it is saved;
//   - every edit is one undo step: the operations announce theirs (RegisterUndo), and what changed
//     without one (moved nodes, edited fields and notes) is taken as a step once the mouse is up;
//     a step holds the graph's and the nodes' fields and the view records;
//   - saving writes both files atomically through AssetFileWriter; once every edit is undone the
//     files are written back exactly as they were opened;
//   - a graph file that did not load cleanly (unreadable, unknown node types, broken references) is
//     opened read-only with the loader's findings: nodes of unknown kinds show as broken nodes, and
//     saving is refused, so the file keeps what this program cannot read.

#include "editor/story/PlotweaverDataController.h"
#include "platform/assets/AssetDatabase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarn::Plotweaver::PlotweaverCore
{

/// A node of a kind this program does not know, shown in a read-only editor in its place.
class MissingNode : public VignetteData::VignetteNode
{
    TARN_OBJECT(MissingNode, VignetteData::VignetteNode, "Tarn.Plotweaver.PlotweaverCore.MissingNode")

public:
    /// The stored type name.
    std::string StoredType;
    VignetteData::OutputRule GetOutputRule() const override { return VignetteData::OutputRule::Static(0); }
};

class ProjectDataController : public PlotweaverDataController
{
public:
    static constexpr std::string_view READ_ONLY_REFUSAL =
        ": not saved: the graph opened read-only because it did not load cleanly";

    /// Loads the graph file (project path, "Assets/Resources/Story/Intro.asset") and its view state.
    ProjectDataController(Engine::AssetDatabase& assets, std::string assetPath);
    ~ProjectDataController() override;

    VignetteData::VignetteGraph& Graph() { return *head; }
    const std::string& AssetPath() const { return assetPath_; }
    bool IsReadOnly() const { return !findings_.empty(); }
    /// What the loader reported, one line each ("Assets/...: objects[1].type: ...").
    const std::vector<std::string>& Findings() const { return findings_; }
    /// Why the last save failed; empty after a good one.
    const std::string& SaveProblem() const { return saveProblem_; }

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    /// The description of the step Undo would take back ("Create LogNode"); empty for none.
    std::string UndoName() const;
    std::string RedoName() const;
    /// Restores the state before the last step; the editor must then RefreshNodesAndViews.
    bool Undo();
    bool Redo();

    void UpgradeDataIfNecessary() override;
    Graph::GraphViewState* GetOrCreateViewState() override { return view_; }
    std::vector<VignetteData::VignetteNode*> GetAllNodeAssets() override;
    void RegisterUndo(const std::vector<Engine::Object*>& objects, std::string_view description) override;
    Engine::Object* CreateNewNode(const Engine::TypeInfo& type) override;
    Engine::Object* AddNode(VignetteData::VignetteNode* node) override;
    /// Kept for undo: the node only leaves the graph (Plotweaver has taken it out already).
    void DeleteNode(Engine::Object*) override {}
    void RenameNode(Engine::Object* node, const std::string& name) override;
    void SelectNodes(const std::vector<Engine::Object*>& objects) override { selected_ = objects; }
    const std::vector<Engine::Object*>& SelectedObjects() const { return selected_; }
    void SaveData() override;
    /// False, with SaveProblem() saying why, when the files could not be written or are read-only.
    bool Save();
    void EndOfUpdate() override;

    struct Snapshot;

private:
    Snapshot Take();
    void Restore(const Snapshot& snapshot);
    void Checkpoint(std::string_view description);
    void ShowUnknownObjects();
    void ListNodesOfTheFile();

    Engine::AssetDatabase& assets_;
    std::string assetPath_;
    std::unique_ptr<VignetteData::VignetteGraph> standIn_;
    std::unique_ptr<Graph::GraphViewState> ownView_;
    Graph::GraphViewState* view_ = nullptr;
    std::vector<std::unique_ptr<VignetteData::VignetteNode>> made_;
    // Every node that was in the graph while it was edited: those no longer in it are left out of the file.
    std::vector<VignetteData::VignetteNode*> known_;
    std::vector<Engine::Object*> selected_;
    std::vector<std::string> findings_;
    std::string saveProblem_;
    std::unique_ptr<Snapshot> opened_;
    std::unique_ptr<Snapshot> committed_;
    std::string pending_;
    const Engine::Object* pendingAbout_ = nullptr;
    struct Step;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    std::optional<std::string> openedGraphText_;
    std::optional<std::string> openedViewText_;
};

} // namespace Tarn::Plotweaver::PlotweaverCore
