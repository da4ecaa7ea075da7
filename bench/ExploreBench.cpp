// Exploration speed (`corvale explore`): every path of the bundled sample, and a generated story of
// 1,000 choice points explored to 100,000 paths in two worker processes.
//
//   Sample           the bundled sample, every path: under 2 s.
//   Generated        20 layers of 50 button choices (two buttons each, each leading to a choice of
//                    the next layer, so paths multiply): 100,000 paths on 2 jobs with the user never
//                    looking away: under 60 s.
//   GeneratedLookAway the same story with the user also looking away for 1 s at every wait, to 10,000
//                    paths: the cost of the extra option (reported, no target).

#include "Explorer.h"
#include "PathRunner.h"
#include "StoryCoverage.h"

#include "platform/assets/Project.h"
#include "story/nodes/StoryNodeTypes.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace
{

using Corvale::Tools::Explorer;
using Corvale::Tools::ExploreSettings;
using Corvale::Tools::PathRunner;
using Corvale::Tools::StoryCatalog;
using Corvale::Tools::StoryTracker;
using nlohmann::json;

// Writes a small but complete project to a temporary folder as JSON, then opens a project and
// explores its story, reporting paths, queued work and reached nodes as counters. The generated
// files refer to each other by guid, and objects within one file by numeric id, so both must agree
// wherever they are repeated. The three benchmarks share one measuring function and differ in
// folder, settings, path limit and number of jobs. Generated projects are written before timing
// starts, while opening the project is part of each timed iteration.
void WriteJson(const std::filesystem::path& file, const json& document)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << document.dump(1);
}

// The double braces matter: a list holding one name-value pair becomes a JSON object, while a
// single pair of braces would make a two-element array.
json EntityRef(const std::string& guid)
{
    return {{"_entity", {{"guid", guid}}}};
}

// A story of `layers` x `width` Wait For Button Press nodes with the buttons Left and Right: choice
// w of layer l leads to choices 2w and 2w + 1 (modulo the width) of the next layer; the last layer
// leads to the end.
std::filesystem::path WriteGeneratedStory(int layers, int width)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "corvale-explore-bench";
    // Clears what an earlier run left, so the project holds only the files written below. Both
    // generated benchmarks use this same folder, one after the other.
    std::filesystem::remove_all(root);
    // These guids tie the files together: the scene names the app data and the story, and the
    // nodes and the scene's buttons name the two entities.
    const std::string app = "be000000000000000000000000000001";
    const std::string left = "be000000000000000000000000000011";
    const std::string right = "be000000000000000000000000000012";
    const std::string story = "be000000000000000000000000000031";
    // The start scene is given relative to the project root and must match the path the scene is
    // written to at the end.
    WriteJson(root / "project.json", {{"name", "Generated"}, {"startScene", "Assets/Scenes/Main.scene"}});
    WriteJson(root / "Assets/Resources/Config/AppData.asset",
              {{"guid", app}, {"type", "Tarn.Corvale.CorvaleAppData"}, {"name", "AppData"}});
    // Both pairs deduce to the same type, with the name as a const char*, which is why it is
    // turned into a std::string before the path is joined.
    for (const auto& [guid, name] : {std::pair{left, "Left"}, std::pair{right, "Right"}})
        WriteJson(root / ("Assets/Resources/Entities/" + std::string(name) + ".asset"),
                  {{"guid", guid}, {"type", "Tarn.Corvale.Data.Entities.Entity"}, {"name", name}});

    // Choices take ids 1 to layers * width, and the end node the next one: 20 layers of 50 give 1
    // to 1000 and 1001.
    const int end = layers * width + 1;
    json nodes = json::array();
    for (int layer = 0; layer < layers; ++layer)
        for (int w = 0; w < width; ++w)
        {
            const int id = layer * width + w + 1;
            json children = json::array();
            // With width 50, choice 30 of layer 0 (id 31) leads to (60 % 50) and (61 % 50) of
            // layer 1, which are ids 61 and 62. In the last layer both children are the end node.
            for (int k = 0; k < 2; ++k)
                children.push_back({{"id", layer + 1 == layers ? end : (layer + 1) * width + (2 * w + k) % width + 1}});
            // Children and binders both hold two entries, in the order Left, Right. The binder
            // list stays a JSON array because its elements are objects, not name-value pairs.
            nodes.push_back(
                {{"id", id},
                 {"type", "Tarn.Corvale.Vignette.Data.WaitForButtonPressNode"},
                 {"name", "Choice " + std::to_string(id)},
                 {"fields",
                  {{"NodeID", id}, {"Children", children}, {"_binders", {EntityRef(left), EntityRef(right)}}}}});
        }
    nodes.push_back({{"id", end},
                     {"type", "Tarn.Plotweaver.Nodes.LogNode"},
                     {"name", "End"},
                     {"fields", {{"NodeID", end}, {"Children", json::array()}, {"Message", "The end."}}}});
    // The story enters at id 1, the first choice of layer 0. From there 1, 2, 4, 8, 16 and 32
    // choices can be reached in layers 0 to 5, and all 50 from layer 6 on. With the end node that
    // makes 764 of the 1,001 nodes, which bounds nodes_reached.
    WriteJson(root / "Assets/Resources/Story/Main.asset", {{"guid", story},
                                                           {"type", "Tarn.Plotweaver.VignetteData.VignetteGraph"},
                                                           {"name", "Main"},
                                                           {"fields", {{"Entry", {{"id", 1}}}}},
                                                           {"objects", nodes}});

    // Makes a scene object that plays one entity and can be pressed. It uses five ids in a row
    // from id, so Left takes 40 to 44 and Right 50 to 54; a new object must stay clear of these.
    // The buttons stand at the camera's height, 5 units ahead and 2 to either side.
    const auto button = [](const std::string& name, int id, float x, const std::string& guid)
    {
        return json{{"name", name},
                    {"id", id},
                    {"transform", {{"id", id + 1}, {"position", {x, 1.6, 5}}}},
                    {"components",
                     {{{"type", "HostkitEngine.BoxCollider"}, {"id", id + 2}},
                      {{"type", "Tarn.Corvale.Data.Entities.EntityReference"},
                       {"id", id + 3},
                       {"fields", {{"_entity", {{"guid", guid}}}}}},
                      {{"type", "HostkitEngine.Button"}, {"id", id + 4}}}}};
    };
    // Ids are unique across the whole scene, transforms and components included. The app's fields
    // point to them: 31 is the camera's transform, 12 the input module and 13 the virtual pointer.
    json scene = {
        {"guid", "be000000000000000000000000000041"},
        {"objects",
         {{{"name", "App"},
           {"id", 1},
           {"components",
            {{{"type", "Tarn.Corvale.CorvaleApp"},
              {"id", 2},
              {"fields",
               {{"_data", {{"guid", app}}},
                {"_mainCamera", {{"id", 31}}},
                {"_input", {{"id", 12}}},
                {"_virtualPointer", {{"id", 13}}}}}}}}},
          {{"name", "EventSystem"},
           {"id", 10},
           {"components",
            {{{"type", "HostkitEngine.EventSystem"}, {"id", 11}},
             {{"type", "Tarn.Corvale.Input.CorvaleInputModule"},
              {"id", 12},
              {"fields", {{"_triggerButton", "Fire1"}, {"_triggerDelay", 0}}}},
             {{"type", "Tarn.Corvale.Input.VirtualPointer"}, {"id", 13}}}}},
          {{"name", "Main Camera"},
           {"id", 30},
           {"transform", {{"id", 31}, {"position", {0, 1.6, 0}}}},
           {"components",
            {{{"type", "HostkitEngine.Camera"}, {"id", 32}, {"fields", {{"main", true}, {"followsHead", true}}}},
             {{"type", "HostkitEngine.PhysicsRaycaster"}, {"id", 33}}}}},
          button("Left", 40, -2, left),
          button("Right", 50, 2, right),
          {{"name", "Story"},
           {"id", 60},
           {"components",
            {{{"type", "Tarn.Corvale.Vignette.ScriptPlayer"},
              {"id", 61},
              {"fields", {{"DefaultGraph", {{"guid", story}}}}}}}}}}}};
    WriteJson(root / "Assets/Scenes/Main.scene", scene);
    return root;
}

// Each iteration opens the project anew and builds a fresh catalog, tracker and runner, so no
// coverage carries over from one to the next. The objects are declared in order of dependence and
// destroyed in reverse, the project last.
void Explore(benchmark::State& state, const std::filesystem::path& folder, ExploreSettings settings, int maxPaths,
             int jobs)
{
    // Node types are registered before the project is opened and its graphs are read.
    Tarn::Corvale::Vignette::Data::RegisterStoryNodeTypes();
    for (auto _ : state)
    {
        auto project = Engine::Project::Open(folder);
        StoryCatalog catalog(project->Assets());
        StoryTracker tracker(catalog);
        PathRunner runner(*project, catalog, tracker, settings);
        Explorer explorer(runner, tracker, maxPaths, jobs);
        // The callback does nothing, as the benchmark needs only the summary.
        const auto summary = explorer.Explore(catalog, [](const auto&) {});
        // Counters are assigned, not added up, so the report shows the last iteration's values.
        state.counters["paths"] = summary.paths;
        state.counters["queued"] = summary.queued;
        state.counters["nodes_reached"] = summary.reached.ReachedNodes();
    }
}

void BM_ExploreSample(benchmark::State& state)
{
    // The path count is an upper limit; one job is enough for the small sample.
    Explore(state, CORVALE_SAMPLE_PROJECT, ExploreSettings{}, 100'000, 1);
}
// A fixed count keeps the library from repeating a run of seconds until its own minimum time is
// met.
BENCHMARK(BM_ExploreSample)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExploreGenerated(benchmark::State& state)
{
    ExploreSettings settings;
    settings.LookAwaySeconds = 0;
    // Two buttons in each of 20 layers allow 2^20 = 1,048,576 different sequences, far above the
    // limit of 100,000, so the limit ends the run.
    Explore(state, WriteGeneratedStory(20, 50), settings, 100'000, 2);
}
// Wall-clock time is used because the work of the worker processes does not show in this process's
// CPU time.
BENCHMARK(BM_ExploreGenerated)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ExploreGeneratedLookAway(benchmark::State& state)
{
    ExploreSettings settings;
    settings.LookAwaySeconds = 1;
    // The limit is a tenth of the one above, so compare the two benchmarks by time per path, not
    // by total time.
    Explore(state, WriteGeneratedStory(20, 50), settings, 10'000, 2);
}
BENCHMARK(BM_ExploreGeneratedLookAway)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
