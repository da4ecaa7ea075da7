/*
 * Both constructors forward to the index picker base with the application's index GUID and the
 * category as an integer, so AudioClip is passed as 10.
 */
#include "entities/CorvalePickerAttribute.h"

namespace Tarn::Corvale::Data
{

CorvalePickerAttribute::CorvalePickerAttribute(AssetCategories category)
    : IndexPickerAttribute(std::string(INDEX_DEFINITION_GUID), static_cast<std::int32_t>(category), nullptr, {}, false)
{
}

CorvalePickerAttribute::CorvalePickerAttribute(AssetCategories category, const Engine::TypeInfo& typeOverride)
    : IndexPickerAttribute(std::string(INDEX_DEFINITION_GUID), static_cast<std::int32_t>(category), &typeOverride, {},
                           false)
{
}

} // namespace Tarn::Corvale::Data
