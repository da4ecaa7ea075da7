// Image files are untrusted: each bad one gets one reason, and nothing large is allocated for a header's
// claims.

#include "backends/gl/ImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using Engine::Gl::DecodeImage;

// A PNG signature and header chunk claiming the size; no pixel data follows.
std::vector<unsigned char> PngHeader(unsigned width, unsigned height)
{
    // The eight signature bytes, then the chunk's length, 13, as a big-endian number, and its
    // type.
    std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores numbers with the high byte first: 20000 is 0x4E20 and becomes 0, 0, 0x4E, 0x20.
    for (unsigned value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<unsigned char>(value >> shift));
    // Eight bits a channel, colour type 6 (RGBA), three zero method bytes, then four zeros where
    // the chunk's checksum goes.
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

TEST(ImageFileTest, BadImagesAreRefusedWithTheReason)
{
    const std::vector<unsigned char> jpegStart = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
    // The 16384 x 16384 case keeps to the side limit but would need 16384 * 16384 * 4 bytes, 1
    // GiB, so the limit on decoded size must refuse it. Its upper-case extension must still count
    // as PNG.
    const struct
    {
        std::vector<unsigned char> bytes;
        const char* extension;
        const char* reason;
    } cases[] = {
        {PngHeader(4, 4), ".gif", "not a PNG or JPEG file (by its extension)"},
        {jpegStart, ".png", "not a PNG file (its contents do not match its extension)"},
        {PngHeader(4, 4), ".jpg", "not a JPEG file (its contents do not match its extension)"},
        {PngHeader(20000, 8), ".png",
         "the image is 20000 x 8 pixels: at most 16384 a side and 256 MB decoded are read"},
        {PngHeader(16384, 16384), ".PNG",
         "the image is 16384 x 16384 pixels: at most 16384 a side and 256 MB decoded are read"},
        {PngHeader(4, 4), ".png", "cannot decode"},
    };
    for (const auto& bad : cases)
    {
        std::string error;
        EXPECT_FALSE(DecodeImage(bad.bytes, bad.extension, error));
        EXPECT_TRUE(error.starts_with(bad.reason)) << error;
    }
}

TEST(ImageFileTest, WrittenImagesReadBackTheSame)
{
    Engine::Gl::RgbaImage image{3, 2, {}};
    // The 24 bytes run from 0 to 230 without repeating, so swapped rows, columns or channels would
    // show, as would a changed alpha.
    for (int i = 0; i < 3 * 2 * 4; ++i)
        image.pixels.push_back(static_cast<unsigned char>(i * 10));
    const auto file = std::filesystem::temp_directory_path() / "corvale-image-file-test.png";
    std::string error;
    ASSERT_TRUE(Engine::Gl::WritePngFile(file, image, error)) << error;
    const auto read = Engine::Gl::ReadImageFile(file, error);
    // Removed before the result is checked, so a failed read leaves no file behind, and the last
    // read below finds the file missing.
    std::filesystem::remove(file);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->width, 3);
    EXPECT_EQ(read->height, 2);
    EXPECT_EQ(read->pixels, image.pixels);

    EXPECT_FALSE(Engine::Gl::ReadImageFile(file, error));
    EXPECT_TRUE(error.starts_with("cannot read the file")) << error;
}

} // namespace
