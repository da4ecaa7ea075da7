#include "ValidateCommand.h"

#include "ConsoleLog.h"
#include "PlayCommand.h"

#include "story/graph/StoryValidation.h"

#include "platform/assets/Project.h"
#include "platform/core/Format.h"

#include <cstdio>

namespace Corvale::Tools
{

int RunValidate(const std::filesystem::path& projectFolder)
{
    using Tarn::Plotweaver::Graph::MessageTypes;
    ConsoleLog log;
    auto project = Engine::Project::Open(projectFolder);
    if (!project)
        return CannotLoad;

    const auto report = Tarn::Plotweaver::Graph::ValidateStories(project->Assets());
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
    // Files that failed to load were reported on the log as errors and count as such.
    const int loadErrors = log.Errors();
    std::printf("%s\n", Engine::Format("corvale validate: {0} graph{1}, {2} node{3}: {4} error{5}, {6} warning{7}, {8} "
                                       "load error{9}",
                                       report.Graphs, report.Graphs == 1 ? "" : "s", report.Nodes,
                                       report.Nodes == 1 ? "" : "s", errors, errors == 1 ? "" : "s", warnings,
                                       warnings == 1 ? "" : "s", loadErrors, loadErrors == 1 ? "" : "s")
                            .c_str());
    return report.Worst >= MessageTypes::Error || loadErrors > 0 ? Failure : Success;
}

} // namespace Corvale::Tools
