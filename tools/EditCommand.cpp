/*
 * Runs the story editor as a session over one project, with a window around it where the build has
 * one. GUI passes draw the editor, the inspector and the panel, and record a chosen graph, an undo
 * or a redo as a request that Update carries out later. Opening a graph makes a controller for its
 * file and an editor built on that controller, so the two are replaced together and the editor
 * goes first. RunEdit supplies the loop: poll input, step the world, update the session, show the
 * frame.
 */
#include "EditCommand.h"

#include "ConsoleLog.h"
#include "PlayCommand.h"

#include "editor/AnnotationManager.h"
#include "editor/NodeSelectionManager.h"
#include "editor/story/NodeClipboard.h"
#include "editor/story/StoryEditorTypes.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiCommands.h"
#include "platform/gui/GuiLayout.h"
#include "platform/serialization/Guid.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>

#if CORVALE_WITH_SDL && CORVALE_WITH_GUI
#include "backends/gl/GlRenderer.h"
#include "backends/gl/ImageFile.h"
#include "backends/gui/GuiHost.h"
#include "backends/sdl/Window.h"
#include "platform/gui/GuiSystem.h"
#include "platform/world/Headset.h"
#include "platform/world/World.h"

#include <stdexcept>
#endif

namespace Corvale::Tools
{

using Engine::Gui;
using Engine::GuiLayout;
using Tarn::Plotweaver::PlotweaverCore::Plotweaver;
using Tarn::Plotweaver::PlotweaverCore::ProjectDataController;

namespace
{
constexpr std::string_view GraphTypeName = "Tarn.Plotweaver.VignetteData.VignetteGraph";

// The type a data file names at its top, read without loading it.
std::string StoredType(const std::filesystem::path& file)
{
    // The last argument turns exceptions off: a missing or malformed file gives a discarded value,
    // which is no object, so the result is an empty string and the file is not listed as a graph.
    std::ifstream in(file, std::ios::binary);
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    return document.is_object() && document.contains("type") && document["type"].is_string()
               ? document["type"].get<std::string>()
               : std::string();
}

// A name that makes one file in the story folder: letters, digits, spaces, '-' and '_'.
bool IsPlainName(const std::string& name)
{
    // The size counts bytes, from 1 to 100. Dots and slashes are refused, so "../Main" cannot lead
    // out of the folder. The lambda takes unsigned char because std::isalnum is undefined for most
    // negative values.
    return !name.empty() && name.size() <= 100 &&
           std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == ' ' || c == '-' || c == '_'; });
}
} // namespace

std::unique_ptr<EditSession> EditSession::Start(const std::filesystem::path& projectFolder)
{
    Tarn::Plotweaver::PlotweaverCore::RegisterStoryEditorTypes();
    auto project = Engine::Project::Open(projectFolder);
    if (!project)
        return nullptr;
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<EditSession>(new EditSession(std::move(project)));
}

EditSession::EditSession(std::unique_ptr<Engine::Project> project)
    : clipboards_(std::make_unique<Tarn::Plotweaver::PlotweaverCore::ClipboardManager>(
          [] { return std::make_unique<Tarn::Plotweaver::PlotweaverCore::NodeClipboard>(); })),
      project_(std::move(project))
{
    // This is a static pointer shared by the editors, while the session keeps ownership. With two
    // sessions alive, the one started last supplies the clipboards.
    Plotweaver::ClipboardManager = clipboards_.get();
    ListGraphs();
}

EditSession::~EditSession()
{
    // The editor goes first, while the controller it refers to and the shared clipboard pointer
    // are still valid.
    editor_.reset();
    // A session started later has put its own manager here, and that one must stay.
    if (Plotweaver::ClipboardManager == clipboards_.get())
        Plotweaver::ClipboardManager = nullptr;
}

void EditSession::ListGraphs()
{
    graphs_.clear();
    Engine::AssetDatabase& assets = project_->Assets();
    // The kind is checked before the stored type, so only data files are read and parsed.
    for (const std::string& path : assets.AllAssetPaths())
        if (assets.KindAtPath(path) == Engine::AssetKind::Data && StoredType(assets.FilePathOf(path)) == GraphTypeName)
            graphs_.push_back(path);
    std::sort(graphs_.begin(), graphs_.end());
}

bool EditSession::Open(const std::string& graphPath)
{
    // A path that is not in the list leaves the open graph as it is.
    if (std::find(graphs_.begin(), graphs_.end(), graphPath) == graphs_.end())
        return false;
    // Saving needs the old controller, so it comes before the replacement. The editor is then
    // dropped first, because it was built on a reference to that controller.
    SaveChanges();
    editor_.reset();
    controller_ = std::make_unique<ProjectDataController>(project_->Assets(), graphPath);
    editor_ = std::make_unique<Plotweaver>(controller_->Graph(), *controller_);
    editor_->ReadOnly = controller_->IsReadOnly();
    // The findings show on the nodes from the start.
    editor_->Validate(false);
    message_.clear();
    return true;
}

bool EditSession::Create(const std::string& name, std::string& problem)
{
    if (!IsPlainName(name))
    {
        problem = "'" + name + "': a graph's name is letters, digits, spaces, '-' and '_'";
        return false;
    }
    // The name "Intro" becomes "Assets/Resources/Story/Intro.asset".
    const std::string path = std::string(NEW_GRAPH_FOLDER) + name + ".asset";
    const std::filesystem::path file = project_->Root() / path;
    // The disk is asked rather than the list, so a file that is no story graph also blocks the
    // name.
    if (std::filesystem::exists(file))
    {
        problem = path + ": there is a file of that name already";
        return false;
    }
    std::filesystem::create_directories(file.parent_path());
    {
        // The enclosing braces close the stream, which flushes the file before the project opens
        // again and scans it. The ordered JSON type keeps the keys in the order written here.
        std::ofstream out(file, std::ios::binary);
        out << nlohmann::ordered_json{{"guid", Engine::Guid::NewGuid().ToString()},
                                      {"type", GraphTypeName},
                                      {"name", name},
                                      {"fields", {{"Entry", nullptr}, {"allNodes", nlohmann::json::array()}}}}
                   .dump(2)
            << "\n";
    }
    // The project's files are scanned when it opens: it opens again to know the new one.
    SaveChanges();
    editor_.reset();
    controller_.reset();
    // The root is copied while the project still exists, since reopening needs it after the old
    // project is gone.
    const std::filesystem::path root = project_->Root();
    project_.reset();
    project_ = Engine::Project::Open(root);
    ListGraphs();
    // The controller is null by now, so the save inside Open does nothing; the new graph is found
    // in the fresh list and opened.
    return Open(path);
}

void EditSession::Undo()
{
    // Open sets the controller and the editor together, so a controller here means
    // AfterHistoryStep has an editor to refresh. When the controller reports no step, nothing is
    // refreshed.
    if (controller_ && controller_->Undo())
        AfterHistoryStep();
}

void EditSession::Redo()
{
    if (controller_ && controller_->Redo())
        AfterHistoryStep();
}

bool EditSession::SaveChanges()
{
    // Having nothing to save counts as success, so callers need no special case for it.
    if (!controller_ || controller_->IsReadOnly())
        return true;
    // A change of this frame becomes a step first (the editor's update makes it one otherwise).
    controller_->EndOfUpdate();
    // Redo steps count as well: after an edit, a save and an undo, the history may hold only a
    // redo step, yet the file still contains the edit and must be written again.
    return (!controller_->CanUndo() && !controller_->CanRedo()) || controller_->Save();
}

void EditSession::AfterHistoryStep()
{
    // The records, notes and indices the editor held belong to the state before the step.
    if (editor_->AnnotationManager->AnnotationInEdit)
        editor_->AnnotationManager->EndAnnotationEdit();
    editor_->SelectionManager->Clear();
    editor_->RefreshNodesAndViews();
    editor_->EnterIdleState();
    editor_->OnGraphStructureChange();
}

void EditSession::OnGui(const Engine::Rect& screen)
{
    // Control+Z and Control+Y (or Control+Shift+Z), acted on in the next update step; looked at
    // first, as the editor takes every command it is handed.
    Engine::GuiEvent& event = Gui::CurrentEvent();
    const bool undo = event.commandName == Engine::GuiCommands::Undo;
    const bool redo = event.commandName == Engine::GuiCommands::Redo;
    if (controller_ && (undo || redo) && event.type == Engine::EventType::ValidateCommand)
        event.Use();
    else if (controller_ && (undo || redo) && event.type == Engine::EventType::ExecuteCommand)
    {
        // The flags gather requests until Update, so several undo commands within one frame make a
        // single step.
        undoAsked_ = undoAsked_ || undo;
        redoAsked_ = redoAsked_ || redo;
        event.Use();
    }
    if (editor_)
    {
        // The editor draws in a space of its own whose corner is the origin, clipped to its area.
        Gui::BeginGroup(Engine::Rect(screen.x + PANEL_WIDTH, screen.y, screen.width - PANEL_WIDTH, screen.height));
        // On a 1280 by 720 screen the group starts at x = 240 and is 1040 wide; the rectangle
        // starts at 0 because coordinates inside the group count from its corner.
        editor_->Draw(Engine::Rect(0.0f, 0.0f, screen.width - PANEL_WIDTH, screen.height));
        Gui::EndGroup();
        // The inspector edits one object at a time: with no selection or several objects selected
        // it is handed null.
        const auto& selected = controller_->SelectedObjects();
        inspector_.Draw(Engine::Rect(screen.x, screen.height * 0.5f, PANEL_WIDTH, screen.height * 0.5f), *controller_,
                        selected.size() == 1 ? selected.front() : nullptr, editor_->ReadOnly);
    }
    Gui::Window(
        PANEL_WINDOW_ID, Engine::Rect(screen.x, screen.y, PANEL_WIDTH, screen.height * 0.5f),
        [this](int) { DrawPanel(); }, "Story graphs");
}

void EditSession::DrawPanel()
{
    // A copy, not a reference into the list, because New Graph below can rebuild the list before
    // the choice is used.
    std::string chosen;
    for (const std::string& path : graphs_)
        if (GuiLayout::Button(std::filesystem::path(path).stem().string()))
            chosen = path;
    GuiLayout::EditTextField(newGraphName_);
    std::string problem;
    // Create runs only when the button was pressed. Its problem text stays in the panel until a
    // graph opens or another message replaces it.
    if (GuiLayout::Button("New Graph") && !Create(newGraphName_, problem))
        message_ = problem;
    if (controller_)
    {
        // The incoming state is combined with each condition and put back afterwards, so a
        // disabled panel stays disabled and the widgets below are not affected.
        const bool enabled = Gui::Enabled();
        Gui::SetEnabled(enabled && controller_->CanUndo());
        // The button stands on the left of the "or" so that it is called even when an undo is
        // already pending; the other way round it would be skipped and drop out of the layout.
        undoAsked_ = GuiLayout::Button("Undo " + controller_->UndoName()) || undoAsked_;
        Gui::SetEnabled(enabled && controller_->CanRedo());
        redoAsked_ = GuiLayout::Button("Redo " + controller_->RedoName()) || redoAsked_;
        Gui::SetEnabled(enabled);
        if (controller_->IsReadOnly())
        {
            GuiLayout::Label("Read-only: the file did not load cleanly");
            for (const std::string& finding : controller_->Findings())
                GuiLayout::Label(finding);
        }
    }
    if (!message_.empty())
        GuiLayout::Label(message_);
    // Opened after the pass: the editor being drawn stays whole until it ends.
    if (!chosen.empty())
        message_ = "open:" + chosen;
}

void EditSession::Update()
{
    // "open:" is five characters, so the rest is the project path. substr makes a copy, which lets
    // Open clear the message while it still uses the path.
    if (message_.starts_with("open:"))
        Open(message_.substr(5));
    // If both were asked in one frame, the undo runs before the redo.
    if (undoAsked_)
        Undo();
    if (redoAsked_)
        Redo();
    undoAsked_ = redoAsked_ = false;
    if (editor_)
        editor_->Update();
}

int RunEdit(const EditOptions& options)
{
    const std::filesystem::path& projectFolder = options.Project;
    const std::string& graph = options.Graph;
    ConsoleLog log;
    auto session = EditSession::Start(projectFolder);
    if (!session)
        return CannotLoad;
    if (!graph.empty())
    {
        const auto& graphs = session->Graphs();
        // Either the full project path or the bare file name matches, so "Intro" finds
        // "Assets/Resources/Story/Intro.asset". If two folders hold that name, the first path in
        // sorted order wins.
        const auto named = std::find_if(graphs.begin(), graphs.end(),
                                        [&](const std::string& path)
                                        { return path == graph || std::filesystem::path(path).stem() == graph; });
        if (named == graphs.end() || !session->Open(*named))
        {
            std::fprintf(stderr, "corvale edit: '%s' is no story graph of the project\n", graph.c_str());
            return CannotLoad;
        }
    }
#if CORVALE_WITH_SDL && CORVALE_WITH_GUI
    constexpr int Width = 1280, Height = 720;
    std::string error;
    const auto window = Engine::Sdl::Window::Open("Corvale edit: " + projectFolder.string(), Width, Height, error);
    if (!window)
    {
        Engine::Log::Error("--window: cannot open a window: " + error);
        return CannotLoad;
    }
    Engine::World world;
    world.GetHeadset().SetScreenSize(Width, Height);
    // Declared outside the try block so that the renderer lives on through the loop.
    std::unique_ptr<Engine::Gl::GlRenderer> renderer;
    try
    {
        renderer = std::make_unique<Engine::Gl::GlRenderer>(Engine::Gl::RendererFiles{projectFolder}, Width, Height);
    }
    catch (const std::runtime_error& failure)
    {
        Engine::Log::Error(std::string("--window: cannot draw: ") + failure.what());
        return CannotLoad;
    }
    // The session draws in every GUI pass of the world, which the host draws over the screen; the
    // mouse is the GUI's pointer all the time.
    Engine::GuiBackend::GuiHost host(world, *renderer);
    // The lambda holds session by reference; the host is declared after it and so is destroyed
    // before it.
    host.Gui().AddHandler(
        nullptr, [&session]
        { session->OnGui(Engine::Rect(0.0f, 0.0f, static_cast<float>(Width), static_cast<float>(Height))); });
    window->SetGuiPointer(true);
    double last = window->Seconds();
    // Frames count from 1, so a screenshot frame of 0 never matches, and a MaxFrames of 0 leaves
    // quitting as the normal way out.
    for (std::int64_t frame = 1; options.MaxFrames == 0 || frame <= options.MaxFrames; ++frame)
    {
        renderer->BeginFrame();
        if (window->Poll(window->Seconds() - last, &host.Gui()).quit)
            break;
        const double now = window->Seconds();
        world.Step(now - last);
        last = now;
        // Comes after the step, so that requests made in this frame's GUI passes are carried out
        // in the same frame.
        session->Update();
        if (frame == options.Screenshot.frame)
        {
            if (!Engine::Gl::WritePngFile(options.Screenshot.file, renderer->ReadScreen(), error))
            {
                Engine::Log::Error(error);
                return Failure;
            }
            Engine::Log::Info(Engine::Format("corvale: screenshot of frame {0} written to {1}", frame,
                                             options.Screenshot.file.string()));
        }
        window->Show(renderer->ScreenFramebuffer(), renderer->ScreenWidth(), renderer->ScreenHeight());
    }
    // Both quitting and the frame limit lead here, so either one saves, and a failed save shows in
    // the exit code.
    return session->SaveChanges() ? Success : Failure;
#else
    Engine::Log::Error("--window: this build of corvale has no window (configured with CORVALE_WITH_SDL=OFF)");
    return CannotLoad;
#endif
}

} // namespace Corvale::Tools
