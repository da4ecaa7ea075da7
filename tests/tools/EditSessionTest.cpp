// `corvale edit` without its window: the session lists the project's graphs, opens one with its
// findings on the nodes, makes new graphs only from plain names, undoes with Control+Z, and draws
// the editor in its own space beside the panel, where the mouse reaches it; a changed graph is
// saved before it is left.

#include "support/GuiFixture.h"

#include "EditCommand.h"

#include "editor/NodeSelectionManager.h"
#include "editor/story/StoryEditorTypes.h"
#include "platform/gui/GuiEvent.h"
#include "platform/serialization/Serialization.h"
#include "story/graph/LogNode.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

// Gives each test its own copy of the story-basic project and a session started on it. The tests
// write to graph files, so none may work on the shared data folder. The session is drawn through
// the fixture's GUI callback in a 1600 by 900 area.
class EditSessionTest : public Testing::GuiFixture
{
protected:
    EditSessionTest()
    {
        // A folder per test: the tests may run at once.
        root = std::filesystem::temp_directory_path() /
               ("corvale-edit-session-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run left behind: the recursive copy below has no overwrite
        // option and fails on files that exist.
        std::filesystem::remove_all(root);
        std::filesystem::copy(std::filesystem::path(CORVALE_TEST_DATA) / "story-basic", root,
                              std::filesystem::copy_options::recursive);
        session = Corvale::Tools::EditSession::Start(root);
        // Reads the member at every draw, so a test that replaces the session has the new one
        // drawn, and an empty pointer draws nothing.
        onGui = [this]
        {
            if (session)
                session->OnGui({0, 0, 1600, 900});
        };
    }
    ~EditSessionTest() override
    {
        // Ended by hand, because the member would otherwise outlive this body and still be there
        // when its folder is removed.
        session.reset();
        std::filesystem::remove_all(root);
    }
    // One GUI pass followed by the session's own update, in that order, so Update sees what the
    // events of the pass changed.
    void Frame()
    {
        Step();
        session->Update();
    }

    std::filesystem::path root;
    std::unique_ptr<Corvale::Tools::EditSession> session;
};

TEST_F(EditSessionTest, ListsOpensAndMakesGraphsAndUndoesWithTheShortcut)
{
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Graphs(),
              (std::vector<std::string>{"Assets/Resources/Story/Inner.asset", "Assets/Resources/Story/Main.asset"}));
    ASSERT_TRUE(session->Open("Assets/Resources/Story/Main.asset"));
    EXPECT_FALSE(session->Editor()->ReadOnly);
    EXPECT_FALSE(session->Open("Assets/Resources/Story/Nope.asset"));

    std::string problem;
    // Two different refusals: a name with path characters, then a plain name already taken. The
    // count of 3 further down shows that neither left a file behind.
    EXPECT_FALSE(session->Create("../outside", problem));
    EXPECT_EQ(problem, "'../outside': a graph's name is letters, digits, spaces, '-' and '_'");
    EXPECT_FALSE(session->Create("Main", problem));
    EXPECT_EQ(problem, "Assets/Resources/Story/Main.asset: there is a file of that name already");
    ASSERT_TRUE(session->Create("Second Act", problem)) << problem;
    EXPECT_TRUE(std::filesystem::exists(root / "Assets/Resources/Story/Second Act.asset"));
    EXPECT_EQ(session->Graphs().size(), 3u);
    Frame();

    // The node goes into the graph just created. One node afterwards shows that Create left the
    // new, empty graph open and not Main, which has five.
    session->Editor()->CreateNewNode(-1, 0, {600, 300}, *Engine::TypeRegistry::Instance().Find("LogNode"));
    Frame();
    ASSERT_EQ(session->Editor()->allNodes.size(), 1u);
    // Control is down only while the key is posted. It is up again before Frame runs, so the event
    // has to carry the modifiers of the moment it was posted.
    gui.SetModifiers(false, true, false);
    gui.PostKeyDown(Engine::KeyCode::Z);
    gui.SetModifiers(false, false, false);
    Frame();
    EXPECT_TRUE(session->Editor()->allNodes.empty());
}

TEST_F(EditSessionTest, TheEditorDrawsBesideThePanelAndAClickThereSelectsTheNode)
{
    ASSERT_TRUE(session->Open("Assets/Resources/Story/Main.asset"));
    Frame();
    Frame();
    // The editor's own space starts at the panel's right edge.
    const Engine::Rect local = session->Editor()->GetViewState(0)->renderRect;
    const Engine::DrawCommand* title = Drawn().FindText("Log");
    ASSERT_NE(title, nullptr);
    EXPECT_GE(title->rect.x, Corvale::Tools::EditSession::PANEL_WIDTH);
    // renderRect is in the editor's own space while the mouse works in window space, so the
    // panel's width is added to x; without it the click would land too far left.
    Click(local.center() + Engine::Vector2(Corvale::Tools::EditSession::PANEL_WIDTH, 0));
    session->Update();
    EXPECT_EQ(session->Editor()->SelectionManager->AllSelected, std::vector<int>{0});
}

TEST_F(EditSessionTest, AChangedGraphIsSavedBeforeAnotherOpens)
{
    // Reads the bytes as they are on disk, so the comparison below catches even a rewrite with the
    // same content in another layout.
    const auto mainText = [this]
    {
        std::ifstream in(root / "Assets/Resources/Story/Main.asset", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string opened = mainText();
    ASSERT_TRUE(session->Open("Assets/Resources/Story/Main.asset"));
    Frame();
    ASSERT_TRUE(session->Open("Assets/Resources/Story/Inner.asset"));
    EXPECT_EQ(mainText(), opened) << "an unchanged graph is not written";

    ASSERT_TRUE(session->Open("Assets/Resources/Story/Main.asset"));
    Frame();
    auto* hello = dynamic_cast<Tarn::Plotweaver::Nodes::LogNode*>(session->Editor()->allNodes[0]);
    ASSERT_NE(hello, nullptr);
    // Registered before the message changes, since an undo record has to hold the state from
    // before the edit.
    session->Controller()->RegisterUndo({hello}, "Edit Message");
    hello->Message = "edited, not saved yet";
    // Nothing calls SaveChanges between the edit and this line, so the text found on disk below
    // was written by Open itself.
    ASSERT_TRUE(session->Open("Assets/Resources/Story/Inner.asset"));
    EXPECT_NE(mainText().find("edited, not saved yet"), std::string::npos);
    EXPECT_TRUE(session->SaveChanges()) << "nothing changed in Inner";
}

TEST_F(EditSessionTest, AGraphFileWithoutItsNodeListShowsEveryNodeItHolds)
{
    // Hand-written graphs leave the node list out: the run time makes it when the graph first plays.
    const auto file = root / "Assets/Resources/Story/Main.asset";
    Engine::Json graph = Engine::Json::parse(std::ifstream(file));
    graph["fields"].erase("allNodes");
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the new session reads it.
    std::ofstream(file) << graph.dump(2);
    // The fixture's session started on the file as it was; this one starts on the edited file. The
    // old one is released only once Start has returned.
    session = Corvale::Tools::EditSession::Start(root);
    ASSERT_TRUE(session->Open("Assets/Resources/Story/Main.asset"));
    Frame();
    EXPECT_EQ(session->Editor()->allNodes.size(), 5u);
    EXPECT_TRUE(session->SaveChanges());
    // Compares parsed values, so layout does not matter, but a node list written back to the file
    // would.
    EXPECT_EQ(Engine::Json::parse(std::ifstream(file)), graph) << "opening is no edit";
}

} // namespace
