#pragma once
// Image files into textures: PNG (and the other formats stb_image reads) decoded into a Texture2D's
// pixels.

#include <cstdint>
#include <span>
#include <string>

namespace Engine
{

class Texture2D;

struct ImageConversion
{
    ImageConversion() = delete;

    /// Replaces the texture's size and pixels with the decoded image (flipped so that row 0 is the
    /// bottom) and applies them. On bytes that are not an image, returns false with the decoder's
    /// reason in `error` and leaves the texture as it was.
    static bool LoadImage(Texture2D& texture, std::span<const std::uint8_t> bytes, std::string* error = nullptr);
};

} // namespace Engine
