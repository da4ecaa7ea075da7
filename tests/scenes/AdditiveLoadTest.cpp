/*
 * Checks how AdditiveLoad turns a scene GUID into a scene name, and the exact error logged when it
 * cannot. The lookup goes through the asset index supplied by the application root, so the first
 * test builds that root with AddRoot() and the second leaves it out.
 */
#include "support/SceneFixture.h"

#include "app/CorvaleApp.h"
#include "app/CorvaleAppData.h"
#include "platform/assets/Project.h"
#include "platform/assets/Resources.h"
#include "scenes/AdditiveLoad.h"
#include "scenes/SceneTypes.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Tarn::Corvale::CorvaleApp;
using Tarn::Corvale::CorvaleAppData;
using Tarn::Corvale::Scenes::AdditiveLoad;
using Strings = std::vector<std::string>;

class AdditiveLoadTest : public Testing::SceneFixture
{
protected:
    void SetUp() override
    {
        // Scene types are registered before the project is opened, and the log is cleared last, so
        // the tests see only the lines their own lookups write.
        Tarn::Corvale::Scenes::RegisterSceneTypes();
        project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "scenes-basic");
        log.Clear();
    }

    void AddRoot()
    {
        Engine::SceneObject& object = Create("App");
        // Kept inactive until SetData has run, so that the application root already has its data
        // when it becomes active.
        object.SetActive(false);
        object.AddComponent<CorvaleApp>().SetData(Engine::Resources::Load<CorvaleAppData>("Config/AppData"));
        object.SetActive(true);
        ASSERT_NE(CorvaleApp::App(), nullptr);
    }

    std::unique_ptr<Engine::Project> project;
};

TEST_F(AdditiveLoadTest, SceneNamesAreTheFileNamesOfTheIndexEntries)
{
    AddRoot();
    struct Case
    {
        std::string guid;
        std::string name;
        std::string error;
    };
    // Plain, dashed upper-case and braced spellings are all accepted. The failing rows separate a
    // well-formed GUID that is not in the index, an empty one, and text that is no GUID.
    const std::vector<Case> cases = {
        {"5c000000000000000000000000000001", "Forest", ""},
        {"5C000000-0000-0000-0000-000000000003", "Cave", ""},
        {"{5c000000-0000-0000-0000-000000000002}", "River", ""},
        {"5c0000000000000000000000000000ff", "", "<guid:5c0000000000000000000000000000ff not found in index>"},
        {"", "", "<null or empty guid>"},
        {"Forest", "", "<invalid guid format>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.guid);
        log.Clear();
        EXPECT_EQ(AdditiveLoad::SceneNameFromGuid(c.guid), c.name);
        if (c.error.empty())
            EXPECT_TRUE(log.Lines().empty());
        else
        {
            EXPECT_EQ(log.Errors(),
                      (Strings{"[Tarn.Corvale.Scenes.AdditiveLoad]: Cannot find Scene with path " + c.error}));
            EXPECT_EQ(log.Lines().at(0).Context, nullptr);
        }
    }
}

TEST_F(AdditiveLoadTest, WithoutAnAssetIndexNoSceneIsNamed)
{
    // The same GUID gives "Forest" in the test above; only the application root is absent here.
    EXPECT_EQ(AdditiveLoad::SceneNameFromGuid("5c000000000000000000000000000001"), "");
    EXPECT_EQ(log.Errors(),
              (Strings{"[Tarn.Corvale.Scenes.AdditiveLoad]: Cannot find Scene with path <no asset index>"}));
}

} // namespace
