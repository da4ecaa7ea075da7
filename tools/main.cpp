// The corvale program: plays and checks experiences headless. See docs/CLI.md.

#include "EditCommand.h"
#include "ExploreCli.h"
#include "IndexCommand.h"
#include "PlayCommand.h"
#include "ProgramTypes.h"
#include "SampleLocation.h"
#include "Suggest.h"
#include "TypesCommand.h"
#include "ValidateCommand.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <string_view>

namespace
{
using namespace Corvale::Tools;

// The always-true filter makes CLI11 return every registered command. Calling get_subcommands
// without a filter would return just the ones parsed so far, which is no basis for a suggestion
// after a failed parse.
std::vector<std::string> CommandNames(CLI::App& app)
{
    std::vector<std::string> names;
    for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; }))
        names.push_back(command->get_name());
    return names;
}

// CLI11 stores long names without their dashes, so they are put back here to compare directly with
// what was typed. Positionals and short names add nothing to the list.
std::vector<std::string> OptionNames(const CLI::App& command)
{
    std::vector<std::string> names;
    for (const CLI::Option* option : command.get_options())
        for (const std::string& name : option->get_lnames())
            names.push_back("--" + name);
    return names;
}

// Names a mistyped command or option and the nearest known one; false when the words are all known.
bool ReportUnknownWord(CLI::App& app, int argc, char** argv)
{
    // With no words at all there is nothing to suggest for, so CLI11's own message about the
    // missing command is left to appear.
    if (argc < 2)
        return false;
    const std::string_view first = argv[1];
    if (!first.starts_with('-'))
    {
        CLI::App* command = nullptr;
        for (CLI::App* candidate : app.get_subcommands([](CLI::App*) { return true; }))
            if (candidate->get_name() == first)
                command = candidate;
        if (command == nullptr)
        {
            const auto nearest = Nearest(first, CommandNames(app));
            // The string built for the hint is a temporary that lives until the end of this full
            // expression, so its c_str() stays valid during the call. Keep the hint inside the
            // call.
            std::fprintf(stderr, "corvale: unknown command '%s'%s\n", argv[1],
                         nearest ? (" (did you mean " + *nearest + "?)").c_str() : "");
            // True tells main that a message is already printed, so it must not let CLI11 print a
            // second one.
            return true;
        }
        const std::vector<std::string> known = OptionNames(*command);
        for (int i = 2; i < argc; ++i)
        {
            std::string_view word = argv[i];
            // Positionals, option values and single-dash words are skipped, so just the long
            // options are compared.
            if (!word.starts_with("--"))
                continue;
            // Cuts an attached value: "--fps=abc" becomes "--fps", which is known, so the bad
            // value is left to CLI11's message. Without '=' find gives npos and the whole word
            // stays.
            word = word.substr(0, word.find('='));
            if (std::find(known.begin(), known.end(), word) != known.end())
                continue;
            const auto nearest = Nearest(word, known);
            // The view may end in the middle of the argument, before '=', and has no terminator
            // there, so it is copied into a string for %s.
            std::fprintf(stderr, "corvale %s: unknown option '%s'%s\n", argv[1], std::string(word).c_str(),
                         nearest ? (" (did you mean " + *nearest + "?)").c_str() : "");
            return true;
        }
        // The command and its long options are all known, so the parse failed for another reason,
        // such as a missing project or a value out of range.
        return false;
    }
    // A first word with a dash is compared with the program's own options, not those of a command.
    // The words after it are not looked at.
    const std::vector<std::string> known = OptionNames(app);
    const std::string_view word = first.substr(0, first.find('='));
    if (std::find(known.begin(), known.end(), word) != known.end())
        return false;
    const auto nearest = Nearest(word, known);
    std::fprintf(stderr, "corvale: unknown option '%s'%s\n", std::string(word).c_str(),
                 nearest ? (" (did you mean " + *nearest + "?)").c_str() : "");
    return true;
}
} // namespace
#include <string>
#include <vector>

// Options are bound to local variables that CLI11 writes during parse, so these must outlive it.
// After parsing, the command that was given is run and its result becomes the exit code.
int main(int argc, char** argv)
{
    Corvale::Tools::RegisterProgramTypes();

    CLI::App app{"corvale: plays and checks Corvale experiences headless"};
    // Exactly one command is required. The end of main relies on this when it runs play without
    // testing for it.
    app.require_subcommand(1);
    app.set_version_flag("--version", "corvale " CORVALE_VERSION);
    // Commands copy these defaults when they are added, so this must come before the first
    // add_subcommand. It makes the help show each bound variable's initial value.
    app.option_defaults()->always_capture_default();

    PlayOptions play;
    // Zero means --fps was not given; the range check starts at 0.1, so a user cannot enter it.
    double framesPerSecond = 0;
    // Found before the options are set up because the help text shows the path. It is also the
    // fallback project of play and explore.
    const std::filesystem::path sample = SampleBeside(RunningExecutable(argc > 0 ? argv[0] : nullptr));
    CLI::App* playCommand = app.add_subcommand("play", "Play a project (the bundled sample when none is named)");
    playCommand->add_option("project", play.Project,
                            "Project folder (default: the bundled sample, " + sample.string() + ")");
    playCommand->add_option("--frame-time", play.FrameSeconds, "Real seconds per frame")->check(CLI::Range(1e-6, 10.0));
    playCommand->add_option("--fps", framesPerSecond, "Frames per second (instead of --frame-time)")
        ->check(CLI::Range(0.1, 1e6));
    playCommand->add_option("--time-scale", play.TimeScale, "Game time per real time")->check(CLI::Range(0.0, 100.0));
    playCommand->add_option("--max-frames", play.MaxFrames, "Stop after this many frames")
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{1'000'000'000}));
    playCommand->add_option("--max-seconds", play.MaxSeconds, "Stop after this much game time")
        ->check(CLI::Range(0.0, 1e7));
    playCommand->add_option("--seed", play.Seed, "Seed of the random source");
    // Kept so that --autopilot can exclude it: giving both is a parse error, as each would steer
    // the head.
    CLI::Option* gaze =
        playCommand->add_option("--gaze", play.GazeScript, "Play a script of timed head turns and button presses");
    playCommand->add_flag("--autopilot", play.Autopilot, "Look at whatever the story waits on, and press its buttons")
        ->excludes(gaze);
    playCommand->add_flag("--particles", play.ListParticles, "List the live particle systems at the end of the run");
    playCommand->add_flag("--strict", play.Strict, "Any error logged fails the run (exit code 1)");
    playCommand
        ->add_option("--overlays", play.OverlaySeconds, "Print the debug overlays' texts every this many seconds")
        ->check(CLI::Range(0.0, 1e7));

    // Both are taken as plain text and interpreted after the parse, where a malformed value gets
    // its own message.
    std::string size;
    std::vector<std::string> screenshots;
    playCommand->add_flag("--window", play.Outputs.Window,
                          "Play in a window in real time: the mouse or arrow keys turn the head, a click or space is "
                          "the trigger, F9 shows the pool window, F10 the story viewer, Esc quits");
    playCommand->add_flag("--debug-pools", play.DebugPools,
                          "Open the pool debug window: the pools and their counts, live (drawn in the window and in "
                          "recorded frames; F9 in the window toggles it)");
    playCommand->add_flag("--viewer", play.Viewer,
                          "Show the runtime viewer on the playing story graph (drawn in the window and in recorded "
                          "frames; F10 in the window toggles it)");
    playCommand->add_option("--record", play.Outputs.RecordFolder, "Write every frame as a PNG file into this folder");
    playCommand->add_option("--record-fps", play.Outputs.RecordFramesPerSecond, "Frames per second to record")
        ->check(CLI::Range(0.1, 1000.0));
    playCommand->add_option("--size", size, "Pixel size of the frames drawn, as WxH (default 640x360)");
    playCommand->add_option("--audio-out", play.Outputs.AudioOut, "Write the sound as a 16-bit stereo WAV file");
    playCommand->add_option("--screenshot", screenshots,
                            "Write a PNG of the main camera after a frame: FRAME:FILE.png (the drawn frame when "
                            "the build draws)");

    std::filesystem::path validateProject;
    CLI::App* validateCommand =
        app.add_subcommand("validate", "Check every story graph, scene and the project.json of a project");
    validateCommand->add_option("project", validateProject, "Project folder")->required();

    std::filesystem::path indexProject;
    CLI::App* indexCommand = app.add_subcommand("index", "Rebuild a project's asset index from its files");
    indexCommand->add_option("project", indexProject, "Project folder")->required();

    std::string typesPattern;
    bool typesJson = false;
    bool typesMarkdown = false;
    CLI::App* typesCommand = app.add_subcommand(
        "types", "List every type authored data may name, with its fields, defaults and callable methods");
    typesCommand->add_option("pattern", typesPattern,
                             "Keep the types whose full name contains this (or matches it, "
                             "with * and ?)");
    CLI::Option* json = typesCommand->add_flag("--json", typesJson, "Print JSON for tools");
    typesCommand->add_flag("--markdown", typesMarkdown, "Print the Markdown of docs/TYPES.md")->excludes(json);
    EditOptions edit;
    std::string editScreenshot;
    CLI::App* editCommand = app.add_subcommand("edit", "Edit a project's story graphs in a window");
    editCommand->add_option("project", edit.Project, "Project folder")->required();
    editCommand->add_option("graph", edit.Graph, "The graph to open: its project path or its name");
    editCommand->add_option("--max-frames", edit.MaxFrames, "Close the window after this many frames")
        ->check(CLI::PositiveNumber);
    editCommand->add_option("--screenshot", editScreenshot, "Write frame FRAME of the window: FRAME:FILE.png");
    ExploreOptions explore;
    CLI::App* exploreCommand = AddExploreCommand(app, explore);

    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& error)
    {
        // --help and --version also arrive as exceptions, with exit code 0, and must skip the word
        // check. For "corvale plya" the code is nonzero, the unknown command is reported and Usage
        // is returned.
        if (error.get_exit_code() != 0 && ReportUnknownWord(app, argc, argv))
            return Usage;
        // Prints the help, version or error text. CLI11's various nonzero codes are all reduced to
        // Usage.
        const int code = app.exit(error);
        return code == 0 ? Success : Usage;
    }

    if (validateCommand->parsed())
        return RunValidate(validateProject);
    if (indexCommand->parsed())
        return RunIndex(indexProject);
    // Shared by edit and play; it returns Usage so that a caller can report and leave in one
    // statement.
    const auto badScreenshot = [](const std::string& text)
    {
        std::fprintf(stderr, "--screenshot '%s': expected FRAME:FILE.png with a frame of 1 or more\n", text.c_str());
        return Usage;
    };
    if (editCommand->parsed())
    {
        if (!editScreenshot.empty() && !ParseScreenshot(editScreenshot, edit.Screenshot))
            return badScreenshot(editScreenshot);
        return RunEdit(edit);
    }
    // Size and screenshots are filled by play's options alone, so for types and explore they are
    // empty and these checks do nothing.
    if (!size.empty() && !ParseSize(size, play.Outputs.Width, play.Outputs.Height))
    {
        std::fprintf(stderr, "--size: expected WxH with each from 1 to 16384, got '%s'\n", size.c_str());
        return Usage;
    }
    // Each text is parsed straight into a newly added element. A failure leaves that element
    // behind, but the program ends before using it.
    for (const std::string& text : screenshots)
        if (!ParseScreenshot(text, play.Outputs.Screenshots.emplace_back()))
            return badScreenshot(text);
    // The two flags exclude each other, so the order of this test does not matter; with neither,
    // the output is text.
    if (typesCommand->parsed())
        return RunTypes(typesPattern,
                        typesJson ? TypesFormat::Json : (typesMarkdown ? TypesFormat::Markdown : TypesFormat::Text));
    if (exploreCommand->parsed())
    {
        if (explore.Project.empty())
            explore.Project = sample;
        return Explore(explore);
    }
    // "--fps 50" gives 0.02 seconds per frame and replaces any --frame-time. The limits of 0.1 and
    // 1e6 give 10 and 1e-6 seconds, the same range --frame-time accepts.
    if (framesPerSecond > 0)
        play.FrameSeconds = 1.0 / framesPerSecond;
    if (play.Project.empty())
        play.Project = sample;
    // The other commands have returned by now, so play is the one that was given.
    return Play(play);
}
