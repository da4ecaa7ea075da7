#include "core/Assert.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/world/SceneObject.h"

namespace Tarn::GFX
{

using Engine::SystemInfo;

const Core::Notify& Assert::Log()
{
    return Core::LoggerOf<AssertHandle>();
}

bool Assert::AttachedCamera(Engine::Component& behaviour, Pragma pragma)
{
    if (behaviour.GetComponent<Engine::Camera>() != nullptr)
        return true;
    Fail(behaviour, pragma, "Component '{0}' requires a Camera Component to be attached.", behaviour.Name());
    return false;
}

bool Assert::HasMaterialProperty(Engine::Component& behaviour, const Engine::Material* material,
                                 std::string_view propertyName, Pragma pragma)
{
    // Looked up before the material is tested, because the failure message prints the ID even when
    // there is no material.
    const int id = Engine::Shader::PropertyToID(propertyName);
    // Kept in a variable because it guards both the HasProperty call and the Name() call in the
    // message.
    const bool present = Engine::IsPresent(material);
    if (present && material->HasProperty(id))
        return true;
    Fail(behaviour, pragma, "Material '{0}' requires the specified property '{1}' [ID {2}].",
         present ? material->Name() : std::string("<null>"), propertyName, id);
    return false;
}

bool Assert::SupportsShaderModel(Engine::Component& behaviour, int shaderModel, Pragma pragma)
{
    if (SystemInfo::GraphicsShaderLevel() >= shaderModel)
        return true;
    // Levels are ten times the model number, so 45 is reported as 4.5.
    Fail(behaviour, pragma, "Required ShaderModel '{0}' is not supported on this platform.",
         static_cast<float>(shaderModel) * 0.1f);
    return false;
}

bool Assert::SupportsRenderTextures(Engine::Component& behaviour, Pragma pragma)
{
    if (SystemInfo::SupportsRenderTextures())
        return true;
    Fail(behaviour, pragma, "Platform does not support RenderTextures.");
    return false;
}

bool Assert::SupportsCubeRenderTextures(Engine::Component& behaviour, Pragma pragma)
{
    if (SystemInfo::SupportsCubemapRenderTextures())
        return true;
    Fail(behaviour, pragma, "Platform does not support Cubemap RenderTextures.");
    return false;
}

bool Assert::SupportsComputeShaders(Engine::Component& behaviour, Pragma pragma)
{
    if (SystemInfo::SupportsComputeShaders())
        return true;
    Fail(behaviour, pragma, "Platform does not support Compute Shaders.");
    return false;
}

bool Assert::SupportsRenderTextureFormat(Engine::Component& behaviour, Pragma pragma,
                                         Engine::RenderTextureFormat format)
{
    // The span points at the by-value parameter, which outlives the call.
    return SupportsRenderTextureFormats(behaviour, pragma, std::span(&format, 1));
}

bool Assert::SupportsRenderTextureFormats(Engine::Component& behaviour, Pragma pragma,
                                          std::span<const Engine::RenderTextureFormat> formats)
{
    // Stops at the first unsupported format, so one call reports at most one failure. An empty
    // list passes.
    for (const Engine::RenderTextureFormat format : formats)
        if (!SystemInfo::SupportsRenderTextureFormat(format))
        {
            Fail(behaviour, pragma, "Platform does not support RenderTexture Format '{0}'.", format);
            return false;
        }
    return true;
}

} // namespace Tarn::GFX
