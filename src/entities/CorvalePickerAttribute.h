#pragma once
// CorvalePickerAttribute: marks a string field that holds an asset GUID of one category of the
// application's asset index, so that the authoring tool offers a picker. No effect at run time.

#include "assets/IndexAttributes.h"
#include "entities/AssetCategories.h"

#include <string_view>

namespace Tarn::Corvale::Data
{

class CorvalePickerAttribute : public AssetManagement::IndexPickerAttribute
{
public:
    /// The asset GUID of the application's index definition.
    static constexpr std::string_view INDEX_DEFINITION_GUID = "f0e73c599a258f64b8e4add73a932bdd";

    explicit CorvalePickerAttribute(AssetCategories category);
    CorvalePickerAttribute(AssetCategories category, const Engine::TypeInfo& typeOverride);
};

} // namespace Tarn::Corvale::Data
