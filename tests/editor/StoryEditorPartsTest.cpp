// The story editor's parts: the node menu and its recents, the ring buffer and the breadcrumbs,
// hardwiring, removing connections by output rule, the child-count repair and the story pins.

#include "support/StoryEditorFixture.h"

#include "editor/story/NewNodeState.h"
#include "editor/story/NodeMenu.h"
#include "editor/story/SequenceNodeViews.h"
#include "editor/story/StoryEditorHelpers.h"
#include "editor/story/VignetteNodeSelectedState.h"
#include "platform/world/Reflect.h"
#include "story/graph/VignetteException.h"

namespace Testing
{

/// A graph type of its own, whose menu holds only the kinds below.
class MenuTestGraph : public Tarn::Plotweaver::VignetteData::VignetteGraph
{
    // The type name given here reappears in the settings key that the recents test reads,
    // "Recents_NodeMenu_Testing.MenuTestGraph".
    TARN_OBJECT(MenuTestGraph, Tarn::Plotweaver::VignetteData::VignetteGraph, "Testing.MenuTestGraph")
};
// Declares a minimal pass-through node kind whose type name is "Testing." plus the class name. It
// carries no menu path; that is attached in the TARN_DEFINE_TYPE blocks below.
#define CORVALE_MENU_TEST_NODE(Name)                                                                                   \
    class Name : public Tarn::Plotweaver::VignetteData::VignetteNode                                                   \
    {                                                                                                                  \
        TARN_OBJECT(Name, Tarn::Plotweaver::VignetteData::VignetteNode, "Testing." #Name)                              \
                                                                                                                       \
    public:                                                                                                            \
        Tarn::Plotweaver::VignetteData::OutputRule GetOutputRule() const override                                      \
        {                                                                                                              \
            return Tarn::Plotweaver::VignetteData::OutputRule::Passthrough();                                          \
        }                                                                                                              \
    };
CORVALE_MENU_TEST_NODE(MenuFlowSame)
CORVALE_MENU_TEST_NODE(MenuOtherSame)
CORVALE_MENU_TEST_NODE(MenuTop)
CORVALE_MENU_TEST_NODE(MenuAlpha)
#undef CORVALE_MENU_TEST_NODE

using Tarn::Plotweaver::VignetteData::NodeMenuAttribute;
// The graph type has nothing to declare, but the node kinds name it in their menu attributes as
// the graph they belong to.
TARN_DEFINE_TYPE(MenuTestGraph) {}
TARN_DEFINE_TYPE(MenuFlowSame)
{
    // The part before the slash becomes a submenu and the last part is the name shown, so this is
    // "Same" under "Flow".
    type.Attribute(NodeMenuAttribute("Flow/Same", MenuTestGraph::StaticType()));
}
TARN_DEFINE_TYPE(MenuOtherSame)
{
    // Repeats the name "Same" under another submenu, which gives the root menu two entries with
    // one name to merge.
    type.Attribute(NodeMenuAttribute("Other/Same", MenuTestGraph::StaticType()));
}
TARN_DEFINE_TYPE(MenuTop)
{
    // The priority of 10 lifts Top above Alpha, which would come first by name.
    type.Attribute(NodeMenuAttribute("Top", MenuTestGraph::StaticType(), 10));
}
TARN_DEFINE_TYPE(MenuAlpha)
{
    type.Attribute(NodeMenuAttribute("Alpha", MenuTestGraph::StaticType()));
}

namespace
{

using Tarn::Plotweaver::PlotweaverCore::NodeMenu;
using Tarn::Plotweaver::VignetteData::VignetteNode;

// Reduces menu entries to their shown names, in order, so a whole menu can be compared at once.
std::vector<std::string> Names(const std::vector<NodeMenu::NodeMenuEntry>& entries)
{
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.nodeName);
    return names;
}

// Start -> Coin (a random choice) -> Heads or Tails; Tails (a jump) lists three children; Orphan is
// unreachable, with one empty output.
constexpr std::string_view CoinGraph = R"({
  "guid": "5c000000000000000000000000000001", "type": "Tarn.Plotweaver.VignetteData.VignetteGraph", "name": "Main",
  "fields": { "Entry": {"id": 1}, "allNodes": [{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}, {"id": 5}] },
  "objects": [
    { "id": 1, "type": "Tarn.Plotweaver.Nodes.LogNode", "name": "Start", "fields": { "NodeID": 1, "Children": [{"id": 2}] } },
    { "id": 2, "type": "Tarn.Plotweaver.Nodes.RandomChoiceNode", "name": "Coin",
      "fields": { "NodeID": 2, "Children": [{"id": 3}, {"id": 4}] } },
    { "id": 3, "type": "Tarn.Plotweaver.Nodes.LogNode", "name": "Heads", "fields": { "NodeID": 3, "Children": [] } },
    { "id": 4, "type": "Tarn.Plotweaver.Nodes.JumpNode", "name": "Tails",
      "fields": { "NodeID": 4, "Children": [{"id": 3}, {"id": 3}, {"id": 3}] } },
    { "id": 5, "type": "Tarn.Plotweaver.Nodes.LogNode", "name": "Orphan", "fields": { "NodeID": 5, "Children": [null] } }
  ]
}
)";

// Fixture for tests that mostly write CoinGraph to the project and open the editor on it, though
// the menu and collection tests need no open editor. The constructor registers the menu test
// types, and Node reaches into the open editor, so it may be called only after the editor exists.
class StoryEditorPartsTest : public StoryEditorFixture
{
protected:
    StoryEditorPartsTest()
    {
        auto& registry = Engine::TypeRegistry::Instance();
        registry.Register<MenuTestGraph>();
        registry.Register<MenuFlowSame>();
        registry.Register<MenuOtherSame>();
        registry.Register<MenuTop>();
        registry.Register<MenuAlpha>();
    }
    // The index counts from 0, one less than the NodeID in CoinGraph: Node(3) is Tails, NodeID 4.
    // A negative index turns into a huge unsigned value, so at() throws for it as it does for one
    // past the end.
    VignetteNode& Node(int index) { return *editor->allNodes.at(static_cast<std::size_t>(index)); }
};

TEST_F(StoryEditorPartsTest, TheMenuTreeOrdersByPriorityThenNameAndShowsAShadowedNameOnceAtTheTop)
{
    const NodeMenu menu(MenuTestGraph::StaticType(), false);
    EXPECT_EQ(menu.Root.GetMenusForToolbar(), (std::vector<std::string>{"*", "Flow", "Other"}));
    // Four kinds give three names: Top by its priority, then Alpha and Same by name, with the two
    // Same entries merged.
    EXPECT_EQ(Names(menu.Root.GetDistinctEntries()), (std::vector<std::string>{"Top", "Alpha", "Same"}));
    EXPECT_EQ(menu.Root.GetDistinctEntries()[2].nodeType, &MenuFlowSame::StaticType()) << "the first one found";
    // The toolbar list starts with "*" for the root, but subMenus does not, so "Other" is at 2
    // there and at 1 here. Inside its own submenu the shadowed kind is still offered.
    EXPECT_EQ(menu.Root.subMenus[1]->GetDistinctEntries().front().nodeType, &MenuOtherSame::StaticType());
    EXPECT_FALSE(menu.GetEntryFromName("Log")) << "kinds of the base graph type are not offered without inheriting";

    const NodeMenu story(Tarn::Plotweaver::VignetteData::VignetteGraph::StaticType(), true);
    EXPECT_TRUE(story.GetEntryFromName("Log"));
    EXPECT_FALSE(story.GetEntryFromName("Alpha")) << "a kind for a derived graph type is not offered to the base";
}

TEST_F(StoryEditorPartsTest, RecentsKeepTheFiveLastUsedMostRecentFirstAndDropNamesThatNoLongerExist)
{
    {
        NodeMenu menu(MenuTestGraph::StaticType(), false);
        // The second use of Alpha moves it to the front instead of adding it again, so four uses
        // leave three names. The setting is read while the menu still exists, so it is written on
        // use and not on destruction.
        for (const char* name : {"Alpha", "Top", "Same", "Alpha"})
            menu.Recents->SetRecentlyUsed(*menu.GetEntryFromName(name));
        EXPECT_EQ(Engine::StoredSettings::GetString("Recents_NodeMenu_Testing.MenuTestGraph"), "Alpha;Same;Top");
    }
    // Stored before the next menu is built, because the menu takes its recents from the setting
    // when it is constructed. Of the seven names, Top alone belongs to a kind in this menu.
    Engine::StoredSettings::SetString("Recents_NodeMenu_Testing.MenuTestGraph", "Gone;Top;A;B;C;D;E");
    const NodeMenu menu(MenuTestGraph::StaticType(), false);
    ASSERT_EQ(menu.Recents->Count(), 1);
    EXPECT_EQ((*menu.Recents)[0].nodeName, "Top");

    // Plain strings with conversions that change nothing, so this checks the limit of five by
    // itself. Adding a sixth name, "f", pushes out "a", the oldest.
    Tarn::Core::Collections::EditorRecents<std::string> recents(
        5, "Recents_Test", [](const std::string& s) { return s; },
        [](const std::string& s) { return std::optional<std::string>(s); });
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        recents.SetRecentlyUsed(name);
    EXPECT_EQ(Engine::StoredSettings::GetString("Recents_Test"), "f;e;d;c;b");
}

TEST_F(StoryEditorPartsTest, TheRingBufferKeepsTheNewestAndTheBreadcrumbsUnwind)
{
    // With room for three, adding 'd' drops 'a' and leaves b, c, d. A capacity of zero is refused
    // with an exception.
    Tarn::Core::Collections::RecentsList<char> list(3);
    for (char c : {'a', 'b', 'c', 'd'})
        list.Add(c);
    EXPECT_EQ(list.Oldest(), 'b');
    EXPECT_EQ(list.Newest(), 'd');
    EXPECT_EQ(list[1], 'c');
    EXPECT_THROW(Tarn::Core::Collections::RecentsList<char>(0), Engine::ArgumentException);

    Tarn::Plotweaver::VignetteData::VignetteGraph first;
    Tarn::Plotweaver::VignetteData::VignetteGraph second;
    Tarn::Plotweaver::PlotweaverCore::Breadcrumbs crumbs;
    crumbs.Push(&first);
    crumbs.Push(&second);
    // Pushing the graph that is already on top adds no second crumb, so two graphs are tracked,
    // the newest first.
    crumbs.Push(&second);
    EXPECT_EQ(crumbs.Tracked(), (std::vector<Tarn::Plotweaver::PlotweaverCore::GraphRef>{&second, &first}));
    // Asks for more steps than the two tracked graphs allow; unwinding stops at the root without
    // an error.
    crumbs.Unwind(5);
    EXPECT_TRUE(crumbs.AtRoot());
}

TEST_F(StoryEditorPartsTest, HardwiringSetsThePathFromTheEntryAndRefusesAnUnreachableNodeBeforeAnyPlay)
{
    WriteFile(GraphPath, CoinGraph);
    OpenEditor();
    // Tails is the second child of Coin, so the path is output 0 of Start and output 1 of Coin.
    editor->HardwirePath(&Node(3));
    EXPECT_EQ(Node(0).overrideOutput, 0);
    EXPECT_EQ(Node(1).overrideOutput, 1);
    EXPECT_EQ(Node(3).overrideOutput, -1) << "the target keeps none";
    EXPECT_EQ(editor->GetConnectionColor(1, 1), Engine::Color(editor->visuals->HardConnectionColor));

    // Orphan cannot be reached from the entry. The call throws, yet it has already cleared the
    // earlier path, so a failed hardwire does not leave the old one in place.
    EXPECT_THROW(editor->HardwirePath(&Node(4)), Tarn::Plotweaver::Runtime::VignetteException);
    EXPECT_EQ(Node(1).overrideOutput, -1) << "every hardwire is cleared";
    EXPECT_EQ(controller->Graph().allNodes.size(), 5u) << "the graph's node list is left alone";

    // Toggling the same output twice sets the override to that output and then returns it to -1,
    // meaning none.
    editor->ToggleHardwire(1, 0);
    EXPECT_EQ(Node(1).overrideOutput, 0);
    editor->ToggleHardwire(1, 0);
    EXPECT_EQ(Node(1).overrideOutput, -1);
}

TEST_F(StoryEditorPartsTest, RemovingAConnectionFollowsTheOutputRuleAndTheChildCountRepairIsAnUndoableSave)
{
    WriteFile(GraphPath, CoinGraph);
    OpenEditor();
    // Coin needs two calls to lose an output: the first empties slot 0 and keeps two entries, the
    // second removes the empty slot and leaves one. Start, a pass-through node, loses its entry in
    // a single call.
    editor->DeleteConnection(1, 0, false);
    ASSERT_EQ(Node(1).Children.size(), 2u) << "a random choice empties the output first";
    EXPECT_EQ(Node(1).Children[0].GetIfPresent(), nullptr);
    editor->DeleteConnection(1, 0, false);
    EXPECT_EQ(Node(1).Children.size(), 1u) << "then removes it";
    editor->DeleteConnection(0, 0, false);
    EXPECT_TRUE(Node(0).Children.empty()) << "a pass-through node loses the entry";

    // Selects Tails, a jump with three children, and Orphan, with one empty output. Both have a
    // child count that the repair changes.
    editor->SelectionManager->AddToSelection(3);
    editor->SelectionManager->AddToSelection(4);
    // Comes after the selection is filled, so that the state entered covers both nodes. The cast
    // to a reference below throws if the editor is in another state.
    editor->EnterSelectedState();
    auto& selected = dynamic_cast<Tarn::Plotweaver::PlotweaverCore::States::VignetteNodeSelectedState&>(*editor->state);
    EXPECT_FALSE(selected.ValidateChildCount(false));
    // Draws the panel of the new state, so that the button's text is there for ClickText to find.
    Frame();
    ClickText("Fix Child Count");
    EXPECT_EQ(Node(3).Children.size(), 1u) << "a jump keeps its first output";
    EXPECT_TRUE(Node(4).Children.empty()) << "one empty pass-through output is dropped";
    EXPECT_EQ(controller->UndoName(), "Fix Child Count");
    // Orphan is not connected to the entry, but the save must still write it.
    EXPECT_NE(ReadFile(GraphPath).find("\"name\": \"Orphan\""), std::string::npos);
}

TEST_F(StoryEditorPartsTest, StoryPinsShowEmptyRequiredOutputsAndTheAddPin)
{
    WriteFile(GraphPath, CoinGraph);
    OpenEditor();
    Frame();
    using State = Tarn::Plotweaver::Graph::NodeViews::NodeViewOutputState;
    const auto& coin = editor->GetViewState(1)->nodeView->Outputs;
    // Two connected children and the pin for adding another make three.
    ASSERT_EQ(coin.size(), 3u);
    EXPECT_EQ(coin[2].State, State::Add);
    EXPECT_EQ(coin[0].State, State::Set);
    const auto& heads = editor->GetViewState(2)->nodeView->Outputs;
    // Heads has no children in the file, yet it shows one empty pin from which a connection can be
    // dragged.
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].State, State::Empty);
    const auto& tails = editor->GetViewState(3)->nodeView->Outputs;
    ASSERT_EQ(tails.size(), 1u);
    EXPECT_EQ(tails[0].State, State::Empty) << "a jump with three children is drawn as unconnected";
    EXPECT_NE(Drawn().FindText(" -- Graph Entry -- "), nullptr);
    EXPECT_NE(Drawn().FindText("Entry"), nullptr);
}

TEST_F(StoryEditorPartsTest, ADoubleClickOnAJumpsPreviewSelectsItsTargetAndFramesIt)
{
    WriteFile(GraphPath, CoinGraph);
    OpenEditor();
    // Laid out, Tails sits under the command strip: the view moves left first.
    editor->SetScroll({-700.0f, 0.0f});
    Frame();
    // Two clicks on the same spot make the double click. The three children of Tails are all
    // Heads, so the expected target is the same whichever one is followed.
    ClickAt(NodeCentre(3));
    ClickAt(NodeCentre(3));
    EXPECT_EQ(editor->SelectionManager->AllSelected, std::vector<int>{2}) << "Tails jumps to Heads";
    // The view moves to the target through this state, so the framing is still under way when the
    // test ends.
    EXPECT_EQ(editor->state->ClassName(), "AnimatePanState");
}

TEST_F(StoryEditorPartsTest, TheNewNodeWindowFiltersRestoresItsTabsAndStartsAgainFromTheRootWhenNothingMatches)
{
    using Tarn::Plotweaver::PlotweaverCore::States::NewNodeState;
    WriteFile(GraphPath, R"({ "guid": "5c000000000000000000000000000001",
      "type": "Tarn.Plotweaver.VignetteData.VignetteGraph", "name": "Main", "fields": { "Entry": null, "allNodes": [] } })");
    OpenEditor();
    Engine::StoredSettings::SetString("NewNodeMenuSelections", "0*2*1");
    // The stored text is a list of tab indices separated by "*", one for each menu level: "0*2*1"
    // is read back as 0, 2, 1 when the state is constructed.
    EXPECT_EQ(NewNodeState(*editor, -1, 0, {}).currentMenuSelections, (std::vector<int>{0, 2, 1}));
    Engine::StoredSettings::SetString("NewNodeMenuSelections", "");
    EXPECT_EQ(NewNodeState(*editor, -1, 0, {}).currentMenuSelections, std::vector<int>{0});

    // Pin(-1) is the graph's entry. Dropping its connection on empty space opens the new-node
    // window.
    DragTo(Pin(-1), {700, 300});
    ASSERT_EQ(editor->state->ClassName(), "NewNodeState");
    EXPECT_NE(Drawn().FindText("Log"), nullptr);
    // Capitals match "Wait for Seconds", so the filter ignores case.
    TypeText("SECONDS");
    EXPECT_NE(Drawn().FindText("Wait for Seconds"), nullptr);
    EXPECT_EQ(Drawn().FindText("Log"), nullptr) << "filtered out";
    // Refers to the state the editor owns at this moment. Cancel replaces that state, so the
    // reference must not be used after it.
    auto& choosing = dynamic_cast<NewNodeState&>(*editor->state);
    choosing.currentMenuSelections = {1};
    TypeText("zzz");
    EXPECT_NE(choosing.currentMenuSelections, std::vector<int>{1})
        << "nothing matched: the next pass starts from \"*\"";
    ClickText("Cancel");
    EXPECT_EQ(editor->state->ClassName(), "IdleState");
    // Cancelling leaves the graph as it was; no node is made for the dropped connection.
    EXPECT_TRUE(editor->allNodes.empty());
}

TEST_F(StoryEditorPartsTest, ASequenceGraphOffersOnlySequenceKindsAndItsClipsShowTheirTimes)
{
    WriteFile(GraphPath, R"({
  "guid": "5c000000000000000000000000000001", "type": "Tarn.Corvale.Sequencer.Data.SequenceGraph", "name": "Main",
  "fields": { "Entry": {"id": 1}, "allNodes": [{"id": 1}, {"id": 2}, {"id": 3}] },
  "objects": [
    { "id": 1, "type": "Tarn.Corvale.Sequencer.Data.TrackNode", "name": "Lights",
      "fields": { "NodeID": 1, "Children": [{"id": 2}] } },
    { "id": 2, "type": "Tarn.Corvale.Sequencer.Data.WaitNode", "name": "Pause",
      "fields": { "NodeID": 2, "Children": [{"id": 3}], "_startTime": 2, "_duration": 3 } },
    { "id": 3, "type": "Tarn.Corvale.Sequencer.Data.WaitNode", "name": "Then",
      "fields": { "NodeID": 3, "Children": [], "_startTime": 0.5, "_startTimeUse": "RelativeToPrevious", "_duration": 1 } }
  ]
}
)");
    // Assembled by hand because this graph needs a SequenceEditor. The order matters: the
    // controller works on the project's assets, and the editor on the controller's graph.
    project = Engine::Project::Open(root);
    controller = std::make_unique<Tarn::Plotweaver::PlotweaverCore::ProjectDataController>(project->Assets(),
                                                                                           std::string(GraphPath));
    // Read-only would mean that the file did not load cleanly, and the checks below would then
    // fail for the wrong reason.
    ASSERT_FALSE(controller->IsReadOnly());
    editor = std::make_unique<Tarn::Corvale::Sequencer::SequenceEditor>(controller->Graph(), *controller);
    Frame(2);
    // Uses the editor's own inherit setting, so the menu is built as this kind of editor asks for
    // it.
    const NodeMenu menu(controller->Graph().GetType(), editor->InheritNodes());
    EXPECT_TRUE(menu.GetEntryFromName("Wait"));
    EXPECT_FALSE(menu.GetEntryFromName("Log")) << "a story kind is no clip";
    EXPECT_NE(Drawn().FindText("Track: Lights"), nullptr);
    // The end is start plus duration, 2 + 3 = 5. The relative clip below counts from the previous
    // one, so 0.5 + 1 is shown as "Prev + 1.5".
    EXPECT_NE(Drawn().FindText("Start: 2\nDuration: 3\nEnd: 5\nWait"), nullptr);
    EXPECT_NE(Drawn().FindText("Start: Prev + 0.5\nDuration: 1\nEnd: Prev + 1.5\nWait"), nullptr);
}

} // namespace
} // namespace Testing
