#pragma once
// Explorer: the depth-first search of `corvale explore`. Each path is one run (PathRunner) from the
// start; a run that meets choice points nobody chose yet takes their first option and reports how
// many there were, and the explorer queues the prefixes that take each other option. The next path
// is always the most recently queued (depth first), until no prefix is left or the path bound is
// reached.
//
// With more than one job the runs go to worker processes forked once the project is loaded: each
// takes one prefix at a time on a pipe and answers with one line of JSON (the choices, the end, the
// findings and what it reached first). A worker that dies is replaced, and its path is reported
// with an error. The paths found are the same as with one job, unless the path bound cuts the search
// short, when which paths were played depends on the order the workers finish.

#include "PathRunner.h"
#include "StoryCoverage.h"

#include <functional>
#include <map>
#include <vector>

namespace Corvale::Tools
{

/// Every path with one finding: how many, and the shortest of them.
struct FindingPaths
{
    int paths = 0;
    std::vector<int> example;
};

struct ExploreSummary
{
    explicit ExploreSummary(const StoryCatalog& catalog) : reached(catalog) {}

    int paths = 0;
    /// Prefixes left unexplored when the path bound stopped the search.
    int queued = 0;
    std::map<PathEnd, int> ends;
    std::map<PathFinding, FindingPaths> findings;
    /// The finished paths that took the least and the most game time.
    std::vector<int> shortest;
    double shortestSeconds = -1;
    std::vector<int> longest;
    double longestSeconds = -1;
    Coverage reached;
};

class Explorer
{
public:
    /// Told after each path, with the summary so far.
    using Progress = std::function<void(const ExploreSummary&)>;

    Explorer(PathRunner& runner, StoryTracker& tracker, int maxPaths, int jobs);

    ExploreSummary Explore(const StoryCatalog& catalog, const Progress& progress);

private:
    PathRunner& runner_;
    StoryTracker& tracker_;
    int maxPaths_;
    int jobs_;
};

/// The one-line form of a path's result and what it reached first, as workers send it.
std::string EncodeResult(const PathResult& result, const std::vector<CoverageItem>& reached);
/// Reads EncodeResult's line; false when it is not one.
bool DecodeResult(const std::string& line, PathResult& result, std::vector<CoverageItem>& reached);

} // namespace Corvale::Tools
