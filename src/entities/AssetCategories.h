#pragma once
// AssetCategories: the categories under which the application's asset index files assets, and the
// rule that gives an authored file its category.

#include "platform/assets/AssetDatabase.h"
#include "platform/core/Enum.h"

#include <cstdint>
#include <optional>

namespace Tarn::Corvale::Data
{

enum class AssetCategories : std::int32_t
{
    Bundle = 0,
    Scene = 1,
    Entity = 2,
    Tag = 3,
    Vignette = 4,
    Sequence = 5,
    AudioSourceTemplate = 6,
    AudioBank = 7,
    AudioVariation = 8,
    SceneRenderSettings = 9,
    AudioClip = 10,
    AudioMixerParameter = 11,
    Icon = 12,
};
TARN_ENUM(AssetCategories, "Tarn.Corvale.Data.AssetCategories", Bundle, Scene, Entity, Tag, Vignette, Sequence,
          AudioSourceTemplate, AudioBank, AudioVariation, SceneRenderSettings, AudioClip, AudioMixerParameter, Icon)

/// The category of an authored file from its parsed document: every scene is a Scene; a data asset
/// is filed by its main object's "type", or by the nearest registered base type that has a category
/// (a sequence graph is a Sequence, not a Vignette); an object template whose root carries an audio
/// source is an AudioSourceTemplate. Nothing for any other file (it is not indexed).
std::optional<AssetCategories> AssetCategoryOf(Engine::AssetKind kind, const Engine::Json& document);

} // namespace Tarn::Corvale::Data
