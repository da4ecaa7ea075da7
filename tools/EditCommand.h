#pragma once
// `corvale edit PROJECT [GRAPH]`: the story editor in a window. EditSession is the whole of it
// without the window: the list of the project's story graphs, opening one (read-only with its
// findings when it does not load cleanly), making a new one, undo, redo, save and validate (the
// findings show on the nodes). The window host calls EditSession::OnGui in every GUI pass of its
// world and EditSession::Update once per frame; tests do the same headless.

#include "PlayOutputs.h"

#include "editor/story/NodeInspector.h"
#include "editor/story/Plotweaver.h"
#include "editor/story/ProjectDataController.h"
#include "editor/story/StoryEditorHelpers.h"
#include "platform/assets/Project.h"
#include "platform/math/Rect.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Corvale::Tools
{

class EditSession
{
public:
    static constexpr float PANEL_WIDTH = 240.0f;
    static constexpr int PANEL_WINDOW_ID = 9777661;
    static constexpr std::string_view NEW_GRAPH_FOLDER = "Assets/Resources/Story/";

    /// Null (the reason logged) when the folder is no project. Copy and paste work between the
    /// session's graphs (one clipboard per graph type).
    static std::unique_ptr<EditSession> Start(const std::filesystem::path& projectFolder);
    ~EditSession();
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;

    /// Project paths of the project's story graphs, sorted.
    const std::vector<std::string>& Graphs() const { return graphs_; }
    /// Opens a graph of the list; false when it is none of them.
    bool Open(const std::string& graphPath);
    /// Writes a new empty graph "Assets/Resources/Story/NAME.asset" and opens it; false (and
    /// `problem`) for a name that is no plain file name or a file that exists.
    bool Create(const std::string& name, std::string& problem);
    void Undo();
    void Redo();
    /// Saves the open graph when it was changed (it has undo or redo steps, this frame's change
    /// included) and is not read-only;
    /// false after a save that failed (logged). Opening or making another graph saves first, and
    /// the window saves when it closes, so closing never drops an edit.
    bool SaveChanges();

    /// The window hook: draws the panel, the editor and the inspector on `screen`.
    void OnGui(const Engine::Rect& screen);
    void Update();

    Tarn::Plotweaver::PlotweaverCore::Plotweaver* Editor() { return editor_.get(); }
    Tarn::Plotweaver::PlotweaverCore::ProjectDataController* Controller() { return controller_.get(); }

private:
    explicit EditSession(std::unique_ptr<Engine::Project> project);
    void ListGraphs();
    void AfterHistoryStep();
    void DrawPanel();

    std::unique_ptr<Tarn::Plotweaver::PlotweaverCore::ClipboardManager> clipboards_;
    std::unique_ptr<Engine::Project> project_;
    std::vector<std::string> graphs_;
    std::unique_ptr<Tarn::Plotweaver::PlotweaverCore::ProjectDataController> controller_;
    std::unique_ptr<Tarn::Plotweaver::PlotweaverCore::Plotweaver> editor_;
    Tarn::Plotweaver::PlotweaverCore::NodeInspector inspector_;
    std::string newGraphName_;
    std::string message_;
    bool undoAsked_ = false;
    bool redoAsked_ = false;
};

struct EditOptions
{
    std::filesystem::path Project;
    /// The graph opened at once (its project path or its name), when not empty.
    std::string Graph;
    /// The window closes after this many frames; 0 for never (scripts and tests set it).
    std::int64_t MaxFrames = 0;
    /// Writes the window's frame `Screenshot.frame` (from 1) as a PNG file, when set.
    OutputOptions::Screenshot Screenshot;
};

/// 0 when the window closed, 1 when the screenshot cannot be written, 2 when the project or the
/// graph cannot be opened or there is no window.
int RunEdit(const EditOptions& options);

} // namespace Corvale::Tools
