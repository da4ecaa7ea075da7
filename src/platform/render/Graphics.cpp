#include "platform/render/Graphics.h"

#include "platform/render/RenderBackend.h"
#include "platform/render/Texture.h"
#include "platform/services/SystemInfo.h"

#include <memory>

namespace Engine
{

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
    if (std::vector<BlitRecord>* frame = FrameRecord())
        frame->push_back(record);
    if (destination != nullptr)
        destination->lastBlit_ = std::make_unique<BlitRecord>(std::move(record));
}

bool Graphics::SupportsRenderTargets() noexcept
{
    return SystemInfo::SupportsRenderTextures();
}

std::vector<BlitRecord>*& Graphics::FrameRecord() noexcept
{
    static std::vector<BlitRecord>* record = nullptr;
    return record;
}

} // namespace Engine
