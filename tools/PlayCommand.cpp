#include "PlayCommand.h"

#include "ConsoleLog.h"

#include "app/AppConfigurationCheck.h"

#include "app/ScriptPlayer.h"
#include "core/LoggingStartup.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/Project.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/SceneFile.h"
#include "platform/SceneObject.h"
#include "platform/StoredSettings.h"
#include "platform/World.h"

#include <cstdio>

namespace Corvale::Tools
{

namespace
{
// The story is idle when no script player of any loaded scene is playing a graph.
bool StoryIsIdle(const Engine::World& world)
{
    for (const auto& scene : world.Scenes())
        for (const Engine::SceneObject* root : scene->GetRootObjects())
            for (const auto* player : root->GetComponentsInChildren<Tarn::Corvale::Vignette::ScriptPlayer>(true))
                if (player->IsPlaying())
                    return false;
    return true;
}

} // namespace

int Play(const PlayOptions& options)
{
    ConsoleLog log;
    Engine::StoredSettings::UseFile(Engine::StoredSettings::DefaultFile());
    Tarn::Core::ApplyStoredLoggerSettings();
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
    if (Engine::SceneFile::LoadSingle(world, project->StartScene()) == nullptr)
        return CannotLoad;
    if (const auto problem = Tarn::Corvale::CheckAppConfiguration(world))
        Engine::Log::Error(Engine::Format("{0}: {1}", project->StartScene(), *problem));

    Engine::FixedStepDriver driver(world, options.FrameSeconds);
    std::string reason;
    std::int64_t frames = 0;
    while (reason.empty())
    {
        driver.Step();
        ++frames;
        if (world.QuitRequested())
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
    std::printf("%s\n", Engine::Format("corvale: played '{0}' for {1} frame{2} ({3:0.000} s of game time): {4}",
                                       project->Name(), frames, frames == 1 ? "" : "s", world.Clock().gameTime, reason)
                            .c_str());
    return Success;
}

} // namespace Corvale::Tools
