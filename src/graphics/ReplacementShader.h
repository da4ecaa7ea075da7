#pragma once
// Replacement shaders: a definition (a shader and the tag that picks its sub-shaders) and a camera
// component that applies one while enabled. The component disables itself when created, so the
// replacement takes effect only when it is enabled later; disabling it resets the camera.

#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Shader.h"
#include "platform/world/Component.h"

#include <memory>
#include <string>

namespace Tarn::GFX
{

class ReplacementShaderDefinition : public Engine::Object
{
    TARN_OBJECT(ReplacementShaderDefinition, Engine::Object, "Tarn.GFX.ReplacementShaderDefinition")

public:
    static std::unique_ptr<ReplacementShaderDefinition> Create(Engine::Shader* shader, std::string replacementTag);

    /// The camera renders with the replacement until reset.
    void Apply(Engine::Camera& camera) const;
    /// The camera renders once with the replacement.
    void Render(Engine::Camera& camera) const;

    Engine::Shader* Shader() const noexcept { return shader.GetIfPresent(); }
    const std::string& ReplacementTag() const noexcept { return replacementTag; }

private:
    Engine::Ref<Engine::Shader> shader;
    std::string replacementTag;
};

class ReplacementShader : public Engine::Component
{
    TARN_OBJECT(ReplacementShader, Engine::Component, "Tarn.GFX.ReplacementShader")

public:
    void SetDefinition(ReplacementShaderDefinition* definition) { replacementDef = definition; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<ReplacementShaderDefinition> replacementDef;
    Engine::Ref<Engine::Camera> cam;
};

} // namespace Tarn::GFX
