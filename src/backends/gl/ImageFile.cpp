/*
 * Turns PNG and JPEG bytes into RGBA pixels and writes such pixels back as PNG. Reading from disk
 * only loads the bytes and hands them to DecodeImage, which holds the format and size checks. The
 * checks run from cheap to costly, and each failure sets the error text and returns no image.
 */
#include "backends/gl/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>

namespace Engine::Gl
{

namespace
{
std::string LowerCase(std::string text)
{
    // Goes through unsigned char because std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool StartsWith(const std::vector<unsigned char>& bytes, std::initializer_list<unsigned char> magic)
{
    // The size test comes first, so short or empty input is refused without reading past its end.
    return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}
} // namespace

std::optional<RgbaImage> DecodeImage(const std::vector<unsigned char>& bytes, const std::string& extension,
                                     std::string& error)
{
    const std::string kind = LowerCase(extension);
    const bool png = kind == ".png", jpeg = kind == ".jpg" || kind == ".jpeg";
    if (!png && !jpeg)
    {
        error = "not a PNG or JPEG file (by its extension)";
        return std::nullopt;
    }
    if ((png && !StartsWith(bytes, {0x89, 'P', 'N', 'G'})) || (jpeg && !StartsWith(bytes, {0xFF, 0xD8, 0xFF})))
    {
        error = std::string("not a ") + (png ? "PNG" : "JPEG") + " file (its contents do not match its extension)";
        return std::nullopt;
    }
    // stb_image takes the length as an int; beyond that range the cast below would change it.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    {
        error = "the file is too large";
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Reads only the header, so the dimensions are known before memory is spent on pixels.
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0)
    {
        error = std::string("cannot decode: ") + stbi_failure_reason();
        return std::nullopt;
    }
    // Both limits count: 16384 x 4096 x 4 is exactly 256 MB and passes, while 16384 x 16384 would
    // need 1 GB. The product is taken in size_t, since it could overflow an int.
    if (width < 1 || height < 1 || width > MaxImageSide || height > MaxImageSide ||
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 > MaxImageBytes)
    {
        error = "the image is " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels: at most 16384 a side and 256 MB decoded are read";
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count
    // and is not used. The deleter frees the pixels on every way out.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4), stbi_image_free);
    if (!pixels)
    {
        error = std::string("cannot decode: ") + stbi_failure_reason();
        return std::nullopt;
    }
    RgbaImage image{width, height, {}};
    image.pixels.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
    return image;
}

std::optional<RgbaImage> ReadImageFile(const std::filesystem::path& file, std::string& error)
{
    std::error_code failure;
    const auto size = std::filesystem::file_size(file, failure);
    if (failure)
    {
        error = "cannot read the file (" + failure.message() + ")";
        return std::nullopt;
    }
    if (size > MaxImageBytes)
    {
        error = "the file is over 256 MB";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // Fails when fewer bytes arrive than file_size promised, such as when the file shrank in
    // between. An empty file gets through here and is refused in DecodeImage.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    {
        error = "cannot read the file";
        return std::nullopt;
    }
    return DecodeImage(bytes, file.extension().string(), error);
}

bool WritePngFile(const std::filesystem::path& file, const RgbaImage& image, std::string& error)
{
    // The last argument is the row stride: rows lie without padding, so pixels must hold width *
    // height * 4 bytes.
    if (stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0)
    {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace Engine::Gl
