#pragma once
// IndexEntry: one asset listed by an Index, stored as it is written in the index asset.

#include "platform/serialization/RecordBuilderFwd.h"

#include <cstdint>
#include <string>
#include <type_traits>

namespace Tarn::AssetManagement
{

struct IndexEntry
{
    /// Project path of the asset, for example "Assets/Resources/Story/Intro.asset".
    std::string AssetPath;
    /// The asset's GUID as text, in any GUID spelling.
    std::string Guid;
    /// The asset's category; the application's categories are Tarn::Corvale::Data::AssetCategories.
    std::int32_t AssetCategory = 0;

    /// The path the resource loader finds the asset under: without extension and without
    /// "Assets/Resources/" ("Story/Intro").
    std::string ResourcePath() const;

    /// AssetCategory read as the enumeration E.
    template <class E>
    requires std::is_enum_v<E> E GetAssetEnum()
    const { return static_cast<E>(AssetCategory); }

    static void DescribeRecord(Engine::RecordBuilder<IndexEntry>& record);

    friend bool operator==(const IndexEntry&, const IndexEntry&) = default;
};

} // namespace Tarn::AssetManagement
