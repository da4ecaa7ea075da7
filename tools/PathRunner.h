#pragma once
// PathRunner: plays one path of an exploration (`corvale explore`): the project's start scene from
// the beginning, on the fixed-step clock with scene reads in lockstep, with a simulated user that
// takes the choices of a recorded prefix and the first option at every choice point after it.
//
// Choice points, in the order a run meets them:
//   - the device mode, when some graph asks for it (StoryCatalog::DeviceModes);
//   - the seed of the random source, when more than one is explored;
//   - every node that waits for the user (StoryWaits.h): one option per thing it offers to look at
//     (the user turns to it at once and, at a button, taps the gaze trigger every second), and,
//     unless turned off, "look away" (the user looks straight down);
//   - every random choice node, one option per output, unless the draws are left to the seed.
// A run is a function of its prefix: same seed, same frame time, lockstep loads. Replaying a prefix
// therefore restores the state of the run at the end of it, which is how the explorer branches.
//
// A path ends when the story is idle or quits; when a looked-at target does not move the story on
// within the stall time (a stall), or nothing moves on for that long while the user has no choice to
// make (a stall); when the user looked away and nothing moved on within the look-away time (the story
// waits for the user); when a choice point comes back on the path (a loop: what follows was played
// from its first visit); or at the bounds of choices and game time.

#include "GazeScript.h"
#include "StoryCoverage.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Engine
{
class Project;
}

namespace Corvale::Tools
{

/// What every path plays with.
struct ExploreSettings
{
    double FrameSeconds = 1.0 / 60.0;
    /// Game time after which a path ends.
    double MaxSeconds = 600;
    /// Choices after which a path ends.
    int MaxChoices = 200;
    /// How long a looked-at target, or the story on its own, may take to move on.
    double StallSeconds = 60;
    /// How long the user looks away at each wait; 0 leaves looking away out.
    double LookAwaySeconds = 5;
    std::vector<std::uint32_t> Seeds{0x5EED};
    /// Random choice nodes draw from the seeded source instead of being played output by output.
    bool DrawRandom = false;
};

enum class PathEnd
{
    Finished,
    WaitsForUser,
    Loops,
    Stall,
    TimeLimit,
    ChoiceLimit,
    Diverged,
    /// The worker process playing it died.
    Crashed,
};

/// "finished", "waits for the user", ...
std::string_view PathEndName(PathEnd end);

enum class FindingKind
{
    Stall,
    Error,
    DeadEnd,
    Warning,
};

std::string_view FindingKindName(FindingKind kind);

struct PathFinding
{
    FindingKind kind = FindingKind::Warning;
    std::string message;

    auto operator<=>(const PathFinding&) const = default;
};

/// Keeps the warning and error lines logged while it lives as findings (an error's first line: its
/// call stack follows), optionally passing every line on to standard output.
class FindingLog : public Engine::LogSink
{
public:
    FindingLog(std::vector<PathFinding>& findings, bool echo)
        : findings_(findings), echo_(echo), previous_(Engine::Log::SetSink(this))
    {
    }
    ~FindingLog() override { Engine::Log::SetSink(previous_); }
    FindingLog(const FindingLog&) = delete;
    FindingLog& operator=(const FindingLog&) = delete;

    void Write(Engine::LogLevel level, std::string_view text, const Engine::Object* context) override;

private:
    std::vector<PathFinding>& findings_;
    bool echo_;
    Engine::StreamLogSink stdout_{stdout};
    Engine::LogSink* previous_;
};

struct PathResult
{
    /// The option taken at each choice point, and how many there were.
    std::vector<int> taken;
    std::vector<int> options;
    PathEnd end = PathEnd::Finished;
    double seconds = 0;
    std::vector<PathFinding> findings;

    // Only when asked for in detail:
    /// "point: option" per choice.
    std::vector<std::string> labels;
    /// The user's head turns and taps, as a script for `corvale play --gaze`.
    Engine::Json gaze;
    /// Why the path ended, in words.
    std::string endNote;
};

class PathRunner
{
public:
    PathRunner(Engine::Project& project, const StoryCatalog& catalog, StoryTracker& tracker,
               const ExploreSettings& settings);

    /// Plays the path whose first choices are `prefix`. With `detail`, also labels the choices and
    /// writes the gaze script; with `echo`, the engine log goes on to standard output too.
    PathResult Run(const std::vector<int>& prefix, bool detail, bool echo = false);

private:
    Engine::Project& project_;
    const StoryCatalog& catalog_;
    StoryTracker& tracker_;
    ExploreSettings settings_;
};

} // namespace Corvale::Tools
