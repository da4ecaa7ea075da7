/*
 * Loads data bundles from a test project and checks their typed lookups: lists through Get, single
 * assets through GetWithToken and token tables through GetDictionary. The asset types are
 * registered and the project opened before a bundle is loaded, because the load resolves its path
 * in the open project. Tests that check the warnings of lookups first clear what loading has
 * logged. The last test needs no project and runs the load callbacks on a bundle made in code.
 */
#include "support/LogCapture.h"

#include "assets/AssetTypes.h"
#include "assets/DataBundle.h"
#include "core/NotifySettings.h"
#include "platform/assets/Project.h"
#include "platform/assets/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

using Tarn::AssetManagement::DataBundle;
using Tarn::Core::NotifySettings;
using Strings = std::vector<std::string>;

namespace
{

class DataBundleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tarn::AssetManagement::RegisterAssetTypes();
        project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "index-basic");
        ASSERT_NE(project, nullptr);
    }

    DataBundle& Bundle(const char* resourcePath)
    {
        auto* bundle = Engine::Resources::Load<DataBundle>(resourcePath);
        EXPECT_NE(bundle, nullptr);
        return *bundle;
    }

    template <class Handles> static Strings Names(const Handles& handles)
    {
        Strings names;
        for (const auto& handle : handles)
            names.push_back(handle ? handle->Name() : "<none>");
        return names;
    }

    // Declared before the project, so it already captures while the project opens and is destroyed
    // after it.
    Testing::LogCapture log;
    std::unique_ptr<Engine::Project> project;
};

TEST_F(DataBundleTest, GetFiltersByTypeInListOrderAndReturnsTheSameListLater)
{
    DataBundle& bundle = Bundle("Bundles/Settings");
    EXPECT_EQ(bundle.Categories(), (std::vector<std::int32_t>{0, 3}));

    const auto& settings = bundle.Get<NotifySettings>();
    // An asset listed twice is returned twice; the list is not reduced to distinct assets.
    EXPECT_EQ(Names(settings), (Strings{"Quiet", "Loud", "Quiet"}));
    // Comparing addresses shows that the second call returns the stored list, not an equal copy.
    EXPECT_EQ(&bundle.Get<NotifySettings>(), &settings);
    EXPECT_EQ(Names(bundle.Get<DataBundle>()), (Strings{"OldSettings"}));
    // Asking for the base class matches all the assets found above: three settings and one bundle
    // make 4.
    EXPECT_EQ(bundle.Get<Engine::Object>().size(), 4u);
}

TEST_F(DataBundleTest, TokensFindTheirAssetOnlyWhenItIsOfTheRequestedType)
{
    DataBundle& bundle = Bundle("Bundles/Settings");
    log.Clear();
    EXPECT_EQ(bundle.GetWithToken<NotifySettings>("loud")->Name(), "Loud");
    EXPECT_EQ(bundle.GetWithToken<DataBundle>("old")->Name(), "OldSettings");
    // The token exists but names a DataBundle, so the requested type does not match and the handle
    // stays unset.
    EXPECT_FALSE(bundle.GetWithToken<NotifySettings>("old").IsSet());
    EXPECT_FALSE(bundle.GetWithToken<NotifySettings>("nothing").IsSet());
    EXPECT_FALSE(bundle.GetWithToken<NotifySettings>("missing").IsSet());

    const auto& dictionary = bundle.GetDictionary<NotifySettings>();
    EXPECT_EQ(&bundle.GetDictionary<NotifySettings>(), &dictionary);
    Strings tokens;
    for (const auto& [token, asset] : dictionary)
        tokens.push_back(token + "=" + asset->Name());
    // The table keeps the order of the bundle's list and is not sorted, and two tokens may name
    // the same asset.
    EXPECT_EQ(tokens, (Strings{"quiet=Quiet", "loud=Loud", "again=Quiet"}));
    EXPECT_FALSE(dictionary.Contains("old"));
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(DataBundleTest, RepeatedTokensAndUnequalListsAreWarnedAndNeverReadPastAList)
{
    DataBundle& bundle = Bundle("BundlesOld/Settings");
    // This warning comes from the load, before any lookup. Tokens and entries pair up by position,
    // so with 2 entries and 3 tokens the third token has no asset.
    EXPECT_EQ(log.Warnings(), (Strings{"[Tarn.AssetManagement.DataBundle]: OldSettings: _objects has 2 entries and "
                                       "_tokens 3; the entries without a partner have no token"}));
    log.Clear();

    // The later asset under a repeated token, the same for both lookups.
    EXPECT_EQ(bundle.GetWithToken<NotifySettings>("same")->Name(), "Quiet");
    EXPECT_FALSE(bundle.GetWithToken<NotifySettings>("extra").IsSet());
    const auto& dictionary = bundle.GetDictionary<NotifySettings>();
    ASSERT_EQ(dictionary.Size(), 1u);
    EXPECT_EQ(dictionary.Find("same")->Name(), "Quiet");
    // One warning in total, although both GetWithToken and GetDictionary met the repeated token.
    EXPECT_EQ(log.Warnings(), (Strings{"[Tarn.AssetManagement.DataBundle]: OldSettings: the token 'same' names more "
                                       "than one asset of the requested type; the later one is used"}));
    EXPECT_EQ(log.Lines()[0].Context, &bundle);
}

TEST_F(DataBundleTest, CachesKeepAssetsThatWereUnloadedSinceAsAbsentHandles)
{
    DataBundle& bundle = Bundle("Bundles/Settings");
    const auto& settings = bundle.Get<NotifySettings>();
    project->Assets().Unload("Assets/Resources/Config/Loud.asset");
    // The list keeps its length after the unload; only the handle at position 1 turns empty, so
    // the other positions still hold.
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_TRUE(settings[0]);
    EXPECT_FALSE(settings[1]);
    // The token lookup does not load the asset again either.
    EXPECT_FALSE(bundle.GetWithToken<NotifySettings>("loud"));
}

TEST(DataBundleCallbacks, RunOnceAfterTheLoadAndAreThenCleared)
{
    DataBundle bundle;
    int calls = 0;
    bundle.OnDeserializationFinished.AddListener([&calls] { ++calls; });
    // Adding 100 makes a wrongly kept listener easy to tell: the count would be 101 instead of 1.
    const auto removed = bundle.OnDeserializationFinished.AddListener([&calls] { calls += 100; });
    bundle.OnDeserializationFinished.RemoveListener(removed);
    bundle.OnAfterLoad();
    // The first call has cleared the listeners, so this one must leave the count at 1.
    bundle.OnAfterLoad();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(bundle.OnDeserializationFinished.HasListeners());
}

} // namespace
