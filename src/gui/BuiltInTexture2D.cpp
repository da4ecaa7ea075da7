/*
 * Decodes Base64 image text into a texture on construction, and again on access once that texture
 * has been destroyed.
 */
#include "gui/BuiltInTexture2D.h"

#include "core/NotifyManager.h"
#include "platform/core/Base64.h"
#include "platform/render/ImageConversion.h"

namespace Tarn::Core::ImmediateGui
{

BuiltInTexture2D::BuiltInTexture2D(std::string base64EncodedTexture)
    : _base64EncodedTexture(std::move(base64EncodedTexture))
{
    CreateTexture();
}

Engine::Texture2D* BuiltInTexture2D::Texture()
{
    // The constructor has already made a texture, so the pointer is not null here.
    if (_texture->IsDestroyed())
        CreateTexture();
    return _texture.get();
}

void BuiltInTexture2D::CreateTexture()
{
    _texture = std::make_unique<Engine::Texture2D>(1, 1);
    const auto bytes = Engine::Base64::Decode(_base64EncodedTexture);
    // Preset for a failed Base64 decode, where LoadImage is never reached to give its own reason.
    std::string reason = "not Base64 text";
    if (bytes && Engine::ImageConversion::LoadImage(*_texture, *bytes, &reason))
        return;
    LoggerOf<BuiltInTexture2D>().Error("A built-in texture could not be decoded: {0}.", reason);
}

} // namespace Tarn::Core::ImmediateGui
