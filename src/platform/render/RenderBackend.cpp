/*
 * Keeps one non-owning pointer in a function-local static, so installing a back end replaces the
 * previous one without deleting it.
 */
#include "platform/render/RenderBackend.h"

namespace Engine
{

namespace
{
RenderBackend*& InstalledRenderBackend() noexcept
{
    static RenderBackend* backend = nullptr;
    return backend;
}
} // namespace

RenderBackend* RenderBackend::Installed() noexcept
{
    return InstalledRenderBackend();
}

void RenderBackend::Install(RenderBackend* backend) noexcept
{
    InstalledRenderBackend() = backend;
}

} // namespace Engine
