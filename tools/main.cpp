// The corvale program: plays and checks experiences headless. See docs/CLI.md.

#include "ExploreCli.h"
#include "IndexCommand.h"
#include "PlayCommand.h"
#include "ValidateCommand.h"

#include "story/nodes/StoryNodeTypes.h"

#include <CLI/CLI.hpp>

#include <cmath>

int main(int argc, char** argv)
{
    using namespace Corvale::Tools;
    Tarn::Corvale::Vignette::Data::RegisterStoryNodeTypes();

    CLI::App app{"corvale: plays and checks Corvale experiences headless"};
    app.require_subcommand(1);

    PlayOptions play;
    double framesPerSecond = 0;
    CLI::App* playCommand = app.add_subcommand("play", "Play a project (the bundled sample when none is named)");
    playCommand->add_option("project", play.Project, "Project folder");
    playCommand->add_option("--frame-time", play.FrameSeconds, "Real seconds per frame")->check(CLI::Range(1e-6, 10.0));
    playCommand->add_option("--fps", framesPerSecond, "Frames per second (instead of --frame-time)")
        ->check(CLI::Range(0.1, 1e6));
    playCommand->add_option("--time-scale", play.TimeScale, "Game time per real time")->check(CLI::Range(0.0, 100.0));
    playCommand->add_option("--max-frames", play.MaxFrames, "Stop after this many frames")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{1'000'000'000}));
    playCommand->add_option("--max-seconds", play.MaxSeconds, "Stop after this much game time")
        ->check(CLI::Range(0.0, 1e7));
    playCommand->add_option("--seed", play.Seed, "Seed of the random source");
    CLI::Option* gaze =
        playCommand->add_option("--gaze", play.GazeScript, "Play a script of timed head turns and button presses");
    playCommand->add_flag("--autopilot", play.Autopilot, "Look at whatever the story waits on, and press its buttons")
        ->excludes(gaze);

    std::filesystem::path validateProject;
    CLI::App* validateCommand = app.add_subcommand("validate", "Check every story graph of a project");
    validateCommand->add_option("project", validateProject, "Project folder")->required();

    std::filesystem::path indexProject;
    CLI::App* indexCommand = app.add_subcommand("index", "Rebuild a project's asset index from its files");
    indexCommand->add_option("project", indexProject, "Project folder")->required();

    ExploreOptions explore;
    CLI::App* exploreCommand = AddExploreCommand(app, explore);

    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        const int code = app.exit(error);
        return code == 0 ? Success : Usage;
    }

    if (validateCommand->parsed())
        return RunValidate(validateProject);
    if (indexCommand->parsed())
        return RunIndex(indexProject);
    if (exploreCommand->parsed())
    {
        if (explore.Project.empty())
            explore.Project = CORVALE_SAMPLE_PROJECT;
        return Explore(explore);
    }
    if (framesPerSecond > 0)
        play.FrameSeconds = 1.0 / framesPerSecond;
    if (play.Project.empty())
        play.Project = CORVALE_SAMPLE_PROJECT;
    return Play(play);
}
