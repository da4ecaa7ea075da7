#pragma once
// NodeSelectionManager: the editor's selection (node indices in the order they were selected) and
// the marquee. Selecting into an empty selection calls `selectionActivated` first, so the editor is
// already in its selected state when the index is added; every change then calls `selectionChanged`.
// Both callbacks may replace the editor's state.

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

#include <functional>
#include <unordered_set>
#include <vector>

namespace Tarn::Plotweaver::Graph
{

class GraphEditor;

class NodeSelectionManager
{
public:
    NodeSelectionManager(GraphEditor& editor, std::function<void()> selectionActivated,
                         std::function<void()> selectionChanged);

    /// In the order selected, without duplicates.
    std::vector<int> AllSelected;
    /// Indices the active marquee covers that are not selected.
    std::vector<int> PotentialSelections;
    bool MarqueeActive = false;
    /// Screen space.
    Engine::Rect MarqueeRect;
    Engine::Vector2 marqueeStart;

    void AddToSelection(int index);
    void ToggleSelected(int id);
    void RemoveFromSelection(int id);
    void Clear();
    void SelectAll();
    bool IsSelected(int index) const { return selected_.contains(index); }
    /// The selected indices as node IDs (GetIDByIndex).
    std::vector<int> GetAllSelectedIDs() const;

    void BeginMarqueeSelect(Engine::Vector2 position, bool additive);
    /// Nodes whose screen rectangle overlaps the marquee (touching edges do not) become potential.
    void Update(Engine::Vector2 position);
    void EndMarqueeSelect(Engine::Vector2 position);

private:
    GraphEditor& editor_;
    std::function<void()> selectionActivated_;
    std::function<void()> selectionChanged_;
    // Membership of AllSelected and PotentialSelections, so large selections stay linear.
    std::unordered_set<int> selected_;
    std::unordered_set<int> potential_;
};

} // namespace Tarn::Plotweaver::Graph
