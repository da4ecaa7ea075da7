#pragma once
// PlotweaverDataController: where the story editor's nodes and view data come from and how they are
// made, destroyed, renamed, undone and saved. The editor never touches storage itself; a host
// supplies one controller per edited graph (ProjectDataController edits a project's files,
// RuntimePlotweaverDataController the loaded assets of a running story).
//
// Also here: the versions of the editor's save format, and the clipboard interface a host may register
// (IVignetteClipboard) with what a paste hands back (VignettePasteResult).

#include "editor/GraphViewState.h"
#include "platform/core/TypeInfo.h"
#include "story/graph/VignetteGraph.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tarn::Plotweaver::PlotweaverCore
{

struct PlotweaverVersion
{
    /// The save format the data controllers bring stored graphs up to (VignetteGraph::SaveFormatVersion).
    static constexpr int SAVE_FORMAT_VERSION = 1;
    static constexpr std::string_view PLOTWEAVER_VERSION = "1.2.0";
};

class PlotweaverDataController
{
public:
    virtual ~PlotweaverDataController() = default;

    VignetteData::VignetteGraph* head = nullptr;

    virtual void SetVignetteHead(VignetteData::VignetteGraph* graph) { head = graph; }
    virtual void UpgradeDataIfNecessary() = 0;
    /// The graph's view data, made when missing; owned by the controller.
    virtual Graph::GraphViewState* GetOrCreateViewState() = 0;
    /// The graph's nodes, in the order that defines the editor's node indices.
    virtual std::vector<VignetteData::VignetteNode*> GetAllNodeAssets() = 0;
    /// Called before a change to the given objects: one undo step.
    virtual void RegisterUndo(const std::vector<Engine::Object*>& objects, std::string_view description) = 0;
    /// A new node asset of kind `type` (owned by the controller), or null.
    virtual Engine::Object* CreateNewNode(const Engine::TypeInfo& type) = 0;
    virtual Engine::Object* AddNode(VignetteData::VignetteNode* node) = 0;
    virtual void DeleteNode(Engine::Object* node) = 0;
    virtual void RenameNode(Engine::Object* node, const std::string& name) = 0;
    virtual void SelectNodes(const std::vector<Engine::Object*>& objects) = 0;
    virtual void SaveData() = 0;
    /// Once per editor update step, after the editor's own work: a controller that records undo
    /// steps takes the changes no operation announced (moved nodes, edited notes) here.
    virtual void EndOfUpdate() {}
};

/// What a paste or a duplicate made: the nodes, their positions (graph space) and the notes bound to
/// them, whose BoundNodes hold positions in Nodes rather than NodeIDs.
struct VignettePasteResult
{
    std::vector<VignetteData::VignetteNode*> Nodes;
    std::vector<Engine::Vector2> Positions;
    std::vector<Graph::Annotation> Annotations;
};

/// A host's clipboard for one graph type.
class IVignetteClipboard
{
public:
    virtual ~IVignetteClipboard() = default;
    virtual void DrawClipboardPreview() = 0;
    virtual bool HasPasteData() = 0;
    virtual void Copy(const std::vector<VignetteData::VignetteNode*>& nodes,
                      const std::vector<Engine::Vector2>& positions,
                      const std::vector<Graph::Annotation>& annotations) = 0;
    virtual VignettePasteResult Paste(PlotweaverDataController& dataController) = 0;
    virtual VignettePasteResult Duplicate(const std::vector<VignetteData::VignetteNode*>& nodes,
                                          const std::vector<Engine::Vector2>& positions,
                                          const std::vector<Graph::Annotation>& annotations,
                                          PlotweaverDataController& dataController) = 0;
};

} // namespace Tarn::Plotweaver::PlotweaverCore
