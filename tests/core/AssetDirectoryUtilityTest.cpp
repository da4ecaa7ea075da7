/*
 * Checks the string rules for asset paths: turning an asset path into a resource path, joining
 * parts with slashes, and recognising meta and SVN files by their path. The calls work on text
 * alone, so no files need to exist.
 */
#include "core/AssetDirectoryUtility.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tarn::Core::AssetDirectoryUtility;

TEST(AssetDirectoryUtilityTest, ResourceRelativePaths)
{
    struct Case
    {
        const char* assetPath;
        const char* resourcePath;
    };
    // The text "Assets/Resources/" is removed wherever it occurs, then the last extension of the
    // file name is cut. "Archive.tar.gz" loses just ".gz", and the dot in the folder "Config.v2"
    // is left alone. The last row shows that removal is a single pass: taking the text out of
    // "Assets/ResAssets/Resources/ources/Joined" joins the ends into "Assets/Resources/Joined",
    // which is not searched again.
    for (const Case& c : {Case{"Assets/Resources/Audio/Bank.asset", "Audio/Bank"},
                          Case{"Assets/Resources/Platform/PlatformConfig.asset", "Platform/PlatformConfig"},
                          Case{"Assets/Resources/Archive.tar.gz", "Archive.tar"},
                          Case{"Assets/Resources/Config.v2/Settings", "Config.v2/Settings"},
                          Case{"Assets/Resources/NoExtension", "NoExtension"},
                          Case{"Assets/Art/Resources/Tex.png", "Assets/Art/Resources/Tex"},
                          Case{"Assets/Resources/Assets/Resources/Deep.asset", "Deep"},
                          Case{"Assets/ResAssets/Resources/ources/Joined.asset", "Assets/Resources/Joined"}})
    {
        SCOPED_TRACE(c.assetPath);
        EXPECT_EQ(c.resourcePath, AssetDirectoryUtility::GetResourceRelativePath(c.assetPath));
    }
}

TEST(AssetDirectoryUtilityTest, CombineAndClassify)
{
    EXPECT_EQ("Assets/Resources/Audio",
              AssetDirectoryUtility::CombineAssetPaths(std::vector<std::string>{"Assets", "Resources", "Audio"}));
    EXPECT_EQ("Single", AssetDirectoryUtility::CombineAssetPaths(std::vector<std::string>{"Single"}));
    try
    {
        AssetDirectoryUtility::CombineAssetPaths({});
        FAIL() << "an empty list must throw";
    }
    catch (const Engine::ArgumentException& error)
    {
        EXPECT_EQ("At least one component must be provided!", error.Message());
    }

    EXPECT_TRUE(AssetDirectoryUtility::IsMetaFile("Assets/Bank.asset.meta"));
    // ".meta" counts at the end of the path, not in the middle.
    EXPECT_FALSE(AssetDirectoryUtility::IsMetaFile("Assets/Bank.meta.asset"));
    EXPECT_TRUE(AssetDirectoryUtility::IsSVNFile("Assets/.svn/entries"));
    EXPECT_FALSE(AssetDirectoryUtility::IsSVNFile("Assets/svn/entries"));
}
