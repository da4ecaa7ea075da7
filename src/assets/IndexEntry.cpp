/*
 * Derives an entry's resource path from AssetPath and describes its stored fields.
 */
#include "assets/IndexEntry.h"

#include "core/AssetDirectoryUtility.h"
#include "platform/serialization/FieldCodecs.h"

namespace Tarn::AssetManagement
{

std::string IndexEntry::ResourcePath() const
{
    return Core::AssetDirectoryUtility::GetResourceRelativePath(AssetPath);
}

void IndexEntry::DescribeRecord(Engine::RecordBuilder<IndexEntry>& record)
{
    // These names must match the keys EntryJson writes, or SameEntries could not read entries
    // back.
    record.Field("AssetPath", &IndexEntry::AssetPath)
        .Field("Guid", &IndexEntry::Guid)
        .Field("AssetCategory", &IndexEntry::AssetCategory);
}

} // namespace Tarn::AssetManagement
