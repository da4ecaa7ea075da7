#include "ExploreCommand.h"

#include "ExploreReport.h"
#include "Explorer.h"
#include "PlayCommand.h"

#include "core/LoggingStartup.h"
#include "platform/assets/Project.h"
#include "platform/core/Format.h"
#include "platform/serialization/Serialization.h"
#include "platform/serialization/StoredSettings.h"

#include <chrono>
#include <cstdio>
#include <fstream>

namespace Corvale::Tools
{

namespace
{

// The command line that plays the same paths, for the replay lines of the report.
std::string ReplayCommand(const ExploreOptions& options)
{
    const ExploreSettings defaults;
    const ExploreSettings& settings = options.Settings;
    std::string command = "corvale explore " + options.Project.string();
    if (settings.FrameSeconds != defaults.FrameSeconds)
        command += Engine::Format(" --frame-time {0}", settings.FrameSeconds);
    if (settings.Seeds != defaults.Seeds)
    {
        std::string seeds;
        for (std::uint32_t seed : settings.Seeds)
            seeds += (seeds.empty() ? "" : ",") + std::to_string(seed);
        command += " --seeds " + seeds;
    }
    if (settings.DrawRandom)
        command += " --draw-random";
    if (settings.LookAwaySeconds != defaults.LookAwaySeconds)
        command += Engine::Format(" --look-away {0}", settings.LookAwaySeconds);
    if (settings.StallSeconds != defaults.StallSeconds)
        command += Engine::Format(" --stall {0}", settings.StallSeconds);
    if (settings.MaxSeconds != defaults.MaxSeconds)
        command += Engine::Format(" --max-seconds {0}", settings.MaxSeconds);
    if (settings.MaxChoices != defaults.MaxChoices)
        command += Engine::Format(" --max-choices {0}", settings.MaxChoices);
    return command;
}

// Paths done, queued and coverage so far, on one line rewritten at most ten times a second.
class ProgressLine
{
public:
    explicit ProgressLine(const StoryCatalog& catalog, bool shown) : catalog_(catalog), shown_(shown) {}
    ~ProgressLine()
    {
        if (written_)
            std::fprintf(stderr, "\r\033[K");
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Show(const ExploreSummary& summary)
    {
        const auto now = std::chrono::steady_clock::now();
        if (!shown_ || now - last_ < std::chrono::milliseconds(100))
            return;
        last_ = now;
        written_ = true;
        const int nodes = summary.reached.ReachedNodes();
        std::fprintf(stderr, "\rexplore: %d paths done, %d queued, %.1f%% of nodes reached\033[K", summary.paths,
                     summary.queued, catalog_.NodeCount() == 0 ? 100.0 : 100.0 * nodes / catalog_.NodeCount());
    }

private:
    const StoryCatalog& catalog_;
    bool shown_;
    bool written_ = false;
    std::chrono::steady_clock::time_point last_{};
};

int PlayOnePath(PathRunner& runner, const std::string& name)
{
    std::vector<int> taken;
    if (!ParsePathName(name, taken))
    {
        std::fprintf(stderr, "--path: '%s' is not a path: choices are numbers joined by dots, e.g. 0.2.1\n",
                     name.c_str());
        return Usage;
    }
    const PathResult result = runner.Run(taken, true, true);
    std::fflush(stdout);
    for (const std::string& label : result.labels)
        std::printf("choice: %s\n", label.c_str());
    std::printf("gaze script: %s\n", result.gaze.dump().c_str());
    bool failed = false;
    for (const PathFinding& finding : result.findings)
        failed = failed || finding.kind == FindingKind::Stall || finding.kind == FindingKind::Error;
    std::printf("%s\n", Engine::Format("corvale explore: path {0}: {1} after {2:0.000} s of game time ({3})",
                                       PathName(result.taken), PathEndName(result.end), result.seconds, result.endNote)
                            .c_str());
    return failed ? Failure : Success;
}

} // namespace

int Explore(const ExploreOptions& options)
{
    if (options.Settings.Seeds.empty())
    {
        std::fprintf(stderr, "--seeds: give at least one seed\n");
        return Usage;
    }
    std::vector<PathFinding> loadFindings;
    std::unique_ptr<Engine::Project> project;
    std::unique_ptr<StoryCatalog> catalog;
    {
        // Files are read once, here; what goes wrong while reading them belongs to no path.
        FindingLog log(loadFindings, !options.Json && options.Path.has_value());
        Engine::StoredSettings::UseFile(Engine::StoredSettings::DefaultFile());
        Tarn::Core::ApplyStoredLoggerSettings();
        project = Engine::Project::Open(options.Project);
        if (project && !project->StartScene().empty())
            catalog = std::make_unique<StoryCatalog>(project->Assets());
    }
    if (!project)
        return CannotLoad;
    if (!catalog)
    {
        std::fprintf(stderr, "%s: project.json names no \"startScene\"\n", options.Project.string().c_str());
        return CannotLoad;
    }

    StoryTracker tracker(*catalog);
    PathRunner runner(*project, *catalog, tracker, options.Settings);
    if (options.Path)
        return PlayOnePath(runner, *options.Path);

    ExploreSummary summary(*catalog);
    {
        ProgressLine progress(*catalog, options.Progress);
        Explorer explorer(runner, tracker, options.MaxPaths, options.Jobs);
        summary = explorer.Explore(*catalog, [&](const ExploreSummary& sofar) { progress.Show(sofar); });
    }
    const ExploreReport report(project->Name(), ReplayCommand(options), *catalog, std::move(summary), runner,
                               std::move(loadFindings));
    if (options.Json)
        std::printf("%s\n", report.ToJson().dump(2).c_str());
    else
        std::printf("%s", report.Text().c_str());
    if (!options.Html.empty())
    {
        std::ofstream page(options.Html, std::ios::binary);
        page << report.Html();
        if (!page)
        {
            std::fprintf(stderr, "%s: cannot write the HTML page\n", options.Html.string().c_str());
            return Failure;
        }
    }
    return report.Failed() ? Failure : Success;
}

} // namespace Corvale::Tools
