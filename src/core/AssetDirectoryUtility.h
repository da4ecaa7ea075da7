#pragma once
// AssetDirectoryUtility: project asset paths ("Assets/Resources/Audio/Bank.asset") and the resource
// paths run-time loading uses for them ("Audio/Bank").

#include <span>
#include <string>
#include <string_view>

namespace Tarn::Core
{

class AssetDirectoryUtility
{
public:
    AssetDirectoryUtility() = delete;

    static constexpr std::string_view META_EXTENSION = ".meta";
    static constexpr std::string_view GENERAL_RESOURCE_DIRECTORY = "Assets/Resources/";
    static constexpr char DIRECTORY_SEPARATOR = '/';
    static constexpr std::string_view GENERIC_ASSET_EXTENSION = "asset";

    /// The path without its extension (from the last '.' of the file name) and with every
    /// "Assets/Resources/" removed. A file name without '.' keeps the path as it is.
    static std::string GetResourceRelativePath(std::string_view assetPath);

    /// The components joined with '/'; an empty list throws ArgumentException "At least one component
    /// must be provided!".
    static std::string CombineAssetPaths(std::span<const std::string> components);

    /// The path ends with ".meta".
    static bool IsMetaFile(std::string_view path);
    /// The path contains ".svn".
    static bool IsSVNFile(std::string_view path);
};

} // namespace Tarn::Core
