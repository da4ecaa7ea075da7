/*
 * Decodes image bytes with stb_image and touches the texture only once every pixel has been
 * converted, so a failed decode leaves it unchanged.
 */
#include "platform/render/ImageConversion.h"

#include "platform/render/Texture.h"

#include <stb_image.h>

#include <climits>
#include <memory>
#include <vector>

namespace Engine
{

bool ImageConversion::LoadImage(Texture2D& texture, std::span<const std::uint8_t> bytes, std::string* error)
{
    // The decoder takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    {
        if (error != nullptr)
            *error = "image too large";
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for four channels whatever the file has, hence the fixed step of 4 below.
    // The deleter frees the pixels on every return.
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!decoded || width < 1 || height < 1)
    {
        if (error != nullptr)
            *error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "not an image";
        return false;
    }
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Rows are reversed: in an image 3 high, y = 0 reads file row 2.
    for (int y = 0; y < height; ++y)
    {
        // The file's first row is the top of the image.
        const stbi_uc* row =
            decoded.get() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                Color32(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]);
    }
    texture.Resize(width, height);
    texture.SetPixels32(std::move(pixels));
    texture.Apply();
    return true;
}

} // namespace Engine
