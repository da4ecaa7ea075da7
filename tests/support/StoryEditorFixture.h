#pragma once
// A story editor over a graph file of a small project made in a temporary folder, drawn every GUI
// pass of a fixture world (with the node inspector on the left) and updated every frame. Tests
// author through the GUI's input queue: drag from a pin, pick a kind in the new-node window, type
// into the inspector, press the command strip's buttons.

#include "support/GuiFixture.h"

#include "editor/GraphEditorState.h"
#include "editor/GraphVisualConfig.h"
#include "editor/NodeSelectionManager.h"
#include "editor/story/NodeClipboard.h"
#include "editor/story/NodeInspector.h"
#include "editor/story/Plotweaver.h"
#include "editor/story/ProjectDataController.h"
#include "editor/story/StoryEditorHelpers.h"
#include "editor/story/StoryEditorTypes.h"
#include "platform/assets/Project.h"
#include "platform/serialization/StoredSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace Testing
{

class StoryEditorFixture : public GuiFixture
{
protected:
    static constexpr Engine::Rect EditorScreen{0.0f, 0.0f, 1600.0f, 900.0f};
    static constexpr Engine::Rect InspectorRect{0.0f, 500.0f, 260.0f, 380.0f};
    static constexpr std::string_view GraphPath = "Assets/Resources/Story/Main.asset";

    StoryEditorFixture()
    {
        Tarn::Plotweaver::PlotweaverCore::RegisterStoryEditorTypes();
        Tarn::Plotweaver::Graph::Config::GraphVisualConfig::ResetInstance();
        Engine::StoredSettings::DeleteAll();
        clipboards = std::make_unique<Tarn::Plotweaver::PlotweaverCore::ClipboardManager>(
            [] { return std::make_unique<Tarn::Plotweaver::PlotweaverCore::NodeClipboard>(); });
        Tarn::Plotweaver::PlotweaverCore::Plotweaver::ClipboardManager = clipboards.get();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               (std::string("corvale-story-editor-") + test->test_suite_name() + "-" + test->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Assets/Resources/Story");
        WriteFile("project.json", R"({ "name": "Authored", "startScene": "Assets/Scenes/Main.scene" })");
        onGui = [this]
        {
            if (!editor)
                return;
            editor->Draw(EditorScreen);
            const auto& selected = controller->SelectedObjects();
            inspector.Draw(InspectorRect, *controller, selected.size() == 1 ? selected.front() : nullptr,
                           editor->ReadOnly);
        };
    }
    ~StoryEditorFixture() override
    {
        editor.reset();
        controller.reset();
        project.reset();
        Tarn::Plotweaver::PlotweaverCore::Plotweaver::ClipboardManager = nullptr;
        std::filesystem::remove_all(root);
    }

    void WriteFile(std::string_view path, std::string_view text)
    {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream out(root / path, std::ios::binary);
        out << text;
    }
    std::string ReadFile(std::string_view path) const
    {
        std::ifstream in(root / path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    /// Opens the project and the graph file in a new editor (read-only when it did not load cleanly).
    void OpenEditor()
    {
        editor.reset();
        controller.reset();
        project.reset();
        project = Engine::Project::Open(root);
        controller = std::make_unique<Tarn::Plotweaver::PlotweaverCore::ProjectDataController>(project->Assets(),
                                                                                               std::string(GraphPath));
        editor = std::make_unique<Tarn::Plotweaver::PlotweaverCore::Plotweaver>(controller->Graph(), *controller);
        editor->ReadOnly = controller->IsReadOnly();
        Frame();
    }

    void Frame(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            Step();
            if (editor)
                editor->Update();
        }
    }
    void ClickAt(Engine::Vector2 at, int button = 0)
    {
        gui.PostMouseDown(at, button);
        gui.PostMouseUp(at, button);
        Frame();
    }
    /// Presses at `from`, moves to `to` and releases there, a frame each.
    void DragTo(Engine::Vector2 from, Engine::Vector2 to)
    {
        gui.PostMouseDown(from);
        Frame();
        gui.PostMouseMove(to);
        Frame();
        gui.PostMouseUp(to);
        Frame();
    }
    /// Clicks the frontmost text that reads `text` (windows are listed back to front).
    void ClickText(std::string_view text)
    {
        const auto& commands = Drawn().Commands();
        const auto found =
            std::find_if(commands.rbegin(), commands.rend(),
                         [&](const Engine::DrawCommand& command)
                         { return command.kind == Engine::DrawKind::Text && Drawn().TextOf(command) == text; });
        ASSERT_NE(found, commands.rend()) << "nothing shows " << text;
        ClickAt(found->rect.center());
    }
    void TypeText(std::string_view text)
    {
        gui.PostText(text);
        Frame();
    }

    /// The screen centre of output `output` of node index `index`; of the graph entry for -1.
    Engine::Vector2 Pin(int index, int output = 0)
    {
        if (index < 0)
        {
            const Engine::Rect r = editor->HeadView().renderRect;
            const float w = r.width * Tarn::Plotweaver::Graph::NodeViews::NodeView::PIN_RATIO;
            return {r.xMax() - w / 2.0f, r.center().y};
        }
        const auto* view = editor->GetViewState(index);
        const Engine::Rect& pin = view->nodeView->Outputs.at(static_cast<std::size_t>(output)).Position;
        return Engine::Vector2(view->renderRect.x, view->renderRect.y) + pin.center();
    }
    Engine::Vector2 NodeCentre(int index) { return editor->GetViewState(index)->renderRect.center(); }

    void Shortcut(Engine::KeyCode key)
    {
        gui.SetModifiers(false, true, false);
        gui.PostKeyDown(key);
        gui.SetModifiers(false, false, false);
        Frame();
    }

    std::filesystem::path root;
    std::unique_ptr<Tarn::Plotweaver::PlotweaverCore::ClipboardManager> clipboards;
    std::unique_ptr<Engine::Project> project;
    std::unique_ptr<Tarn::Plotweaver::PlotweaverCore::ProjectDataController> controller;
    std::unique_ptr<Tarn::Plotweaver::PlotweaverCore::Plotweaver> editor;
    Tarn::Plotweaver::PlotweaverCore::NodeInspector inspector;
};

} // namespace Testing
