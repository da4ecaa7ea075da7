#include "entities/AssetCategories.h"

#include "platform/core/TypeInfo.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace Tarn::Corvale::Data
{

namespace
{
struct TypeCategory
{
    std::string_view TypeName;
    AssetCategories Category;
};

// Full type names of the assets each category holds; subclasses inherit the category.
constexpr TypeCategory DataCategories[] = {
    {"Tarn.AssetManagement.DataBundle", AssetCategories::Bundle},
    {"Tarn.Corvale.Data.Entities.Entity", AssetCategories::Entity},
    {"Tarn.Corvale.Data.Tag", AssetCategories::Tag},
    {"Tarn.Plotweaver.VignetteData.VignetteGraph", AssetCategories::Vignette},
    {"Tarn.Corvale.Sequencer.Data.SequenceGraph", AssetCategories::Sequence},
    {"Tarn.Corvale.Audio.AudioBank", AssetCategories::AudioBank},
    {"Tarn.Corvale.Audio.AudioVariation", AssetCategories::AudioVariation},
    {"Tarn.Corvale.Data.SceneRenderSettings", AssetCategories::SceneRenderSettings},
    {"HostkitEngine.AudioClip", AssetCategories::AudioClip},
    {"Tarn.Corvale.Audio.AudioMixerParameter", AssetCategories::AudioMixerParameter},
    {"HostkitEngine.Texture2D", AssetCategories::Icon},
};

constexpr std::string_view AudioSourceType = "HostkitEngine.AudioSource";

std::optional<AssetCategories> CategoryOfName(std::string_view typeName)
{
    for (const TypeCategory& entry : DataCategories)
        if (entry.TypeName == typeName)
            return entry.Category;
    return std::nullopt;
}

std::string_view TypeNameIn(const Engine::Json& holder)
{
    if (!holder.is_object())
        return {};
    const auto type = holder.find("type");
    return type != holder.end() && type->is_string() ? std::string_view(type->get_ref<const std::string&>())
                                                     : std::string_view();
}

// The type's own name first, then its registered bases: the most derived category wins.
template <class Match> bool TypeOrBaseMatches(std::string_view typeName, Match&& match)
{
    if (match(typeName))
        return true;
    const Engine::TypeInfo* type = Engine::TypeRegistry::Instance().Find(typeName);
    for (; type != nullptr; type = type->Base())
        if (match(std::string_view(type->FullName())))
            return true;
    return false;
}

bool RootHasAudioSource(const Engine::Json& document)
{
    const auto root = document.find("root");
    if (root == document.end() || !root->is_object())
        return false;
    const auto components = root->find("components");
    if (components == root->end() || !components->is_array())
        return false;
    for (const Engine::Json& component : *components)
        if (TypeOrBaseMatches(TypeNameIn(component), [](std::string_view name) { return name == AudioSourceType; }))
            return true;
    return false;
}
} // namespace

std::optional<AssetCategories> AssetCategoryOf(Engine::AssetKind kind, const Engine::Json& document)
{
    if (!document.is_object())
        return std::nullopt;
    switch (kind)
    {
    case Engine::AssetKind::Scene:
        return AssetCategories::Scene;
    case Engine::AssetKind::Template:
        if (RootHasAudioSource(document))
            return AssetCategories::AudioSourceTemplate;
        return std::nullopt;
    case Engine::AssetKind::Data:
        break;
    }
    std::optional<AssetCategories> category;
    TypeOrBaseMatches(TypeNameIn(document),
                      [&category](std::string_view name)
                      {
                          category = CategoryOfName(name);
                          return category.has_value();
                      });
    return category;
}

} // namespace Tarn::Corvale::Data
