#pragma once
// `corvale play [PROJECT]`: loads a project, instantiates its start scene and runs frames on the
// fixed-step clock until the story is idle or a limit is hit, optionally with a simulated user
// turning the head and pressing buttons before each frame.

#include "PlayOutputs.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine
{
class World;
}

namespace Corvale::Tools
{

struct PlayOptions
{
    std::filesystem::path Project;
    double FrameSeconds = 1.0 / 60.0;
    double TimeScale = 1.0;
    std::int64_t MaxFrames = 1'000'000;
    double MaxSeconds = 3600.0;
    std::uint32_t Seed = 0x5EED;
    /// A script of timed head turns and button presses to play, when not empty (GazeScript.h).
    std::filesystem::path GazeScript;
    /// Play a user who looks at whatever the story waits on (Autopilot.h); not with GazeScript.
    bool Autopilot = false;
    /// List the live particle systems at the end of the run.
    bool ListParticles = false;
    /// Any error logged fails the run (exit code 1).
    bool Strict = false;
    /// Every this many seconds of game time, print what the live debug overlays show; 0 for never.
    double OverlaySeconds = 0;
    /// Open the pool debug window on the application's pool manager from the first frame.
    bool DebugPools = false;
    /// Show the runtime viewer on the playing story graph from the first frame (StoryViewer.h).
    bool Viewer = false;
    /// A window, recorded frames, screenshots and sound to write (PlayOutputs.h).
    OutputOptions Outputs;
};

// Exit codes of the program.
enum ExitCode : int
{
    Success = 0,
    /// The run failed (see RunVerdict), or a check found errors.
    Failure = 1,
    /// The project or the gaze script could not be loaded, or an output could not be opened.
    CannotLoad = 2,
    Usage = 64,
};

int Play(const PlayOptions& options);
/// The story is idle when no script player of any loaded scene is playing a graph.
bool StoryIsIdle(const Engine::World& world);

} // namespace Corvale::Tools
