#include "ExploreReport.h"

#include "platform/core/Format.h"
#include "platform/serialization/Serialization.h"
#include "story/graph/VignetteGraph.h"
#include "story/graph/VignetteNode.h"

#include <algorithm>
#include <charconv>

namespace Corvale::Tools
{

namespace
{

using Engine::Json;
using Tarn::Plotweaver::VignetteData::VignetteNode;

std::string CoveragePercent(int part, int whole)
{
    return whole == 0 ? std::string("100.0") : Engine::Format("{0:0.0}", 100.0 * part / whole);
}

std::string CountedWord(int count, std::string_view word)
{
    return Engine::Format("{0} {1}{2}", count, word, count == 1 ? "" : "s");
}

std::string EscapeHtml(std::string_view text)
{
    std::string escaped;
    for (char c : text)
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    return escaped;
}

// The child that output k of a node leads to, in words.
std::string OutputName(const VignetteNode& node, std::size_t k)
{
    const VignetteNode* child = node.Children[k].GetIfPresent();
    return Engine::Format("output {0} of {1} to {2}", k, node.ToString(), child ? child->ToString() : "nowhere");
}

} // namespace

std::string PathName(const std::vector<int>& taken)
{
    if (taken.empty())
        return "-";
    std::string name;
    for (int choice : taken)
        name += (name.empty() ? "" : ".") + std::to_string(choice);
    return name;
}

bool ParsePathName(std::string_view text, std::vector<int>& taken)
{
    taken.clear();
    if (text == "-" || text.empty())
        return true;
    while (true)
    {
        const std::size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        int choice = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), choice);
        if (error != std::errc() || end != part.data() + part.size() || part.empty() || choice < 0)
            return false;
        taken.push_back(choice);
        if (dot == std::string_view::npos)
            return true;
        text.remove_prefix(dot + 1);
    }
}

ExploreReport::ExploreReport(std::string project, std::string command, const StoryCatalog& catalog,
                             ExploreSummary summary, PathRunner& runner, std::vector<PathFinding> loadFindings)
    : project_(std::move(project)), command_(std::move(command)), catalog_(catalog), summary_(std::move(summary)),
      loadFindings_(std::move(loadFindings))
{
    std::vector<std::vector<int>> wanted;
    for (const auto& [finding, paths] : summary_.findings)
        wanted.push_back(paths.example);
    if (summary_.shortestSeconds >= 0)
    {
        wanted.push_back(summary_.shortest);
        wanted.push_back(summary_.longest);
    }
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    for (const std::vector<int>& taken : wanted)
        replayed_.push_back({taken, runner.Run(taken, true)});
}

bool ExploreReport::Failed() const
{
    const auto fails = [](const PathFinding& finding)
    { return finding.kind == FindingKind::Stall || finding.kind == FindingKind::Error; };
    return std::any_of(loadFindings_.begin(), loadFindings_.end(), fails) ||
           std::any_of(summary_.findings.begin(), summary_.findings.end(),
                       [&](const auto& entry) { return fails(entry.first); });
}

const ReportedPath& ExploreReport::Replayed(const std::vector<int>& taken) const
{
    return *std::find_if(replayed_.begin(), replayed_.end(),
                         [&](const ReportedPath& path) { return path.taken == taken; });
}

std::string ExploreReport::PathText(const std::vector<int>& taken, const std::string& indent) const
{
    const PathResult& detail = Replayed(taken).detail;
    std::string text = Engine::Format("{0}path {1} ({2}, {3:0.000} s of game time: {4})\n", indent, PathName(taken),
                                      PathEndName(detail.end), detail.seconds, detail.endNote);
    for (const std::string& label : detail.labels)
        text += indent + "  " + label + "\n";
    text += indent + "  gaze script: " + detail.gaze.dump() + "\n";
    text += indent + "  replay: " + command_ + " --path " + PathName(taken) + "\n";
    return text;
}

std::string ExploreReport::Text() const
{
    std::string text;
    std::string ends;
    for (const auto& [end, count] : summary_.ends)
        ends += Engine::Format("{0}{1} {2}", ends.empty() ? "" : ", ", count, PathEndName(end));
    text += Engine::Format("corvale explore: '{0}': {1} ({2} queued): {3}\n", project_,
                           CountedWord(summary_.paths, "path"), summary_.queued, ends.empty() ? "none played" : ends);
    const int nodes = summary_.reached.ReachedNodes();
    const int outputs = summary_.reached.ReachedOutputs();
    text += Engine::Format("coverage: {0} of {1} nodes ({2}%), {3} of {4} outputs ({5}%)\n", nodes,
                           catalog_.NodeCount(), CoveragePercent(nodes, catalog_.NodeCount()), outputs,
                           catalog_.OutputCount(), CoveragePercent(outputs, catalog_.OutputCount()));
    if (summary_.shortestSeconds >= 0)
        text += Engine::Format("time to complete: shortest {0:0.000} s (path {1}), longest {2:0.000} s (path {3})\n",
                               summary_.shortestSeconds, PathName(summary_.shortest), summary_.longestSeconds,
                               PathName(summary_.longest));
    for (std::size_t g = 0; g < catalog_.Graphs().size(); ++g)
    {
        const CatalogGraph& graph = catalog_.Graphs()[g];
        for (std::size_t n = 0; n < graph.nodes.size(); ++n)
        {
            if (!summary_.reached.nodes[g][n])
                text += Engine::Format("unreached: {0}: {1}\n", graph.path, graph.nodes[n]->ToString());
            const VignetteNode& node = *graph.nodes[n];
            for (std::size_t k = 0; k < node.Children.size(); ++k)
                if (node.Children[k].IsPresent() && summary_.reached.nodes[g][n] &&
                    !summary_.reached.outputs[g][static_cast<std::size_t>(graph.firstOutput[n]) + k])
                    text += Engine::Format("unreached: {0}: {1}\n", graph.path, OutputName(node, k));
        }
    }
    for (const PathFinding& finding : loadFindings_)
        text += Engine::Format("{0} while loading: {1}\n", FindingKindName(finding.kind), finding.message);
    std::map<FindingKind, int> counts;
    // Worst kinds first, as the map of findings orders them.
    for (const auto& [finding, paths] : summary_.findings)
    {
        ++counts[finding.kind];
        text += Engine::Format("{0}: {1} [{2}]\n", FindingKindName(finding.kind), finding.message,
                               CountedWord(paths.paths, "path"));
        text += PathText(paths.example, "  ");
    }
    if (summary_.shortestSeconds >= 0)
    {
        text += "shortest to complete:\n" + PathText(summary_.shortest, "  ");
        text += "longest to complete:\n" + PathText(summary_.longest, "  ");
    }
    text += Engine::Format(
        "corvale explore: {0}, {1}, {2}, {3}: {4}\n", CountedWord(counts[FindingKind::Stall], "stall"),
        CountedWord(counts[FindingKind::Error], "error"), CountedWord(counts[FindingKind::DeadEnd], "dead end"),
        CountedWord(counts[FindingKind::Warning], "warning"), Failed() ? "failed" : "passed");
    return text;
}

Json ExploreReport::PathJson(const std::vector<int>& taken) const
{
    const PathResult& detail = Replayed(taken).detail;
    return {{"path", PathName(taken)},
            {"end", PathEndName(detail.end)},
            {"seconds", detail.seconds},
            {"why", detail.endNote},
            {"choices", detail.labels},
            {"gaze", detail.gaze},
            {"replay", command_ + " --path " + PathName(taken)}};
}

Json ExploreReport::ToJson() const
{
    Json ends = Json::object();
    for (const auto& [end, count] : summary_.ends)
        ends[std::string(PathEndName(end))] = count;
    const int nodes = summary_.reached.ReachedNodes();
    const int outputs = summary_.reached.ReachedOutputs();
    Json unreachedNodes = Json::array();
    Json unreachedOutputs = Json::array();
    for (std::size_t g = 0; g < catalog_.Graphs().size(); ++g)
    {
        const CatalogGraph& graph = catalog_.Graphs()[g];
        for (std::size_t n = 0; n < graph.nodes.size(); ++n)
        {
            const VignetteNode& node = *graph.nodes[n];
            if (!summary_.reached.nodes[g][n])
                unreachedNodes.push_back({{"graph", graph.path}, {"node", node.ToString()}, {"id", node.NodeID}});
            for (std::size_t k = 0; k < node.Children.size(); ++k)
                if (node.Children[k].IsPresent() && summary_.reached.nodes[g][n] &&
                    !summary_.reached.outputs[g][static_cast<std::size_t>(graph.firstOutput[n]) + k])
                    unreachedOutputs.push_back({{"graph", graph.path},
                                                {"node", node.ToString()},
                                                {"output", k},
                                                {"to", node.Children[k]->ToString()}});
        }
    }
    Json findings = Json::array();
    for (const PathFinding& finding : loadFindings_)
        findings.push_back({{"kind", FindingKindName(finding.kind)}, {"message", finding.message}, {"paths", 0}});
    for (const auto& [finding, paths] : summary_.findings)
        findings.push_back({{"kind", FindingKindName(finding.kind)},
                            {"message", finding.message},
                            {"paths", paths.paths},
                            {"example", PathJson(paths.example)}});
    Json json = {{"project", project_},
                 {"paths", summary_.paths},
                 {"queued", summary_.queued},
                 {"ends", std::move(ends)},
                 {"coverage",
                  {{"nodes", {{"reached", nodes}, {"total", catalog_.NodeCount()}}},
                   {"outputs", {{"reached", outputs}, {"total", catalog_.OutputCount()}}},
                   {"percent", std::stod(CoveragePercent(nodes, catalog_.NodeCount()))}}},
                 {"unreached", {{"nodes", std::move(unreachedNodes)}, {"outputs", std::move(unreachedOutputs)}}},
                 {"findings", std::move(findings)},
                 {"failed", Failed()}};
    if (summary_.shortestSeconds >= 0)
        json["timeToComplete"] = {{"shortest", PathJson(summary_.shortest)}, {"longest", PathJson(summary_.longest)}};
    return json;
}

std::string ExploreReport::Html() const
{
    constexpr int boxWidth = 200;
    constexpr int boxHeight = 40;
    constexpr int columnWidth = 230;
    constexpr int rowHeight = 80;
    const int nodes = summary_.reached.ReachedNodes();
    std::string html =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>corvale explore: " + EscapeHtml(project_) +
        "</title>\n<style>body{font-family:sans-serif;margin:1em}svg text{font-size:11px}"
        ".reached rect{fill:#e3f4e3;stroke:#3a3}.unreached rect{fill:#fde2e2;stroke:#c33;"
        "stroke-width:2}line.reached{stroke:#999}line.unreached{stroke:#c33;stroke-dasharray:4}"
        "pre{background:#f4f4f4;padding:.5em;white-space:pre-wrap}</style></head><body>\n";
    html +=
        Engine::Format("<h1>{0}</h1>\n<p>{1} of {2} nodes reached ({3}%); unreached nodes and outputs are red."
                       "</p>\n",
                       EscapeHtml(project_), nodes, catalog_.NodeCount(), CoveragePercent(nodes, catalog_.NodeCount()));
    for (std::size_t g = 0; g < catalog_.Graphs().size(); ++g)
    {
        const CatalogGraph& graph = catalog_.Graphs()[g];
        // Rows by distance from the entry (the nodes are in breadth-first order), columns in order.
        std::vector<int> row(graph.nodes.size(), 0);
        std::vector<int> column(graph.nodes.size(), 0);
        std::vector<int> rowSize;
        for (std::size_t n = 0; n < graph.nodes.size(); ++n)
        {
            for (const auto& child : graph.nodes[n]->Children)
            {
                const auto found = child ? graph.indexOfId.find(child->NodeID) : graph.indexOfId.end();
                if (found != graph.indexOfId.end() && static_cast<std::size_t>(found->second) > n &&
                    row[static_cast<std::size_t>(found->second)] == 0)
                    row[static_cast<std::size_t>(found->second)] = row[n] + 1;
            }
            if (static_cast<std::size_t>(row[n]) >= rowSize.size())
                rowSize.resize(static_cast<std::size_t>(row[n]) + 1, 0);
            column[n] = rowSize[static_cast<std::size_t>(row[n])]++;
        }
        const int width = std::max(1, *std::max_element(rowSize.begin(), rowSize.end())) * columnWidth;
        const int height = static_cast<int>(rowSize.size()) * rowHeight;
        html +=
            "<h2>" + EscapeHtml(graph.path) + "</h2>\n" +
            Engine::Format("<svg width=\"{0}\" height=\"{1}\" xmlns=\"http://www.w3.org/2000/svg\">\n", width, height);
        const auto x = [&](std::size_t n) { return column[n] * columnWidth + 10; };
        const auto y = [&](std::size_t n) { return row[n] * rowHeight + 10; };
        for (std::size_t n = 0; n < graph.nodes.size(); ++n)
        {
            const VignetteNode& node = *graph.nodes[n];
            for (std::size_t k = 0; k < node.Children.size(); ++k)
            {
                const auto found =
                    node.Children[k] ? graph.indexOfId.find(node.Children[k]->NodeID) : graph.indexOfId.end();
                if (found == graph.indexOfId.end())
                    continue;
                const auto to = static_cast<std::size_t>(found->second);
                const bool reached = summary_.reached.outputs[g][static_cast<std::size_t>(graph.firstOutput[n]) + k];
                html += Engine::Format("<line class=\"{0}\" x1=\"{1}\" y1=\"{2}\" x2=\"{3}\" y2=\"{4}\"/>\n",
                                       reached ? "reached" : "unreached", x(n) + boxWidth / 2, y(n) + boxHeight,
                                       x(to) + boxWidth / 2, y(to));
            }
        }
        for (std::size_t n = 0; n < graph.nodes.size(); ++n)
        {
            const std::string name = graph.nodes[n]->ToString();
            const std::string shown = name.size() > 32 ? name.substr(0, 31).append("...") : name;
            html += Engine::Format("<g class=\"{0}\"><title>{1}</title><rect x=\"{2}\" y=\"{3}\" width=\"{4}\" "
                                   "height=\"{5}\" rx=\"4\"/><text x=\"{6}\" y=\"{7}\">{8}</text></g>\n",
                                   summary_.reached.nodes[g][n] ? "reached" : "unreached", EscapeHtml(name), x(n), y(n),
                                   boxWidth, boxHeight, x(n) + 6, y(n) + 24, EscapeHtml(shown));
        }
        html += "</svg>\n";
    }
    html.append("<h2>Report</h2>\n<pre>").append(EscapeHtml(Text())).append("</pre>\n</body></html>\n");
    return html;
}

} // namespace Corvale::Tools
