/*
 * Passes a camera's image through one blit, using a material built from the component's shader.
 * Enabling makes that material, each rendered image then goes through it, and disabling destroys
 * it.
 */
#include "graphics/ImageFXBase.h"

#include "core/Assert.h"
#include "platform/render/Graphics.h"
#include "platform/world/Reflect.h"

namespace Tarn::GFX
{

TARN_DEFINE_TYPE(ImageFXBase)
{
    type.Field("shader", &ImageFXBase::shader).Field("pass", &ImageFXBase::pass).Implements<Engine::IImagePass>();
}

ImageFXBase::ImageFXBase() = default;
ImageFXBase::~ImageFXBase() = default;

void ImageFXBase::OnCreate()
{
    Assert::SupportsRenderTextures(*this, Assert::Pragma::Exception);
    Assert::AttachedCamera(*this, Assert::Pragma::Error);
    Assert::NotNull(*this, shader, "shader", Assert::Pragma::Error);
}

void ImageFXBase::OnEnable()
{
    // A shader given to SetShader while a material exists is used only after a disable and the
    // next enable, because the material is built nowhere else.
    if (!material && shader)
        material = std::make_unique<Engine::Material>(*shader);
}

void ImageFXBase::OnDisable()
{
    material.reset();
}

void ImageFXBase::OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination)
{
    Engine::Graphics::Blit(source, destination, material.get(), pass);
}

} // namespace Tarn::GFX
