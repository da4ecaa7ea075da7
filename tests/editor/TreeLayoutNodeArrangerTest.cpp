// Tree layout: columns, centring, spanning tree of shared children and cycles, spacing of siblings.

#include "editor/TreeLayoutNodeArranger.h"
#include "editor/GraphVisualConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Testing
{
namespace
{

using Tarn::Plotweaver::Graph::NodeViewState;
using Tarn::Plotweaver::Graph::Layout::TreeLayoutNodeArranger;

// Each test fills the views and the arranger, either through Layout or by hand, then reads the
// resulting positions back with At.
class TreeLayoutTest : public ::testing::Test
{
protected:
    static constexpr Engine::Rect Container{0.0f, 0.0f, 1000.0f, 800.0f};
    static constexpr float RootX = 300.0f + 150.0f;
    // Works out to 290. The container's height is repeated here as a literal, so the two must
    // change together.
    static constexpr float RootY = 800.0f * 0.5f - 110.0f;

    /// Lays out `children` (node i's outputs) from node 0, adding nodes breadth first like the editor.
    TreeLayoutNodeArranger& Layout(const std::vector<std::vector<int>>& children)
    {
        // Views are appended while node indexes count from 0, so Layout suits one call per test.
        // Each view has its own allocation, which keeps its address fixed while the vector grows.
        for (std::size_t i = 0; i < children.size(); ++i)
            views.push_back(std::make_unique<NodeViewState>());
        arranger = std::make_unique<TreeLayoutNodeArranger>(visuals, 0);
        std::vector<bool> reached(children.size(), false);
        std::vector<int> queue{0};
        reached[0] = true;
        for (std::size_t next = 0; next < queue.size(); ++next)
        {
            const int index = queue[next];
            for (int child : children[static_cast<std::size_t>(index)])
                if (child >= 0 && !reached[static_cast<std::size_t>(child)])
                {
                    // Marked when queued rather than when taken out, so a shared child or a cycle
                    // cannot queue a node twice.
                    reached[static_cast<std::size_t>(child)] = true;
                    queue.push_back(child);
                }
            // The list is passed unfiltered: negative entries, shared children and links back to
            // the root are left for the arranger to handle.
            arranger->AddNode(index, *views[static_cast<std::size_t>(index)],
                              children[static_cast<std::size_t>(index)]);
        }
        arranger->GenerateLayout(Container);
        return *arranger;
    }
    Engine::Vector2 At(int index) const { return views[static_cast<std::size_t>(index)]->Position; }

    Tarn::Plotweaver::Graph::Config::GraphVisualConfig visuals;
    std::vector<std::unique_ptr<NodeViewState>> views;
    std::unique_ptr<TreeLayoutNodeArranger> arranger;
};

TEST_F(TreeLayoutTest, ThreeLeavesSitOneColumnRightAtMinus260ZeroAndPlus260WithOnePass)
{
    const TreeLayoutNodeArranger& layout = Layout({{1, 2, 3}, {}, {}, {}});
    EXPECT_EQ(At(0), Engine::Vector2(RootX, RootY));
    EXPECT_EQ(At(1), Engine::Vector2(RootX + 450.0f, RootY - 260.0f));
    EXPECT_EQ(At(2), Engine::Vector2(RootX + 450.0f, RootY));
    EXPECT_EQ(At(3), Engine::Vector2(RootX + 450.0f, RootY + 260.0f));
    EXPECT_EQ(layout.PassesRun(), 1) << "already well spaced";
}

TEST_F(TreeLayoutTest, ASharedChildIsPlacedOnceUnderTheFirstParentAndACycleLeavesTheRootAlone)
{
    // Node 3 is an output of both 1 and 2, and nodes 1 and 3 lead back to 0. Node 1 is added
    // before node 2, so it claims node 3.
    Layout({{1, 2}, {3, 0}, {3}, {0}});
    EXPECT_EQ(At(0), Engine::Vector2(RootX, RootY));
    EXPECT_EQ(At(3), Engine::Vector2(RootX + 900.0f, At(1).y)) << "under node 1, its first parent, centred on it";
}

TEST_F(TreeLayoutTest, EmptyOutputsAreSkipped)
{
    Layout({{-1, 1, -1}, {}});
    EXPECT_EQ(At(1), Engine::Vector2(RootX + 450.0f, RootY));
}

TEST_F(TreeLayoutTest, OverlappingSiblingSubtreesArePushedApartBy90EachLeavingAGapOf80)
{
    for (int i = 0; i < 3; ++i)
        views.push_back(std::make_unique<NodeViewState>());
    // The scale must be set before the layout runs, so this test cannot use Layout, which makes
    // the views itself. The siblings start at 160 and 420, and node 1 now ends at 520.
    views[1]->scale.y = 360.0f; // node 1 reaches 100 units into node 2's place
    arranger = std::make_unique<TreeLayoutNodeArranger>(visuals, 0);
    arranger->AddNode(0, *views[0], {1, 2});
    arranger->AddNode(1, *views[1], {});
    arranger->AddNode(2, *views[2], {});
    arranger->GenerateLayout(Container);
    EXPECT_EQ(At(1).y, RootY - 130.0f - 90.0f);
    EXPECT_EQ(At(2).y, RootY + 130.0f + 90.0f);
    // Removing 100 of overlap and leaving 80 takes 180, shared as 90 up and 90 down: node 1 ends
    // at 430 and node 2 starts at 510.
    EXPECT_EQ(At(2).y - (At(1).y + 360.0f), 80.0f);
    EXPECT_EQ(arranger->PassesRun(), 2);
}

TEST_F(TreeLayoutTest, DeepSubtreesNeverOverlapAfterSpacing)
{
    // A root with three children of three children each: the grandchildren collide at first.
    std::vector<std::vector<int>> children(13);
    for (int i = 0; i < 3; ++i)
    {
        // Child 1 + i gets grandchildren 4 + 3i to 6 + 3i, so the last is node 12 of the 13.
        children[0].push_back(1 + i);
        for (int j = 0; j < 3; ++j)
            children[static_cast<std::size_t>(1 + i)].push_back(4 + 3 * i + j);
    }
    Layout(children);
    for (int a = 1; a <= 3; ++a)
        for (int b = a + 1; b <= 3; ++b)
        {
            const Engine::Rect first = arranger->GetSubtreeBounds(a);
            const Engine::Rect second = arranger->GetSubtreeBounds(b);
            // A negative difference is a gap, and it must be wider than half of NodeYSpace.
            EXPECT_LT(first.yMax() - second.yMin(), -visuals.NodeYSpace * 0.5f) << a << " and " << b;
        }
}

TEST_F(TreeLayoutTest, ALongChainIsLaidOutWithoutRecursion)
{
    std::vector<std::vector<int>> children(100000);
    for (std::size_t i = 0; i + 1 < children.size(); ++i)
        children[i].push_back(static_cast<int>(i + 1));
    Layout(children);
    EXPECT_EQ(At(1).x, RootX + 450.0f);
    // Near x = 45 million a float moves in steps of 4, so the test asks only for growth, not for
    // an exact column position.
    EXPECT_GT(At(99999).x, At(99998).x);
}

} // namespace
} // namespace Testing
