/*
 * Builds the inspector markers from their constructor arguments, turning an empty text into an
 * absent or undefined label.
 */
#include "assets/IndexAttributes.h"

namespace Tarn::AssetManagement
{

IndexPickerAttribute::IndexPickerAttribute(std::string indexGuid, std::int32_t category,
                                           const Engine::TypeInfo* typeOverride, std::string_view pickerLabelOverride,
                                           bool acceptParentAssets)
    : IndexGuid(std::move(indexGuid)), Category(category), TypeOverride(typeOverride),
      AcceptParentAssets(acceptParentAssets)
{
    if (!pickerLabelOverride.empty())
        PickerLabelOverride = FieldLabel{std::string(pickerLabelOverride)};
}

// An empty text gives HasLabelDefined false here, while the FieldLabel overload sets it true even
// when its Text is empty.
LabelAttribute::LabelAttribute(std::string_view text) : Label{std::string(text)}, HasLabelDefined(!text.empty()) {}

LabelAttribute::LabelAttribute(FieldLabel label) : Label(std::move(label)), HasLabelDefined(true) {}

} // namespace Tarn::AssetManagement
