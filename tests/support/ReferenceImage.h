#pragma once
// Pictures drawn without a display compared with checked-in reference images within a tolerance
// (drivers differ in their last bits). Run with CORVALE_UPDATE_REFERENCES=1 to write the references
// anew after a deliberate change, then look at them before checking them in. For programs that link
// the GL back end.

#include "backends/gl/ImageFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Testing
{

/// Pixels whose colour channels differ from the reference by more than `tolerance` (0 to 255); every
/// pixel when the sizes differ.
inline int DifferingPixels(const Engine::Gl::RgbaImage& image, const Engine::Gl::RgbaImage& reference, int tolerance)
{
    if (image.width != reference.width || image.height != reference.height)
        return image.width * image.height;
    int differing = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4)
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(image.pixels[i + c] - reference.pixels[i + c]) > tolerance)
            {
                ++differing;
                break;
            }
    return differing;
}

/// At most `allowedPixels` pixels differ from the image in `file` by more than 24 in a channel.
inline void ExpectLooksLike(const Engine::Gl::RgbaImage& image, const std::filesystem::path& file, int allowedPixels)
{
    std::string error;
    if (std::getenv("CORVALE_UPDATE_REFERENCES") != nullptr)
    {
        ASSERT_TRUE(Engine::Gl::WritePngFile(file, image, error)) << error;
    }
    const auto reference = Engine::Gl::ReadImageFile(file, error);
    ASSERT_TRUE(reference) << file << ": " << error;
    EXPECT_LE(DifferingPixels(image, *reference, 24), allowedPixels) << "compare with " << file;
}

} // namespace Testing
