/*
 * Gathers the signs of a failed run while it plays and joins them into one line at the end. Scene
 * checks run from the world's SceneLoaded event, so the verdict must exist before the start scene
 * loads; error and file counts are read when needed.
 */
#include "RunVerdict.h"

#include "platform/core/Format.h"
#include "platform/world/MissingComponent.h"
#include "platform/world/Scene.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

namespace Corvale::Tools
{

namespace
{
std::string Plural(int count, const char* one, const char* many)
{
    return Engine::Format("{0} {1}", count, count == 1 ? one : many);
}
} // namespace

RunVerdict::RunVerdict(Engine::World& world, const ConsoleLog& log, const Engine::AssetDatabase& assets, bool strict)
    : world_(world), log_(log), assets_(assets), strict_(strict),
      sceneLoaded_(world.SceneLoaded.AddListener([this](Engine::Scene& scene, bool) { CheckTypes(scene); }))
{
}

RunVerdict::~RunVerdict()
{
    // The listener captures this, so it must go before the object does, and the world must outlive
    // the verdict.
    world_.SceneLoaded.RemoveListener(sceneLoaded_);
}

void RunVerdict::FirstFrameStarts()
{
    errorsBeforeFirstFrame_ = log_.Errors();
}

void RunVerdict::CheckTypes(const Engine::Scene& scene)
{
    int unknown = 0;
    for (const Engine::SceneObject* root : scene.GetRootObjects())
        unknown += static_cast<int>(root->GetComponentsInChildren<Engine::MissingComponent>(true).size());
    if (unknown > 0)
        unknownTypes_.push_back(Engine::Format("scene '{0}' has {1} of an unknown type", scene.Name(),
                                               Plural(unknown, "component", "components")));
}

std::string RunVerdict::Failure() const
{
    std::vector<std::string> reasons;
    // A negative count means no frame ever started, so every error so far counts as early.
    const int beforeFirstFrame = errorsBeforeFirstFrame_ < 0 ? log_.Errors() : errorsBeforeFirstFrame_;
    // The strict reason replaces the other: with 2 errors before the first frame and 1 after,
    // strict reports 3 and a normal run 2.
    if (strict_ && log_.Errors() > 0)
        reasons.push_back(Plural(log_.Errors(), "error was logged", "errors were logged") + " (--strict)");
    else if (beforeFirstFrame > 0)
        reasons.push_back(Plural(beforeFirstFrame, "error was", "errors were") + " logged before the first frame");
    if (assets_.FailedFiles() > 0)
        reasons.push_back(Plural(assets_.FailedFiles(), "file", "files") + " of the project failed to load");
    reasons.insert(reasons.end(), unknownTypes_.begin(), unknownTypes_.end());
    std::string text;
    for (const std::string& reason : reasons)
        text += (text.empty() ? "" : "; ") + reason;
    return text;
}

} // namespace Corvale::Tools
