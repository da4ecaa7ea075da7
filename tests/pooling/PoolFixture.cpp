/*
 * Builds a throwaway project on disk for the pool tests and opens it with the engine's own loader.
 * SetUp registers the component types, writes the template and scene files and only then opens the
 * project; TearDown deletes the directory. Tests fetch templates by short name and search the log
 * for warnings.
 */
#include "pooling/PoolFixture.h"

#include "pooling/PoolingTypes.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/world/Reflect.h"

#include <fstream>
#include <random>

namespace PoolTests
{

// Empty bodies: these two types need a description and a name to be found by, but no attributes or
// callable methods.
TARN_DEFINE_TYPE(Counter) {}
TARN_DEFINE_TYPE(ManualRecycle) {}

namespace
{
void Write(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // project is opened.
    std::ofstream(path) << text;
}

// The component text is pasted in as raw JSON. Ids 1 and 2 are taken by the root and its
// transform, so components start at 3.
std::string TemplateText(const std::string& guid, const std::string& name, const std::string& component)
{
    return R"({ "guid": ")" + guid + R"(", "root": { "name": ")" + name +
           R"(", "id": 1, "transform": { "id": 2 }, "components": [ )" + component + " ] } }";
}
} // namespace

void PoolFixture::SetUp()
{
    Tarn::Pooling::RegisterPoolingTypes();
    auto& registry = Engine::TypeRegistry::Instance();
    registry.Register<Counter>();
    registry.Register<ManualRecycle>();
    // The random suffix keeps test runs on one machine from writing into each other's directory.
    root = std::filesystem::temp_directory_path() / ("corvale-pools-" + std::to_string(std::random_device{}()));
    Write(root / "project.json", R"({ "name": "Pools" })");
    Write(root / "Assets/Plain.template", TemplateText("b2000000000000000000000000000001", "Plain",
                                                       R"({ "type": "Testing.Pooling.Counter", "id": 3 })"));
    Write(root / "Assets/Timed.template",
          TemplateText(
              "b2000000000000000000000000000002", "Timed",
              R"({ "type": "Tarn.Pooling.AutoRecycle", "id": 3, "fields": { "_useMaxTime": true, "_maxTime": 2 } })"));
    Write(root / "Assets/Manual.template", TemplateText("b2000000000000000000000000000003", "Manual",
                                                        R"({ "type": "Testing.Pooling.ManualRecycle", "id": 3 })"));
    Write(root / "Assets/Extra.scene",
          R"({ "guid": "b2000000000000000000000000000004", "objects": [ { "name": "Extra" } ] })");
    project = Engine::Project::Open(root);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // project.
    ASSERT_NE(project, nullptr);
}

void PoolFixture::TearDown()
{
    std::error_code ignored;
    // The error_code overload does not throw, so a directory that cannot be removed does not fail
    // the test.
    std::filesystem::remove_all(root, ignored);
}

Engine::ObjectTemplate& PoolFixture::Template(const char* name)
{
    // The cast gives null for a missing asset and for one of another kind. The function returns a
    // reference, so both cases throw.
    auto* stored = dynamic_cast<Engine::ObjectTemplate*>(
        project->Assets().LoadAtPath(std::string("Assets/") + name + ".template"));
    if (stored == nullptr)
        throw std::runtime_error(std::string("no template ") + name);
    return *stored;
}

// Matches any part of a warning line, so tests can quote just the stable words.
bool PoolFixture::Warned(const std::string& text) const
{
    for (const std::string& line : log.Warnings())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace PoolTests
