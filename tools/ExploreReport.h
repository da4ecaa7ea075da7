#pragma once
// ExploreReport: what `corvale explore` tells an author, from the summary of a search: coverage
// (nodes and outputs, and which were never reached), how the paths ended, the shortest and longest
// time to complete, and every finding (stall, error, dead end, warning) with the number of paths it
// was met on and the shortest of them, replayed in detail so that its choices and its gaze script can
// be printed. As text, as JSON, or as a self-contained HTML page with each graph drawn and the
// unreached nodes and outputs marked.

#include "Explorer.h"

#include <string>

namespace Corvale::Tools
{

/// A path as it is written on the command line: its choices joined by dots ("0.2.1"); "-" for none.
std::string PathName(const std::vector<int>& taken);
/// Reads PathName's form; false when it is not one.
bool ParsePathName(std::string_view text, std::vector<int>& taken);

struct ReportedPath
{
    std::vector<int> taken;
    PathResult detail;
};

class ExploreReport
{
public:
    /// `command` is the explore command line that replays a path when " --path P" is appended.
    ExploreReport(std::string project, std::string command, const StoryCatalog& catalog, ExploreSummary summary,
                  PathRunner& runner, std::vector<PathFinding> loadFindings);

    /// Whether a stall or an error was found.
    bool Failed() const;

    std::string Text() const;
    Engine::Json ToJson() const;
    std::string Html() const;

private:
    const ReportedPath& Replayed(const std::vector<int>& taken) const;
    Engine::Json PathJson(const std::vector<int>& taken) const;
    std::string PathText(const std::vector<int>& taken, const std::string& indent) const;

    std::string project_;
    std::string command_;
    const StoryCatalog& catalog_;
    ExploreSummary summary_;
    std::vector<PathFinding> loadFindings_;
    std::vector<ReportedPath> replayed_;
};

} // namespace Corvale::Tools
