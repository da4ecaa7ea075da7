/*
 * Keeps copied story nodes as plain records and builds new nodes from them on each paste. Copy
 * replaces pointers and NodeIDs with positions in the copied list, so a copy does not depend on
 * the original nodes' connections. Paste creates the nodes first and links them afterwards by
 * those positions. Duplicate runs both steps on a temporary clipboard.
 */
#include "editor/story/NodeClipboard.h"

#include "editor/story/LiveReferences.h"
#include "platform/gui/GuiLayout.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Tarn::Plotweaver::PlotweaverCore
{

using VignetteData::VignetteNode;

void NodeClipboard::DrawClipboardPreview()
{
    Engine::GuiLayout::Label(std::to_string(nodes_.size()) + (nodes_.size() == 1 ? " node" : " nodes") + " copied");
}

void NodeClipboard::Copy(const std::vector<VignetteNode*>& nodes, const std::vector<Engine::Vector2>& positions,
                         const std::vector<Graph::Annotation>& annotations)
{
    nodes_.clear();
    // Copy fills live_ through LiveReferences and Paste reads the fields against the same list, so
    // nodes_ and live_ are emptied and refilled together.
    live_.clear();
    positions_ = positions;
    // Paste looks positions up by node, so there must be one for each node even if the caller
    // passed fewer.
    positions_.resize(nodes.size());
    LiveReferences references(live_);
    Engine::WriteContext context(&references);
    const auto placeOf = [&nodes](const VignetteNode* node)
    {
        const auto found = std::find(nodes.begin(), nodes.end(), node);
        return found == nodes.end() || node == nullptr ? -1 : static_cast<int>(found - nodes.begin());
    };
    for (const VignetteNode* node : nodes)
    {
        CopiedNode copied{&node->GetType(), node->Name(), LiveReferences::FieldsOf(*node, context), {}};
        // The pasted nodes get NodeIDs of their own, and their outputs are set below.
        copied.fields.erase("NodeID");
        copied.fields.erase("Children");
        // With A and B copied, outputs of A leading to B, to an uncopied node and to nothing
        // become {1, -1, -1}. The -1 entries keep later outputs at their number.
        for (const Engine::Ref<VignetteNode>& child : node->Children)
            copied.children.push_back(placeOf(child.GetIfPresent()));
        nodes_.push_back(std::move(copied));
    }
    annotations_.clear();
    for (Graph::Annotation note : annotations)
    {
        std::vector<int> bound;
        // NodeIDs become positions in the copy; a bound node that was not copied is dropped from
        // the note.
        for (int id : note.BoundNodes)
            for (std::size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i]->NodeID == id)
                    bound.push_back(static_cast<int>(i));
        note.BoundNodes = std::move(bound);
        annotations_.push_back(std::move(note));
    }
}

VignettePasteResult NodeClipboard::Paste(PlotweaverDataController& dataController)
{
    VignettePasteResult result;
    LiveReferences references(live_);
    Engine::ReadContext context("clipboard", &references);
    context.SetQuiet(true);
    for (const CopiedNode& copied : nodes_)
    {
        auto* node = dynamic_cast<VignetteNode*>(dataController.CreateNewNode(*copied.type));
        if (node == nullptr)
            continue;
        LiveReferences::ReadFields(*node, copied.fields, context);
        node->SetName(copied.name);
        result.Nodes.push_back(node);
        result.Positions.push_back(positions_[result.Nodes.size() - 1]);
    }
    // Every kind a copy holds can be made again: the nodes and the copy line up.
    if (result.Nodes.size() == nodes_.size())
        for (std::size_t i = 0; i < nodes_.size(); ++i)
        {
            // Linked in a second pass because an output may lead to a node that comes later in the
            // list.
            result.Nodes[i]->Children.clear();
            for (int child : nodes_[i].children)
                result.Nodes[i]->Children.emplace_back(child >= 0 ? result.Nodes[static_cast<std::size_t>(child)]
                                                                  : nullptr);
        }
    result.Annotations = annotations_;
    return result;
}

VignettePasteResult NodeClipboard::Duplicate(const std::vector<VignetteNode*>& nodes,
                                             const std::vector<Engine::Vector2>& positions,
                                             const std::vector<Graph::Annotation>& annotations,
                                             PlotweaverDataController& dataController)
{
    // Through a clipboard of its own: what was copied before stays ready to paste.
    NodeClipboard once;
    once.Copy(nodes, positions, annotations);
    // The result holds its own positions and notes, so it stays valid when the temporary clipboard
    // is gone.
    return once.Paste(dataController);
}

} // namespace Tarn::Plotweaver::PlotweaverCore
