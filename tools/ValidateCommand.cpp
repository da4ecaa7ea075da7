#include "ValidateCommand.h"

#include "ConsoleLog.h"
#include "PlayCommand.h"

#include "story/graph/StoryValidation.h"

#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/core/Format.h"
#include "platform/world/World.h"

#include <cstdio>
#include <vector>

namespace Corvale::Tools
{

namespace
{
using Tarn::Plotweaver::Graph::MessageTypes;
using Tarn::Plotweaver::Graph::StoryFinding;

// Keeps what is logged while a file loads: each problem the loader reports is a finding.
class SceneProblems : public Engine::LogSink
{
public:
    explicit SceneProblems(std::string scene) : scene_(std::move(scene)), previous_(Engine::Log::SetSink(this)) {}
    ~SceneProblems() override { Engine::Log::SetSink(previous_); }
    SceneProblems(const SceneProblems&) = delete;
    SceneProblems& operator=(const SceneProblems&) = delete;

    void Write(Engine::LogLevel level, std::string_view text, const Engine::Object*) override
    {
        if (level == Engine::LogLevel::Info)
            return;
        std::string_view message = text.substr(0, text.find('\n'));
        // The loader's lines start with the file's path, which the finding shows in its own column.
        const std::string prefix = scene_ + ": ";
        if (message.starts_with(prefix))
            message.remove_prefix(prefix.size());
        // A scene the loader complains about plays differently from what was authored.
        findings_.push_back({MessageTypes::Error, scene_, "", std::string(message)});
    }

    std::vector<StoryFinding> Take() { return std::move(findings_); }

private:
    std::string scene_;
    Engine::LogSink* previous_;
    std::vector<StoryFinding> findings_;
};

// The project's own settings: it must name a start scene that exists.
std::vector<StoryFinding> CheckProjectSettings(const Engine::Project& project)
{
    if (project.StartScene().empty())
        return {{MessageTypes::Error, "project.json", "", "names no \"startScene\""}};
    // Find logs why it found nothing; the finding below says it once.
    const bool found = [&]
    {
        const SceneProblems quiet("project.json");
        return Engine::SceneFile::Find(project.StartScene()).has_value();
    }();
    if (!found)
        return {{MessageTypes::Error, "project.json", "",
                 Engine::Format("the start scene '{0}' is no scene of the project", project.StartScene())}};
    return {};
}

// Loads every scene of the project, each into a world of its own.
std::vector<StoryFinding> CheckScenes(Engine::AssetDatabase& assets, int& scenes)
{
    std::vector<StoryFinding> findings;
    for (const std::string& path : assets.AllAssetPaths())
    {
        if (assets.KindAtPath(path) != Engine::AssetKind::Scene)
            continue;
        ++scenes;
        SceneProblems problems(path);
        {
            Engine::World world;
            Engine::SceneFile::LoadAdditive(world, path);
        }
        for (StoryFinding& finding : problems.Take())
            findings.push_back(std::move(finding));
    }
    return findings;
}
} // namespace

int RunValidate(const std::filesystem::path& projectFolder)
{
    ConsoleLog log;
    auto project = Engine::Project::Open(projectFolder);
    if (!project)
        return CannotLoad;

    auto report = Tarn::Plotweaver::Graph::ValidateStories(project->Assets());
    // Files that failed to load were reported on the log as errors and count as such.
    const int loadErrors = log.Errors();
    int scenes = 0;
    for (std::vector<StoryFinding> more : {CheckProjectSettings(*project), CheckScenes(project->Assets(), scenes)})
        for (StoryFinding& finding : more)
        {
            report.Worst = std::max(report.Worst, finding.Severity);
            report.Findings.push_back(std::move(finding));
        }
    int errors = 0;
    int warnings = 0;
    for (const auto& finding : report.Findings)
    {
        errors += finding.Severity == MessageTypes::Error;
        warnings += finding.Severity == MessageTypes::Warning;
        std::printf("%s\n", Engine::Format("{0}: {1}: {2}: {3}", finding.Severity, finding.Graph,
                                           finding.Node.empty() ? "-" : finding.Node, finding.Message)
                                .c_str());
    }
    std::printf("%s\n",
                Engine::Format("corvale validate: {0} graph{1}, {2} node{3}, {4} scene{5}: {6} error{7}, {8} "
                               "warning{9}, {10} load error{11}",
                               report.Graphs, report.Graphs == 1 ? "" : "s", report.Nodes, report.Nodes == 1 ? "" : "s",
                               scenes, scenes == 1 ? "" : "s", errors, errors == 1 ? "" : "s", warnings,
                               warnings == 1 ? "" : "s", loadErrors, loadErrors == 1 ? "" : "s")
                    .c_str());
    return report.Worst >= MessageTypes::Error || loadErrors > 0 ? Failure : Success;
}

} // namespace Corvale::Tools
