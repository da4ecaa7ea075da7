// The corvale program: plays and checks experiences headless. See docs/CLI.md.

#include "IndexCommand.h"
#include "PlayCommand.h"
#include "ValidateCommand.h"

#include "story/nodes/StoryNodeTypes.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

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

    std::string size;
    std::vector<std::string> screenshots;
    playCommand->add_flag("--window", play.Outputs.Window,
                          "Play in a window in real time: the mouse or arrow keys turn the head, a click or space is "
                          "the trigger, Esc quits");
    playCommand->add_option("--record", play.Outputs.RecordFolder, "Write every frame as a PNG file into this folder");
    playCommand->add_option("--record-fps", play.Outputs.RecordFramesPerSecond, "Frames per second to record")
        ->check(CLI::Range(0.1, 1000.0));
    playCommand->add_option("--size", size, "Pixel size of the frames drawn, as WxH (default 640x360)");
    playCommand->add_option("--audio-out", play.Outputs.AudioOut, "Write the sound as a 16-bit stereo WAV file");
    playCommand->add_option("--screenshot", screenshots, "Write frame N (from 1) as a PNG file: N:FILE");

    std::filesystem::path validateProject;
    CLI::App* validateCommand = app.add_subcommand("validate", "Check every story graph of a project");
    validateCommand->add_option("project", validateProject, "Project folder")->required();

    std::filesystem::path indexProject;
    CLI::App* indexCommand = app.add_subcommand("index", "Rebuild a project's asset index from its files");
    indexCommand->add_option("project", indexProject, "Project folder")->required();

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
    if (!size.empty() && !ParseSize(size, play.Outputs.Width, play.Outputs.Height))
    {
        std::fprintf(stderr, "--size: expected WxH with each from 1 to 16384, got '%s'\n", size.c_str());
        return Usage;
    }
    for (const std::string& text : screenshots)
        if (!ParseScreenshot(text, play.Outputs.Screenshots.emplace_back()))
        {
            std::fprintf(stderr, "--screenshot: expected FRAME:FILE with a frame from 1, got '%s'\n", text.c_str());
            return Usage;
        }
    if (framesPerSecond > 0)
        play.FrameSeconds = 1.0 / framesPerSecond;
    if (play.Project.empty())
        play.Project = CORVALE_SAMPLE_PROJECT;
    return Play(play);
}
