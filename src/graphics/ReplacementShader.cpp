/*
 * Makes a camera draw with a substitute shader, either for one render or for as long as a
 * component is enabled. The definition holds the shader and tag and passes them to whichever
 * camera it is given. The component finds its camera once in OnCreate, and its enable and disable
 * steps then work on that stored reference.
 */
#include "graphics/ReplacementShader.h"

#include "core/Assert.h"
#include "platform/world/Reflect.h"
#include "platform/world/SceneObject.h"

namespace Tarn::GFX
{

TARN_DEFINE_TYPE(ReplacementShaderDefinition)
{
    type.Field("shader", &ReplacementShaderDefinition::shader)
        .Field("replacementTag", &ReplacementShaderDefinition::replacementTag);
}

TARN_DEFINE_TYPE(ReplacementShader)
{
    type.Field("replacementDef", &ReplacementShader::replacementDef);
}

std::unique_ptr<ReplacementShaderDefinition> ReplacementShaderDefinition::Create(Engine::Shader* shader,
                                                                                 std::string replacementTag)
{
    // The caller owns the returned definition and must keep it alive while it is in use.
    auto definition = std::make_unique<ReplacementShaderDefinition>();
    definition->shader = shader;
    definition->replacementTag = std::move(replacementTag);
    return definition;
}

void ReplacementShaderDefinition::Apply(Engine::Camera& camera) const
{
    camera.SetReplacementShader(shader.GetIfPresent(), replacementTag);
}

void ReplacementShaderDefinition::Render(Engine::Camera& camera) const
{
    camera.RenderWithShader(shader.GetIfPresent(), replacementTag);
}

void ReplacementShader::OnCreate()
{
    cam = GetComponent<Engine::Camera>();
    if (Assert::AttachedCamera(*this, Assert::Pragma::Error))
        SetEnabled(false);
}

void ReplacementShader::OnEnable()
{
    // Either reference may be empty, and then the camera is left as it is. The definition is read
    // at this moment, so one set while the component is enabled is applied at the next enable.
    Engine::Camera* camera = cam.GetIfPresent();
    const ReplacementShaderDefinition* definition = replacementDef.GetIfPresent();
    if (camera != nullptr && definition != nullptr)
        definition->Apply(*camera);
}

void ReplacementShader::OnDisable()
{
    // The reset does not depend on the definition, so it still happens if that was cleared after
    // being applied.
    if (Engine::Camera* camera = cam.GetIfPresent())
        camera->ResetReplacementShader();
}

} // namespace Tarn::GFX
