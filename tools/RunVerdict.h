#pragma once
// RunVerdict: whether a run of `corvale play` failed, and why. A run fails when an error was logged
// before its first frame (a file of the project, the start scene, the app configuration), when a
// file of the project failed to load at any time, or when a loaded scene holds components of a type
// the program does not know. With strict set, any error logged fails the run.

#include "ConsoleLog.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/core/EventHook.h"

#include <string>
#include <vector>

namespace Engine
{
class Scene;
class World;
} // namespace Engine

namespace Corvale::Tools
{

class RunVerdict
{
public:
    RunVerdict(Engine::World& world, const ConsoleLog& log, const Engine::AssetDatabase& assets, bool strict);
    ~RunVerdict();
    RunVerdict(const RunVerdict&) = delete;
    RunVerdict& operator=(const RunVerdict&) = delete;

    /// Call once, right before the first frame runs.
    void FirstFrameStarts();
    /// Empty when the run played; otherwise why it failed, in one line.
    std::string Failure() const;

private:
    void CheckTypes(const Engine::Scene& scene);

    Engine::World& world_;
    const ConsoleLog& log_;
    const Engine::AssetDatabase& assets_;
    bool strict_;
    int errorsBeforeFirstFrame_ = -1;
    std::vector<std::string> unknownTypes_;
    Engine::ListenerToken sceneLoaded_;
};

} // namespace Corvale::Tools
