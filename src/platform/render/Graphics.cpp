/*
 * Carries out a blit in three steps: it forwards the call to the installed backend, records it,
 * and updates the destination's texel. The record goes to the list of the camera now rendering, if
 * there is one, and to the destination. A blit to the screen ends after the camera's list, having
 * no destination to update.
 */
#include "platform/render/Graphics.h"

#include "platform/math/Mathf.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/services/SystemInfo.h"

#include <memory>

namespace Engine
{

namespace
{
Color BlitTexel(const Texture* source, const Material* material)
{
    const Color from = source != nullptr ? source->Texel() : Color::Clear();
    if (material == nullptr)
        return from;
    // Looked up once and kept, as blits can run many times a frame.
    static const int blendId = Shader::PropertyToID("_Blend");
    static const int blendTexId = Shader::PropertyToID("_BlendTex");
    const Texture* blendTexture = material->GetTexture(blendTexId);
    if (!material->Properties().HasOwnValue(blendId) || blendTexture == nullptr)
        return from;
    // From black to white, a blend of 0.25 gives a quarter grey; 1.5 counts as 1.
    return Color::Lerp(from, blendTexture->Texel(), Mathf::Clamp01(material->GetFloat(blendId)));
}
} // namespace

void Graphics::Blit(Texture* source, RenderTexture* destination)
{
    Blit(source, destination, nullptr, -1);
}

void Graphics::Blit(Texture* source, RenderTexture* destination, Material* material, int pass)
{
    if (RenderBackend* backend = RenderBackend::Installed())
        backend->Blit(source, destination, material, pass);
    BlitRecord record;
    record.source = source;
    record.destination = destination;
    record.material = material;
    record.pass = pass;
    if (material != nullptr)
        record.values = material->Properties();
    // Pushed as a copy, because the record is moved into the destination below.
    if (std::vector<BlitRecord>* frame = FrameRecord())
        frame->push_back(record);
    if (destination == nullptr)
        return;
    destination->SetTexel(BlitTexel(source, material));
    // The record is replaced in place, so blitting to a target every frame allocates nothing.
    if (destination->lastBlit_)
        *destination->lastBlit_ = std::move(record);
    else
        destination->lastBlit_ = std::make_unique<BlitRecord>(std::move(record));
}

bool Graphics::SupportsRenderTargets() noexcept
{
    return SystemInfo::SupportsRenderTextures();
}

std::vector<BlitRecord>*& Graphics::FrameRecord() noexcept
{
    // Returned by reference, so that Camera can redirect it for a render and put it back.
    static std::vector<BlitRecord>* record = nullptr;
    return record;
}

} // namespace Engine
