/*
 * Keeps the selection and the marquee's candidates, each as an ordered vector paired with a hash
 * set that answers membership quickly. Every change must update both halves of a pair, so code
 * that edits AllSelected directly would break IsSelected(). A marquee runs through
 * BeginMarqueeSelect(), repeated Update() calls and EndMarqueeSelect(), and its candidates join
 * the selection only at the end.
 */
#include "editor/NodeSelectionManager.h"

#include "editor/GraphEditor.h"

#include <algorithm>

namespace Tarn::Plotweaver::Graph
{

NodeSelectionManager::NodeSelectionManager(GraphEditor& editor, std::function<void()> selectionActivated,
                                           std::function<void()> selectionChanged)
    : editor_(editor), selectionActivated_(std::move(selectionActivated)),
      selectionChanged_(std::move(selectionChanged))
{
}

void NodeSelectionManager::AddToSelection(int index)
{
    if (AllSelected.empty())
        selectionActivated_();
    // The insert result guards the vector against duplicates. Adding an index that is already
    // selected changes nothing but still calls selectionChanged_.
    if (selected_.insert(index).second)
        AllSelected.push_back(index);
    selectionChanged_();
}

void NodeSelectionManager::ToggleSelected(int id)
{
    // The number erased tells whether the id was selected, so one lookup both tests and removes.
    // An id toggled off and on again moves to the end of the order: 4, 7 becomes 7, 4 after
    // toggling 4 twice.
    if (selected_.erase(id) > 0)
        std::erase(AllSelected, id);
    else
    {
        selected_.insert(id);
        AllSelected.push_back(id);
    }
    selectionChanged_();
}

void NodeSelectionManager::RemoveFromSelection(int id)
{
    if (selected_.erase(id) > 0)
        std::erase(AllSelected, id);
    selectionChanged_();
}

void NodeSelectionManager::Clear()
{
    AllSelected.clear();
    selected_.clear();
    selectionChanged_();
}

void NodeSelectionManager::SelectAll()
{
    const int count = editor_.NodeCount();
    // Goes through AddToSelection(), so selectionChanged_ runs once per node; what was already
    // selected keeps its place at the front.
    for (int i = 0; i < count; ++i)
        AddToSelection(i);
}

std::vector<int> NodeSelectionManager::GetAllSelectedIDs() const
{
    std::vector<int> ids;
    ids.reserve(AllSelected.size());
    for (int index : AllSelected)
        ids.push_back(editor_.GetIDByIndex(index));
    return ids;
}

void NodeSelectionManager::BeginMarqueeSelect(Engine::Vector2 position, bool additive)
{
    if (!additive)
        Clear();
    marqueeStart = position;
    MarqueeActive = true;
    // Starts with a marquee of zero size at the press point, replacing the rectangle left by the
    // previous one.
    Update(position);
}

void NodeSelectionManager::Update(Engine::Vector2 position)
{
    if (!MarqueeActive)
        return;
    // Taking the minimum and maximum per axis keeps the size non-negative whichever way the mouse
    // is dragged: from (50, 80) to (20, 100) gives x 20 to 50 and y 80 to 100.
    MarqueeRect = Engine::Rect::MinMaxRect(std::min(marqueeStart.x, position.x), std::min(marqueeStart.y, position.y),
                                           std::max(marqueeStart.x, position.x), std::max(marqueeStart.y, position.y));
    const int count = editor_.NodeCount();
    for (int i = 0; i < count; ++i)
    {
        NodeViewState* view = editor_.GetViewState(i);
        if (view == nullptr)
            continue;
        if (MarqueeRect.Overlaps(view->renderRect))
        {
            // Candidates keep the order in which the marquee first reached them. One that is no
            // longer overlapped is dropped below, so shrinking the marquee takes nodes back out.
            if (!IsSelected(i) && potential_.insert(i).second)
                PotentialSelections.push_back(i);
        }
        else if (potential_.erase(i) > 0)
            std::erase(PotentialSelections, i);
    }
}

void NodeSelectionManager::EndMarqueeSelect(Engine::Vector2)
{
    MarqueeActive = false;
    // The candidates are moved to a local and the marquee is reset before any callback runs, so
    // callbacks see it as finished and cannot disturb this loop.
    const std::vector<int> covered = std::move(PotentialSelections);
    PotentialSelections.clear();
    potential_.clear();
    for (int index : covered)
        AddToSelection(index);
}

} // namespace Tarn::Plotweaver::Graph
