#pragma once
// Build-settings records: data for the authoring tool's build step (which plug-ins to include, files
// to move aside, the build manifest). Nothing at run time reads them. Namespace Tarn::Corvale::Build.

#include "platform/core/Object.h"
#include "platform/serialization/Serialization.h"

#include <string>
#include <vector>

namespace Tarn::Corvale::Build
{

struct BuildSettingsFile
{
    Engine::Ref<Engine::Object> asset;
    std::string assetPath;
    std::string assetName;

    static void DescribeRecord(Engine::RecordBuilder<BuildSettingsFile>& record);
};

struct BuildSettingsPlugin
{
    static void DescribeRecord(Engine::RecordBuilder<BuildSettingsPlugin>& record);
};

/// Asset menu "Build/Plugins Definition", default file name "New BuildSettingsPluginsDefinition.asset".
class BuildSettingsPluginsDefinition : public Engine::Object
{
    TARN_OBJECT(BuildSettingsPluginsDefinition, Engine::Object, "Tarn.Corvale.Build.BuildSettingsPluginsDefinition")

public:
    std::vector<BuildSettingsPlugin> plugins;
    std::string fileAltFolder;
    std::vector<BuildSettingsFile> objectsToMove;
    BuildSettingsFile buildManifest;
};

} // namespace Tarn::Corvale::Build
