/*
 * Plays a project's start scene frame by frame until something ends the run, then prints a summary
 * and returns an exit code. Setup goes from options and gaze script through settings, seed,
 * project, world and outputs to the scene, and returns early at the first step that fails. In each
 * frame the simulated user moves first, then the world steps, then viewer, outputs and capture see
 * the result. The reason for stopping is only reported; the exit code after a completed loop comes
 * from the run verdict.
 */
#include "PlayCommand.h"

#include "Autopilot.h"
#include "ConsoleLog.h"
#include "GazeScript.h"
#include "PlayCapture.h"
#include "RunVerdict.h"
#include "StoryViewer.h"

#include "app/AppConfigurationCheck.h"
#include "app/CorvaleApp.h"
#include "pooling/PoolDebugWindow.h"

#include "core/LoggingStartup.h"
#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scenes/SceneLoading.h"
#include "platform/serialization/StoredSettings.h"
#include "platform/world/Scene.h"
#include "platform/world/SceneObject.h"
#include "platform/world/Transform.h"
#include "platform/world/World.h"

#include <cstdio>
#include <functional>
#include <optional>

namespace Corvale::Tools
{

namespace
{
// A head that turns moves the gaze only when the camera the user looks through follows it.
void WarnIfTheViewIgnoresTheHead(Engine::World& world, const std::string& scene)
{
    const Engine::Transform* view = HeadTurner::View(world);
    // The camera stays null both without a view and when the view's object has no camera
    // component; the second case shares the warning about a camera that ignores the head.
    const Engine::Camera* camera = view == nullptr ? nullptr : view->GetSceneObject().GetComponent<Engine::Camera>();
    if (view == nullptr)
        Engine::Log::Warning(
            Engine::Format("{0}: there is no main camera: the simulated user's head turns nothing", scene));
    else if (camera == nullptr || !camera->FollowsHead())
        Engine::Log::Warning(Engine::Format(
            "{0}: the main camera '{1}' does not follow the head (\"followsHead\"): the simulated user's head "
            "turns no gaze",
            scene, view->GetSceneObject().Name()));
}

} // namespace

namespace
{

// "Beacon/Sparks(Clone)": the names from the scene's root down to the object.
std::string HierarchyPath(const Engine::Transform& transform)
{
    std::string path = transform.Name();
    // The walk goes up while the path reads down, so each parent is put in front. A root object
    // yields just its own name.
    for (const Engine::Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent())
        path = parent->Name() + "/" + path;
    return path;
}

void ListLiveParticleSystems()
{
    for (const Engine::ParticleSystem* system : Engine::ParticleSystem::LiveSystems())
        std::printf("%s\n", Engine::Format("particles: {0}: {1} alive{2}", HierarchyPath(system->GetTransform()),
                                           system->ParticleCount(), system->IsEmitting() ? ", emitting" : "")
                                .c_str());
}

} // namespace

bool StoryIsIdle(const Engine::World& world)
{
    return PlayingGraph(world) == nullptr;
}

int Play(const PlayOptions& options)
{
    ConsoleLog log;
    if (options.Autopilot && !options.GazeScript.empty())
    {
        Engine::Log::Error("--gaze and --autopilot cannot be used together");
        return Usage;
    }
    // Stays empty without a gaze script; later code tests it to decide who plays the user.
    std::optional<GazeScript> script;
    if (!options.GazeScript.empty())
    {
        std::string error;
        script = GazeScript::Load(options.GazeScript, error);
        if (!script)
        {
            Engine::Log::Error(error);
            return CannotLoad;
        }
    }
    Engine::StoredSettings::UseFile(Engine::StoredSettings::DefaultFile());
    Tarn::Core::ApplyStoredLoggerSettings();
    // Seeded before the scene loads, so that random draws made during loading also depend on the
    // seed.
    Engine::Random::InitState(options.Seed);

    auto project = Engine::Project::Open(options.Project);
    if (!project)
        return CannotLoad;
    if (project->StartScene().empty())
    {
        Engine::Log::Error(Engine::Format("{0}: project.json names no \"startScene\"", options.Project.string()));
        return CannotLoad;
    }

    Engine::World world;
    world.SetTimeScale(options.TimeScale);
    OutputOptions outputOptions = options.Outputs;
    // The window acts as the user only when neither a script nor the autopilot does.
    outputOptions.WindowIsTheUser = !script && !options.Autopilot;
    const std::unique_ptr<PlayOutputs> outputs = PlayOutputs::Open(outputOptions, *project, world);
    if (!outputs)
        return CannotLoad;
    // Must be set before the start scene is loaded, so that it applies from the first load on.
    world.Service<Engine::SceneLoading>().SetReadsInLockstep(true);
    RunVerdict verdict(world, log, project->Assets(), options.Strict);
    if (Engine::SceneFile::LoadSingle(world, project->StartScene()) == nullptr)
        return Failure;
    // A configuration problem is logged as an error but does not stop the run here.
    if (const auto problem = Tarn::Corvale::CheckAppConfiguration(world))
        Engine::Log::Error(Engine::Format("{0}: {1}", project->StartScene(), *problem));

    // The callbacks capture these locals by reference, which works because they are called only in
    // the loop below. With neither a script nor the autopilot the function stays empty and is
    // skipped.
    Autopilot autopilot;
    std::function<void(double)> simulatedUser;
    if (script)
        simulatedUser = [&](double gameDelta) { script->BeforeFrame(world, gameDelta); };
    else if (options.Autopilot)
        simulatedUser = [&](double gameDelta) { autopilot.BeforeFrame(world, gameDelta); };
    if (simulatedUser)
        WarnIfTheViewIgnoresTheHead(world, project->StartScene());

    if (options.DebugPools)
        Tarn::Pooling::PoolDebugWindow::Toggle();
    // In the window F10 shows the viewer even when it did not open at the start.
    std::optional<StoryViewer> viewer;
    if (options.Viewer || options.Outputs.Window)
        viewer.emplace(world, options.Viewer);

    verdict.FirstFrameStarts();
    PlayCapture capture(options, !outputs->DrawsScreenshots());
    Engine::FixedStepDriver driver(world, options.FrameSeconds);
    std::string reason;
    std::int64_t frames = 0;
    // The reason is tested before the frame and set after it, so at least one frame is played,
    // even with a frame limit of 0.
    while (reason.empty())
    {
        // The user gets game time, not real time: a frame of 0.02 s at time scale 2 passes 0.04.
        // Moving before the step lets that same frame see the new gaze.
        if (simulatedUser)
            simulatedUser(options.FrameSeconds * world.Clock().timeScale);
        // The outputs return the frame length to use, so this has to come before the step.
        driver.SetFrameSeconds(outputs->BeforeFrame(world, options.FrameSeconds, viewer ? &*viewer : nullptr));
        // The pool window, however opened, shows the application's pools, live.
        if (Tarn::Pooling::PoolDebugWindow::IsVisible())
            Tarn::Pooling::PoolDebugWindow::SetPoolManager(Tarn::Corvale::AppPool());
        driver.Step();
        if (viewer)
            viewer->Update();
        ++frames;
        // Ends the run at once, without the summary or the verdict.
        if (!outputs->AfterFrame(world, frames))
            return Failure;
        capture.AfterFrame(world, frames);
        // The first match names the reason: a story that falls idle on the last allowed frame is
        // reported as nothing left to play, not as the frame limit.
        if (outputs->Closed())
            reason = "the window was closed";
        else if (world.QuitRequested())
            reason = "quit requested";
        else if (world.PauseRequested())
            reason = "paused by a Break call";
        else if (StoryIsIdle(world))
            reason = "nothing left to play";
        else if (frames >= options.MaxFrames)
            reason = "frame limit reached";
        else if (world.Clock().gameTime >= options.MaxSeconds)
            reason = "time limit reached";
    }
    std::fflush(stdout);
    // Listed here because the world, and the particle systems in it, still exist until the
    // function returns.
    if (options.ListParticles)
        ListLiveParticleSystems();
    std::printf("%s\n", Engine::Format("corvale: played '{0}' for {1} frame{2} ({3:0.000} s of game time): {4}",
                                       project->Name(), frames, frames == 1 ? "" : "s", world.Clock().gameTime, reason)
                            .c_str());
    // An empty string means the run passed; otherwise it holds the text to print.
    const std::string failure = verdict.Failure();
    if (failure.empty())
        return Success;
    std::printf("corvale: the run failed: %s\n", failure.c_str());
    return Failure;
}

} // namespace Corvale::Tools
