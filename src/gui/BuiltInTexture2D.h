#pragma once
// BuiltInTexture2D: an icon shipped as Base64 text of a PNG image, decoded into a texture when made.
// The texture is made again when it has been destroyed. Text that is not Base64 of an image is
// logged as an error; the texture then stays a 1 x 1 texture.

#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace Tarn::Core::ImmediateGui
{

class BuiltInTexture2D
{
public:
    static constexpr std::string_view TypeFullName = "Tarn.Core.ImmediateGui.BuiltInTexture2D";

    explicit BuiltInTexture2D(std::string base64EncodedTexture);

    /// The texture, made again first when it was destroyed.
    Engine::Texture2D* Texture();
    operator Engine::Texture2D*() { return Texture(); }

private:
    void CreateTexture();

    std::string _base64EncodedTexture;
    std::unique_ptr<Engine::Texture2D> _texture;
};

} // namespace Tarn::Core::ImmediateGui
