#pragma once
// Image files for the renderer: PNG and JPEG read with stb_image, PNG written with stb_image_write.
//
// Reading checks the file before decoding it: at most 256 MB on disk, contents that match the
// extension (a ".png" starts as a PNG does, a ".jpg" or ".jpeg" as a JPEG does), and at most
// 16384 pixels a side and 256 MB decoded; only then are the pixels allocated.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Gl
{

/// Pixels as RGBA bytes, rows top to bottom.
struct RgbaImage
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

inline constexpr int MaxImageSide = 16384;
inline constexpr std::size_t MaxImageBytes = std::size_t{256} << 20;

/// The image, or none with `error` saying what is wrong (without the file's name).
std::optional<RgbaImage> ReadImageFile(const std::filesystem::path& file, std::string& error);
/// The same checks and decoding for bytes in memory; `extension` is the file's, such as ".png".
std::optional<RgbaImage> DecodeImage(const std::vector<unsigned char>& bytes, const std::string& extension,
                                     std::string& error);
/// Writes the image as PNG; false with `error` when the file cannot be written.
bool WritePngFile(const std::filesystem::path& file, const RgbaImage& image, std::string& error);

} // namespace Engine::Gl
