/*
 * Enters the types of the app features in the type registry. The sequencer, input and graphics
 * libraries register theirs first, then the features follow one by one on the single registry
 * instance. A new feature type needs its own line here to be registered by this call.
 */
#include "app/features/AppFeatureTypes.h"

#include "app/features/BuildSettings.h"
#include "app/features/Chair.h"
#include "app/features/DebugOverlays.h"
#include "app/features/GiftShop.h"
#include "app/features/HaltParticleSystem.h"
#include "app/features/SceneHelpers.h"
#include "app/features/Splash.h"
#include "graphics/GraphicsTypes.h"
#include "input/InputTypes.h"
#include "platform/core/TypeInfo.h"
#include "sequencer/SequencerTypes.h"

namespace Tarn::Corvale
{

void RegisterAppFeatureTypes()
{
    Sequencer::RegisterSequencerTypes();
    Input::RegisterInputTypes();
    GFX::RegisterGraphicsTypes();

    Engine::TypeRegistry& registry = Engine::TypeRegistry::Instance();
    registry.Register<GiftShop>();
    registry.Register<Chair>();
    // The abstract base has its own entry, ahead of the overlays that name it as their parent
    // type.
    registry.Register<UI::DebugOverlay>();
    registry.Register<UI::WriteTransformUI>();
    registry.Register<UI::WriteTransformDeltaUI>();
    registry.Register<UI::WriteCameraPropertiesUI>();
    registry.Register<UI::FPS>();
    registry.Register<UI::LightmapDebug>();
    registry.Register<TransformBoundsWarning>();
    registry.Register<NeckVisualize>();
    registry.Register<ReparentTo>();
    registry.Register<HaltParticleSystem>();
    // The file and plug-in records inside this definition are described through DescribeRecord and
    // are not entered here.
    registry.Register<Build::BuildSettingsPluginsDefinition>();
    registry.Register<PlayMovieTexture>();
    registry.Register<LogoTransition>();
    registry.Register<BraskLogoAnimation>();
    registry.Register<LoadSplashScreenAtGaze>();
    registry.Register<CreditsTextUI>();
}

} // namespace Tarn::Corvale
