#pragma once
// NodeClipboard: copy, paste and duplicate of story nodes within the program. A copy keeps each
// node's kind, name and field values (references to other assets as they are); connections between
// copied nodes are kept, connections to nodes left behind are not. A paste makes new nodes through
// the data controller (so they get fresh NodeIDs and undo), with the notes bound to them.

#include "editor/story/PlotweaverDataController.h"

namespace Tarn::Plotweaver::PlotweaverCore
{

class NodeClipboard : public IVignetteClipboard
{
public:
    void DrawClipboardPreview() override;
    bool HasPasteData() override { return !nodes_.empty(); }
    void Copy(const std::vector<VignetteData::VignetteNode*>& nodes, const std::vector<Engine::Vector2>& positions,
              const std::vector<Graph::Annotation>& annotations) override;
    VignettePasteResult Paste(PlotweaverDataController& dataController) override;
    VignettePasteResult Duplicate(const std::vector<VignetteData::VignetteNode*>& nodes,
                                  const std::vector<Engine::Vector2>& positions,
                                  const std::vector<Graph::Annotation>& annotations,
                                  PlotweaverDataController& dataController) override;

private:
    struct CopiedNode
    {
        const Engine::TypeInfo* type = nullptr;
        std::string name;
        Engine::Json fields;
        /// Positions in the copy; -1 for an output that leads out of it or nowhere.
        std::vector<int> children;
    };
    std::vector<CopiedNode> nodes_;
    std::vector<Engine::Vector2> positions_;
    /// BoundNodes hold positions in the copy.
    std::vector<Graph::Annotation> annotations_;
    std::vector<Engine::Ref<Engine::Object>> live_;
};

} // namespace Tarn::Plotweaver::PlotweaverCore
