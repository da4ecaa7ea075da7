/*
 * Lists the build-settings members under the names they are registered with. The definition object
 * names its own members, while the records it holds describe themselves through DescribeRecord.
 */
#include "app/features/BuildSettings.h"

#include "platform/world/Reflect.h"

namespace Tarn::Corvale::Build
{

void BuildSettingsFile::DescribeRecord(Engine::RecordBuilder<BuildSettingsFile>& record)
{
    record.Field("asset", &BuildSettingsFile::asset)
        .Field("assetPath", &BuildSettingsFile::assetPath)
        .Field("assetName", &BuildSettingsFile::assetName);
}

// The record has no data members, so it describes none.
void BuildSettingsPlugin::DescribeRecord(Engine::RecordBuilder<BuildSettingsPlugin>&) {}

TARN_DEFINE_TYPE(BuildSettingsPluginsDefinition)
{
    type.Field("plugins", &BuildSettingsPluginsDefinition::plugins)
        .Field("fileAltFolder", &BuildSettingsPluginsDefinition::fileAltFolder)
        .Field("objectsToMove", &BuildSettingsPluginsDefinition::objectsToMove)
        .Field("buildManifest", &BuildSettingsPluginsDefinition::buildManifest);
}

} // namespace Tarn::Corvale::Build
