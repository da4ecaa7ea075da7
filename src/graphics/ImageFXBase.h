#pragma once
// ImageFXBase: an image effect on a camera. After its camera rendered an image, the effect renders it
// into the destination through its material's pass. Created, it asserts that the platform has
// render targets (throws AssertException otherwise), that a camera is attached and that `shader` is
// set (either failure disables it with an error). It owns its material from enable to disable.

#include "platform/render/ImagePass.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/world/Component.h"

#include <memory>

namespace Tarn::GFX
{

class ImageFXBase : public Engine::Component, public Engine::IImagePass
{
    TARN_OBJECT(ImageFXBase, Engine::Component, "Tarn.GFX.ImageFXBase")

public:
    ImageFXBase();
    ~ImageFXBase() override;

    void OnRenderImage(Engine::RenderTexture* source, Engine::RenderTexture* destination) override;

    Engine::Material* GetMaterial() const noexcept { return material.get(); }
    void SetShader(Engine::Shader* effectShader) { shader = effectShader; }
    void SetPass(int materialPass) noexcept { pass = materialPass; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Shader> shader;
    int pass = 0;
    std::unique_ptr<Engine::Material> material;
};

} // namespace Tarn::GFX
