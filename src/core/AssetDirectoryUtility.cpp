#include "core/AssetDirectoryUtility.h"

#include "platform/core/Exceptions.h"

namespace Tarn::Core
{

std::string AssetDirectoryUtility::GetResourceRelativePath(std::string_view assetPath)
{
    // Only a '.' inside the file name starts an extension: "Config.v2/Settings" has none, and a path
    // without any '.' must not lose its last character.
    const auto dot = assetPath.rfind('.');
    const auto slash = assetPath.rfind(DIRECTORY_SEPARATOR);
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        assetPath = assetPath.substr(0, dot);

    // One left-to-right pass: text that only forms the directory name once an occurrence is cut out
    // stays.
    std::string result;
    std::size_t from = 0;
    for (auto found = assetPath.find(GENERAL_RESOURCE_DIRECTORY); found != std::string_view::npos;
         found = assetPath.find(GENERAL_RESOURCE_DIRECTORY, from))
    {
        result += assetPath.substr(from, found - from);
        from = found + GENERAL_RESOURCE_DIRECTORY.size();
    }
    result += assetPath.substr(from);
    return result;
}

std::string AssetDirectoryUtility::CombineAssetPaths(std::span<const std::string> components)
{
    if (components.empty())
        throw Engine::ArgumentException("At least one component must be provided!", "components");
    std::string result = components.front();
    for (const std::string& component : components.subspan(1))
    {
        result += DIRECTORY_SEPARATOR;
        result += component;
    }
    return result;
}

bool AssetDirectoryUtility::IsMetaFile(std::string_view path)
{
    return path.ends_with(META_EXTENSION);
}

bool AssetDirectoryUtility::IsSVNFile(std::string_view path)
{
    return path.find(".svn") != std::string_view::npos;
}

} // namespace Tarn::Core
