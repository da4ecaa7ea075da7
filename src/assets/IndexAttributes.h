#pragma once
// Field markers for the authoring tool's inspector. They change nothing at run time.
//   IndexPickerAttribute    a string field holding an asset GUID, edited with a picker that lists the
//                           entries of one category of the index whose asset GUID is IndexGuid;
//   IndexCategoryAttribute  an int32 field or array that holds index categories;
//   LabelAttribute          a display label for a field.

#include "platform/core/TypeInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tarn::AssetManagement
{

/// A label as the inspector shows it.
struct FieldLabel
{
    std::string Text;
};

class IndexPickerAttribute : public Engine::Attribute
{
public:
    std::string IndexGuid;
    std::int32_t Category = 0;
    /// The type the picker offers instead of the field's; null for none.
    const Engine::TypeInfo* TypeOverride = nullptr;
    /// Absent when the given text was empty.
    std::optional<FieldLabel> PickerLabelOverride;
    bool AcceptParentAssets = false;

protected:
    /// For the application's own pickers, which fix the index.
    IndexPickerAttribute(std::string indexGuid, std::int32_t category, const Engine::TypeInfo* typeOverride,
                         std::string_view pickerLabelOverride, bool acceptParentAssets);
};

class IndexCategoryAttribute : public Engine::Attribute
{
};

class LabelAttribute : public Engine::Attribute
{
public:
    /// HasLabelDefined is false for an empty text.
    explicit LabelAttribute(std::string_view text);
    explicit LabelAttribute(FieldLabel label);

    FieldLabel Label;
    bool HasLabelDefined = false;
};

} // namespace Tarn::AssetManagement
