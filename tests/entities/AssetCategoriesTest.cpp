/*
 * Checks how an asset file's kind and parsed JSON become a category, and how that choice drives
 * the index. The table test calls AssetCategoryOf directly, while the index test wraps the same
 * function in a callback for IndexBuilder::Collect and runs it over a project on disk. A last test
 * looks at the attribute that keeps a category as a number. Both tests that classify files
 * register the entity types first, because data assets name their type by a string.
 */
#include "support/LogCapture.h"

#include "assets/IndexBuilder.h"
#include "entities/AssetCategories.h"
#include "entities/CorvalePickerAttribute.h"
#include "entities/EntityTypes.h"
#include "entities/Tag.h"
#include "platform/world/Reflect.h"

#include <gtest/gtest.h>

#include <filesystem>

using Engine::AssetKind;
using Tarn::Corvale::Data::AssetCategories;
using Tarn::Corvale::Data::AssetCategoryOf;

namespace
{

// A tag kind of the tests' own: it is filed under its base type's category.
class WarmTag : public Tarn::Corvale::Data::Tag
{
    // The string is the name a stored document gives as its type; the table test reaches this
    // class through it.
    TARN_OBJECT(WarmTag, Tarn::Corvale::Data::Tag, "Testing.Entities.WarmTag")
};

} // namespace

TARN_DEFINE_TYPE(WarmTag) {}

namespace
{

TEST(AssetCategoriesTest, FilesAreFiledByKindAndMostDerivedKnownType)
{
    Tarn::Corvale::Data::RegisterEntityTypes();
    // RegisterEntityTypes cannot know a type defined in this test, so it is registered separately.
    Engine::TypeRegistry::Instance().Register<WarmTag>();

    struct Case
    {
        AssetKind Kind;
        const char* Document;
        std::optional<AssetCategories> Category;
    };
    // Data files are judged by their type name and templates by the components on their root. A
    // known type without a category, a type that is not a string, and JSON of the wrong shape all
    // give nullopt instead of an exception.
    const Case cases[] = {
        {AssetKind::Scene, R"({"guid": "x", "objects": []})", AssetCategories::Scene},
        {AssetKind::Data, R"({"type": "Tarn.Corvale.Data.Tag"})", AssetCategories::Tag},
        {AssetKind::Data, R"({"type": "Testing.Entities.WarmTag"})", AssetCategories::Tag},
        {AssetKind::Data, R"({"type": "Tarn.AssetManagement.DataBundle"})", AssetCategories::Bundle},
        {AssetKind::Data, R"({"type": "Tarn.Plotweaver.VignetteData.VignetteGraph"})", AssetCategories::Vignette},
        {AssetKind::Data, R"({"type": "Tarn.Corvale.Sequencer.Data.SequenceGraph"})", AssetCategories::Sequence},
        {AssetKind::Data, R"({"type": "Tarn.Corvale.Data.SceneRenderSettings"})", AssetCategories::SceneRenderSettings},
        {AssetKind::Data, R"({"type": "Tarn.Core.NotifySettings"})", std::nullopt},
        {AssetKind::Data, R"({"type": 7})", std::nullopt},
        {AssetKind::Data, R"([1, 2])", std::nullopt},
        {AssetKind::Template, R"({"root": {"components": [{"type": "HostkitEngine.AudioSource"}]}})",
         AssetCategories::AudioSourceTemplate},
        {AssetKind::Template, R"({"root": {"components": [{"type": "HostkitEngine.Transform"}, 3]}})", std::nullopt},
        {AssetKind::Template, R"({"root": {"components": {}}})", std::nullopt},
        {AssetKind::Template, R"({"root": 1})", std::nullopt},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Document);
        EXPECT_EQ(AssetCategoryOf(test.Kind, Engine::Json::parse(test.Document)), test.Category);
    }
}

TEST(AssetCategoriesTest, TheApplicationsIndexListsEveryCategorisedFile)
{
    Tarn::Corvale::Data::RegisterEntityTypes();
    Testing::LogCapture log;
    auto project = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "index-app");
    ASSERT_NE(project, nullptr);
    using Tarn::AssetManagement::IndexBuilder;
    EXPECT_EQ(IndexBuilder::IndexAssetPath(*project), "Assets/Resources/Data/AppIndex.asset");

    // Collect works with plain integers, so the callback casts the enum and passes nullopt through
    // for a file without a category. The last argument is the index's own path, the same one
    // checked above.
    const auto result = IndexBuilder::Collect(
        *project,
        [](AssetKind kind, const Engine::Json& document) -> std::optional<std::int32_t>
        {
            const auto category = AssetCategoryOf(kind, document);
            return category ? std::optional<std::int32_t>(static_cast<std::int32_t>(*category)) : std::nullopt;
        },
        "Assets/Resources/Data/AppIndex.asset");
    std::vector<std::string> listed;
    for (const auto& entry : result.Entries)
        listed.push_back(entry.AssetPath + " " + Engine::EnumName(entry.GetAssetEnum<AssetCategories>()));
    // The comparison depends on order: entries are expected sorted by path, so Resources/Tags
    // comes before Scenes.
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "Assets/Resources/Pools/Click.template AudioSourceTemplate",
                          "Assets/Resources/Render/Night.asset SceneRenderSettings",
                          "Assets/Resources/Story/Intro.asset Vignette",
                          "Assets/Resources/Tags/Red.asset Tag",
                          "Assets/Scenes/Forest.scene Scene",
                      }));
    EXPECT_EQ(result.Problems, 0);
    // One file in the project gets no category. It is counted here and left out of the list, but
    // is not a problem.
    EXPECT_EQ(result.Uncategorised, 1);
}

TEST(CorvalePickerAttributeTest, FixesTheApplicationsIndex)
{
    const Tarn::Corvale::Data::CorvalePickerAttribute plain(AssetCategories::Entity);
    EXPECT_EQ(plain.IndexGuid, "f0e73c599a258f64b8e4add73a932bdd");
    // The attribute stores the enum's number, so renumbering AssetCategories breaks this check and
    // the one for Tag below.
    EXPECT_EQ(plain.Category, 2);
    EXPECT_EQ(plain.TypeOverride, nullptr);
    EXPECT_FALSE(plain.PickerLabelOverride.has_value());
    EXPECT_FALSE(plain.AcceptParentAssets);
    const Tarn::Corvale::Data::CorvalePickerAttribute typed(AssetCategories::Tag, WarmTag::StaticType());
    // Types are compared by address: the attribute must point at the very object StaticType
    // returns.
    EXPECT_EQ(typed.TypeOverride, &WarmTag::StaticType());
    EXPECT_EQ(typed.Category, 3);
}

} // namespace
