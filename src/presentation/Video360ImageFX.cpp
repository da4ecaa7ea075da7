#include "presentation/Video360ImageFX.h"

#include "core/Assert.h"
#include "platform/Reflect.h"
#include "platform/SceneObject.h"

namespace Tarn::Corvale::GFX
{

TARN_DEFINE_TYPE(Video360ImageFX)
{
    type.Implements<Engine::IImagePass>();
}

void Video360ImageFX::OnCreate()
{
    ScreenFadeEffect::OnCreate();
    // The capture component comes with the platform package, so it is found by its registered name.
    const Engine::TypeInfo* capture = Engine::TypeRegistry::Instance().Find(CaptureTypeName);
    if (capture == nullptr || GetSceneObject().GetComponent(*capture) == nullptr)
        Tarn::GFX::Assert::DoLog(this, Tarn::GFX::Assert::Pragma::Exception,
                                 "Component '{0}' requires a '{1}' Component to be attached.", Name(), CaptureTypeName);
}

void Video360ImageFX::OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination)
{
    RenderFade(source, destination);
}

} // namespace Tarn::Corvale::GFX
