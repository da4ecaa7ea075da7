#pragma once
// Checking every story graph of a project: loads each asset file, runs Validate() on every node of
// every graph (a subgraph node's checks include its nested graph's), and collects the findings with
// the graph and node they concern. The `corvale validate` command prints them.

#include "story/graph/ContentValidation.h"

#include <string>
#include <vector>

namespace Engine
{
class AssetDatabase;
}

namespace Tarn::Plotweaver::Graph
{

struct StoryFinding
{
    MessageTypes Severity = MessageTypes::Debug;
    std::string Graph; // the asset path of the graph's file
    std::string Node;  // the node as it prints ("Intro (ID:3)"); empty when the finding names none
    std::string Message;
};

struct StoryValidationReport
{
    int Graphs = 0;
    int Nodes = 0;
    // In file order, then node order; a finding reached through several graphs is listed once.
    std::vector<StoryFinding> Findings;
    MessageTypes Worst = MessageTypes::Debug;
};

StoryValidationReport ValidateStories(Engine::AssetDatabase& assets);

} // namespace Tarn::Plotweaver::Graph
