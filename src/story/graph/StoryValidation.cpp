/*
 * Gathers the findings of every story graph into one report. Asset paths are filtered by kind,
 * loaded and narrowed to graphs, and then each node validates itself. One set of already reported
 * findings spans the whole run, because a subgraph node repeats the findings of its nested graph,
 * which is also visited as an asset of its own.
 */
#include "story/graph/StoryValidation.h"

#include "story/graph/VignetteGraph.h"
#include "story/graph/VignetteNode.h"

#include "platform/assets/AssetDatabase.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace Tarn::Plotweaver::Graph
{

namespace
{
using VignetteData::VignetteGraph;
using VignetteData::VignetteNode;

// The asset path of the file that holds `object`, for naming a finding's graph.
std::string FileOf(Engine::AssetDatabase& assets, const Engine::Object* object)
{
    if (object == nullptr)
        return {};
    const auto location = assets.LocationOf(*object);
    return location ? assets.PathOfGuid(location->File) : std::string();
}
} // namespace

StoryValidationReport ValidateStories(Engine::AssetDatabase& assets)
{
    StoryValidationReport report;
    std::set<std::tuple<const Engine::Object*, std::string>> seen;
    for (const std::string& path : assets.AllAssetPaths())
    {
        if (assets.KindAtPath(path) != Engine::AssetKind::Data)
            continue;
        auto* graph = dynamic_cast<VignetteGraph*>(assets.LoadAtPath(path));
        // Data assets of other types fail the cast and are skipped without being counted.
        if (graph == nullptr)
            continue;
        if (graph->allNodes.empty())
            graph->CollectConnectedNodes();
        ++report.Graphs;
        for (const Engine::Ref<VignetteNode>& node : graph->GetAllNodes())
        {
            if (!node)
                continue;
            ++report.Nodes;
            for (const ContentValidation::ContentValidationItem& item : node->Validate().validations)
            {
                const Engine::Object* context = item.context.GetIfPresent();
                // The key is the object and the text, without the severity. Findings that name no
                // object share the null key, so equal texts among them are listed once.
                if (!seen.emplace(context, item.message).second)
                    continue;
                // The file follows the object named by the finding, so a problem inside a nested
                // graph points to that graph's file; the validated node serves only when none is
                // named.
                report.Findings.push_back({item.severity, FileOf(assets, context ? context : node.Get()),
                                           context ? context->ToString() : "", item.message});
                // This compares enumerator values, so MessageTypes has to ascend in severity from
                // Debug.
                report.Worst = std::max(report.Worst, item.severity);
            }
        }
    }
    return report;
}

} // namespace Tarn::Plotweaver::Graph
