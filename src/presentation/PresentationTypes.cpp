/*
 * Adds the screen-fade and audio types to the one shared type registry, after the app library's
 * types are in place. A new type of this library needs its own line in the function to be
 * registered with the rest.
 */
#include "presentation/PresentationTypes.h"

#include "presentation/AudioBank.h"
#include "presentation/AudioMixerParameter.h"
#include "presentation/AudioSourceRecycle.h"
#include "presentation/AudioVariation.h"
#include "presentation/CardboardImageFX.h"
#include "presentation/GenericImageFX.h"
#include "presentation/OVRImageFX.h"
#include "presentation/ScreenFadeController.h"
#include "presentation/ScreenFadeEffect.h"
#include "presentation/Video360ImageFX.h"

#include "app/AppTypes.h"
#include "platform/core/TypeInfo.h"

namespace Tarn::Corvale
{

void RegisterPresentationTypes()
{
    // Goes first so that the lower layers are registered before the types built on them.
    RegisterAppTypes();
    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    // The base is registered ahead of the four effects that derive from it.
    registry.Register<GFX::ScreenFadeEffect>();
    registry.Register<GFX::GenericImageFX>();
    registry.Register<GFX::OVRImageFX>();
    registry.Register<GFX::Video360ImageFX>();
    registry.Register<GFX::CardboardImageFX>();
    registry.Register<GFX::ScreenFadeController>();
    registry.Register<Audio::AudioVariation>();
    registry.Register<Audio::AudioBank>();
    registry.Register<Audio::AudioMixerParameter>();
    registry.Register<Audio::AudioSourceRecycle>();
}

} // namespace Tarn::Corvale
