/*
 * Declares the explore options to CLI11 and binds them to fields of the caller's ExploreOptions,
 * so parsing fills the struct directly and numbers out of range are refused before the command
 * runs.
 */
#pragma once
// The command line of `corvale explore` (ExploreCommand.h), for the program's entry point.

#include "ExploreCommand.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

namespace Corvale::Tools
{

/// Adds the `explore` subcommand, filling `options` when it is parsed.
inline CLI::App* AddExploreCommand(CLI::App& app, ExploreOptions& options)
{
    // CLI11 keeps references to these fields and writes them during the parse, so the caller's
    // options must outlive it. A field whose option is not given keeps its value.
    ExploreSettings& settings = options.Settings;
    CLI::App* explore =
        app.add_subcommand("explore", "Play every path of a project's story (the bundled sample when none is named)");
    explore->add_option("project", options.Project, "Project folder");
    // The bounds are inclusive: 1 and 256 pass, while 0 and 257 end the parse with an error.
    explore->add_option("-j,--jobs", options.Jobs, "Worker processes")->check(CLI::Range(1, 256));
    explore->add_option("--max-paths", options.MaxPaths, "Stop after this many paths")
        ->check(CLI::Range(1, 100'000'000));
    explore->add_option("--max-choices", settings.MaxChoices, "End a path after this many choices")
        ->check(CLI::Range(1, 1'000'000));
    explore->add_option("--max-seconds", settings.MaxSeconds, "End a path after this much game time")
        ->check(CLI::Range(0.001, 1e7));
    explore->add_option("--stall", settings.StallSeconds, "Game time without moving on that counts as a stall")
        ->check(CLI::Range(0.001, 1e7));
    explore->add_option("--look-away", settings.LookAwaySeconds, "Game time the user looks away at a wait (0: never)")
        ->check(CLI::Range(0.0, 1e7));
    explore->add_option("--frame-time", settings.FrameSeconds, "Real seconds per frame")->check(CLI::Range(1e-6, 10.0));
    // The comma splits one argument into several values, so "3,7" gives two seeds.
    explore->add_option("--seeds", settings.Seeds, "Seeds of the random source, each explored")->delimiter(',');
    explore->add_flag("--draw-random", settings.DrawRandom, "Random choice nodes draw from the seed instead");
    explore->add_flag("--json", options.Json, "Report as JSON");
    explore->add_option("--html", options.Html, "Also write the report as an HTML page to this file");
    explore->add_option("--path", options.Path, "Play only this path (choices joined by dots), with the engine log");
    // Runs once explore has been parsed. Progress is on only when standard error is a terminal, so
    // redirecting it to a file turns it off.
    explore->callback([&options] { options.Progress = isatty(STDERR_FILENO) != 0; });
    return explore;
}

} // namespace Corvale::Tools
