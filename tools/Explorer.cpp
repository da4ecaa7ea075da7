#include "Explorer.h"

#include "platform/core/Format.h"
#include "platform/serialization/Serialization.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <set>
#include <sstream>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Corvale::Tools
{

namespace
{

using Engine::Json;

// Shorter first, then in choice order: the path an author reads most easily.
bool IsSimplerPath(const std::vector<int>& a, const std::vector<int>& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

class PathSearch
{
public:
    PathSearch(ExploreSummary& summary, int maxPaths) : summary_(summary), maxPaths_(maxPaths) {}

    bool HasNext() const { return !stack_.empty() && started_ < maxPaths_; }
    std::vector<int> Next()
    {
        ++started_;
        std::vector<int> prefix = std::move(stack_.back());
        stack_.pop_back();
        return prefix;
    }
    int Queued() const { return static_cast<int>(stack_.size()); }

    void Record(const std::vector<int>& prefix, const PathResult& result, const std::vector<CoverageItem>& reached)
    {
        ++summary_.paths;
        ++summary_.ends[result.end];
        // Deeper points on top, so the next path differs from this one as late as possible.
        if (result.end != PathEnd::Diverged && result.end != PathEnd::Crashed)
            for (std::size_t j = prefix.size(); j < result.taken.size(); ++j)
                for (int option = result.options[j] - 1; option > 0; --option)
                {
                    std::vector<int> branch(result.taken.begin(), result.taken.begin() + static_cast<long>(j));
                    branch.push_back(option);
                    stack_.push_back(std::move(branch));
                }
        const std::set<PathFinding> distinct(result.findings.begin(), result.findings.end());
        for (const PathFinding& finding : distinct)
        {
            FindingPaths& paths = summary_.findings[finding];
            if (paths.paths++ == 0 || IsSimplerPath(result.taken, paths.example))
                paths.example = result.taken;
        }
        if (result.end == PathEnd::Finished)
        {
            if (summary_.shortestSeconds < 0 || result.seconds < summary_.shortestSeconds)
                summary_.shortest = result.taken, summary_.shortestSeconds = result.seconds;
            if (result.seconds > summary_.longestSeconds)
                summary_.longest = result.taken, summary_.longestSeconds = result.seconds;
        }
        for (const CoverageItem& item : reached)
        {
            auto& flags = item.output ? summary_.reached.outputs : summary_.reached.nodes;
            auto& graph = flags.at(static_cast<std::size_t>(item.graph));
            if (item.index >= 0 && static_cast<std::size_t>(item.index) < graph.size())
                graph[static_cast<std::size_t>(item.index)] = true;
        }
        summary_.queued = Queued();
    }

private:
    ExploreSummary& summary_;
    int maxPaths_;
    int started_ = 0;
    std::vector<std::vector<int>> stack_{{}};
};

std::string EncodeWorkerPrefix(const std::vector<int>& prefix)
{
    std::string line = "p";
    for (int choice : prefix)
        line += " " + std::to_string(choice);
    return line + "\n";
}

std::vector<int> DecodeWorkerPrefix(const std::string& line)
{
    std::istringstream in(line.substr(1));
    std::vector<int> prefix;
    for (int choice = 0; in >> choice;)
        prefix.push_back(choice);
    return prefix;
}

bool ReadWorkerLine(std::FILE* stream, std::string& line)
{
    line.clear();
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream))
    {
        if (c == '\n')
            return true;
        line.push_back(static_cast<char>(c));
    }
    return false;
}

// A forked process that plays the paths it is sent.
struct PathWorker
{
    pid_t pid = -1;
    std::FILE* jobs = nullptr;
    std::FILE* results = nullptr;
    bool busy = false;
    std::vector<int> prefix;
};

[[noreturn]] void ServePaths(PathRunner& runner, StoryTracker& tracker, std::FILE* jobs, std::FILE* results)
{
    std::string line;
    while (ReadWorkerLine(jobs, line) && !line.empty() && line[0] == 'p')
    {
        const PathResult result = runner.Run(DecodeWorkerPrefix(line), false);
        const std::string answer = EncodeResult(result, tracker.TakeNewlyReached()) + "\n";
        std::fputs(answer.c_str(), results);
        std::fflush(results);
    }
    std::_Exit(0);
}

PathWorker SpawnWorker(PathRunner& runner, StoryTracker& tracker, const std::vector<PathWorker>& others)
{
    int down[2];
    int up[2];
    if (pipe(down) != 0 || pipe(up) != 0)
        return {};
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0)
    {
        for (const PathWorker& other : others)
        {
            if (other.jobs != nullptr)
                close(fileno(other.jobs));
            if (other.results != nullptr)
                close(fileno(other.results));
        }
        close(down[1]);
        close(up[0]);
        ServePaths(runner, tracker, fdopen(down[0], "r"), fdopen(up[1], "w"));
    }
    close(down[0]);
    close(up[1]);
    if (pid < 0)
    {
        close(down[1]);
        close(up[0]);
        return {};
    }
    PathWorker worker;
    worker.pid = pid;
    worker.jobs = fdopen(down[1], "w");
    worker.results = fdopen(up[0], "r");
    return worker;
}

void RetireWorker(PathWorker& worker)
{
    if (worker.jobs != nullptr)
    {
        std::fputs("q\n", worker.jobs);
        std::fclose(worker.jobs);
    }
    if (worker.results != nullptr)
        std::fclose(worker.results);
    if (worker.pid > 0)
        waitpid(worker.pid, nullptr, 0);
    worker = PathWorker{};
}

// The result given for a path whose worker died: its status says how.
PathResult CrashResult(const std::vector<int>& prefix, int status)
{
    PathResult result;
    result.taken = prefix;
    result.options.assign(prefix.size(), 1);
    result.end = PathEnd::Crashed;
    result.findings.push_back(
        {FindingKind::Error, WIFSIGNALED(status)
                                 ? Engine::Format("the player died on this path (signal {0})", WTERMSIG(status))
                                 : Engine::Format("the player stopped on this path (exit status {0})",
                                                  WIFEXITED(status) ? WEXITSTATUS(status) : -1)});
    return result;
}

} // namespace

std::string EncodeResult(const PathResult& result, const std::vector<CoverageItem>& reached)
{
    Json findings = Json::array();
    for (const PathFinding& finding : result.findings)
        findings.push_back(Json::array({static_cast<int>(finding.kind), finding.message}));
    Json items = Json::array();
    for (const CoverageItem& item : reached)
        items.push_back(Json::array({item.graph, item.index, item.output ? 1 : 0}));
    const Json line = {{"t", result.taken},   {"o", result.options},      {"e", static_cast<int>(result.end)},
                       {"s", result.seconds}, {"f", std::move(findings)}, {"r", std::move(items)}};
    return line.dump();
}

bool DecodeResult(const std::string& line, PathResult& result, std::vector<CoverageItem>& reached)
{
    const Json json = Json::parse(line, nullptr, false);
    if (!json.is_object())
        return false;
    try
    {
        result.taken = json.at("t").get<std::vector<int>>();
        result.options = json.at("o").get<std::vector<int>>();
        result.end = static_cast<PathEnd>(json.at("e").get<int>());
        result.seconds = json.at("s").get<double>();
        for (const Json& finding : json.at("f"))
            result.findings.push_back({static_cast<FindingKind>(finding.at(0).get<int>()), finding.at(1)});
        for (const Json& item : json.at("r"))
            reached.push_back({item.at(0).get<int>(), item.at(1).get<int>(), item.at(2).get<int>() != 0});
    }
    catch (const Json::exception&)
    {
        return false;
    }
    return result.taken.size() == result.options.size();
}

Explorer::Explorer(PathRunner& runner, StoryTracker& tracker, int maxPaths, int jobs)
    : runner_(runner), tracker_(tracker), maxPaths_(maxPaths), jobs_(jobs)
{
}

ExploreSummary Explorer::Explore(const StoryCatalog& catalog, const Progress& progress)
{
    ExploreSummary summary(catalog);
    PathSearch search(summary, maxPaths_);
    // The summary hears of what is reached for the first time, so every search starts afresh.
    tracker_.ForgetReached();
    std::vector<PathWorker> workers;
    // A worker that died must not take the explorer with it when it is written to.
    const auto previousPipeHandler = jobs_ > 1 ? std::signal(SIGPIPE, SIG_IGN) : SIG_DFL;
    for (int i = 0; i < jobs_ && jobs_ > 1; ++i)
        if (PathWorker worker = SpawnWorker(runner_, tracker_, workers); worker.pid > 0)
            workers.push_back(worker);
    // Without workers (one job, or no process could be started) the paths play here.
    if (workers.empty())
    {
        while (search.HasNext())
        {
            const std::vector<int> prefix = search.Next();
            const PathResult result = runner_.Run(prefix, false);
            search.Record(prefix, result, tracker_.TakeNewlyReached());
            progress(summary);
        }
        if (jobs_ > 1)
            std::signal(SIGPIPE, previousPipeHandler);
        return summary;
    }

    std::vector<pollfd> waiting;
    std::string line;
    while (true)
    {
        for (PathWorker& worker : workers)
            if (worker.pid > 0 && !worker.busy && search.HasNext())
            {
                worker.prefix = search.Next();
                worker.busy = true;
                std::fputs(EncodeWorkerPrefix(worker.prefix).c_str(), worker.jobs);
                std::fflush(worker.jobs);
            }
        waiting.clear();
        for (const PathWorker& worker : workers)
            if (worker.busy)
                waiting.push_back({fileno(worker.results), POLLIN, 0});
        if (waiting.empty())
            break;
        if (poll(waiting.data(), waiting.size(), -1) < 0)
            continue;
        for (PathWorker& worker : workers)
        {
            const auto ready =
                std::find_if(waiting.begin(), waiting.end(),
                             [&](const pollfd& entry) { return worker.busy && entry.fd == fileno(worker.results); });
            if (ready == waiting.end() || ready->revents == 0)
                continue;
            worker.busy = false;
            PathResult result;
            std::vector<CoverageItem> reached;
            if (ReadWorkerLine(worker.results, line) && DecodeResult(line, result, reached))
            {
                search.Record(worker.prefix, result, reached);
                progress(summary);
                continue;
            }
            int status = 0;
            kill(worker.pid, SIGKILL);
            waitpid(worker.pid, &status, 0);
            worker.pid = -1;
            search.Record(worker.prefix, CrashResult(worker.prefix, status), {});
            progress(summary);
            RetireWorker(worker);
            worker = SpawnWorker(runner_, tracker_, workers);
        }
    }
    for (PathWorker& worker : workers)
        RetireWorker(worker);
    std::signal(SIGPIPE, previousPipeHandler);
    return summary;
}

} // namespace Corvale::Tools
