#pragma once
// Textures as the engine sees them, without pixels: a size, a name and sampling settings.
//
// Texture2D: an image asset ("HostkitEngine.Texture2D" files give "width" and "height", and "image",
// the project-relative path of a PNG or JPEG file that a render back end decodes), or one made in
// code; Resize stands in for loading an image of another size.
// RenderTexture: an off-screen target that cameras and Graphics::Blit draw into. What was last drawn
// into it is kept as a record (Graphics.h), so tests can see it.

#include "platform/core/Enum.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/services/SystemInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

struct BlitRecord;

enum class FilterMode : std::int32_t
{
    Point = 0,
    Bilinear = 1,
    Trilinear = 2,
};
TARN_ENUM(FilterMode, "HostkitEngine.FilterMode", Point, Bilinear, Trilinear)

enum class TextureWrapMode : std::int32_t
{
    Repeat = 0,
    Clamp = 1,
    Mirror = 2,
    MirrorOnce = 3,
};
TARN_ENUM(TextureWrapMode, "HostkitEngine.TextureWrapMode", Repeat, Clamp, Mirror, MirrorOnce)

class Texture : public Object
{
    TARN_OBJECT(Texture, Object, "HostkitEngine.Texture")

public:
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    FilterMode GetFilterMode() const noexcept { return filterMode_; }
    void SetFilterMode(FilterMode mode) noexcept { filterMode_ = mode; }
    TextureWrapMode WrapMode() const noexcept { return wrapMode_; }
    void SetWrapMode(TextureWrapMode mode) noexcept { wrapMode_ = mode; }

    /// Sizes below 1 from a file are raised to 1, with a warning naming the texture.
    void OnAfterLoad() override;

protected:
    Texture() = default;
    Texture(int width, int height);
    /// Throws ArgumentOutOfRangeException for a width or height below 1.
    void SetSize(int width, int height);

private:
    int width_ = 1;
    int height_ = 1;
    FilterMode filterMode_ = FilterMode::Bilinear;
    TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
};

class Texture2D : public Texture
{
    TARN_OBJECT(Texture2D, Texture, "HostkitEngine.Texture2D")

public:
    Texture2D() = default;
    Texture2D(int width, int height) : Texture(width, height) {}
    void Resize(int width, int height) { SetSize(width, height); }

    /// The project-relative path of the image file; empty for a plain white texture.
    const std::string& ImagePath() const noexcept { return imagePath_; }
    void SetImagePath(std::string path) { imagePath_ = std::move(path); }

    /// Pixels set in code (a video frame): RGBA bytes, rows top to bottom, width x height of them.
    /// They take the texture's size and replace its image; PixelsVersion counts the changes.
    /// Throws ArgumentException unless there are exactly width x height x 4 bytes.
    void SetPixels(int width, int height, std::vector<unsigned char> rgba);
    const std::vector<unsigned char>& Pixels() const noexcept { return pixels_; }
    std::uint64_t PixelsVersion() const noexcept { return pixelsVersion_; }

private:
    std::string imagePath_;
    std::vector<unsigned char> pixels_;
    std::uint64_t pixelsVersion_ = 0;
};

class RenderTexture : public Texture
{
    TARN_OBJECT(RenderTexture, Texture, "HostkitEngine.RenderTexture")

public:
    RenderTexture();
    /// Throws ArgumentOutOfRangeException for a width or height below 1 or a negative depth.
    RenderTexture(int width, int height, int depthBits = 24, RenderTextureFormat format = RenderTextureFormat::Default);
    ~RenderTexture() override;

    int Depth() const noexcept { return depthBits_; }
    RenderTextureFormat Format() const noexcept { return format_; }
    bool GeneratesMips() const noexcept { return generateMips_; }
    void SetGeneratesMips(bool generate) noexcept { generateMips_ = generate; }
    /// A target keeps its size; cameras make a new one when theirs changes.
    void Resize(int width, int height) { SetSize(width, height); }

    /// The last Graphics::Blit into this target; null before the first.
    const BlitRecord* LastBlit() const noexcept { return lastBlit_.get(); }

private:
    friend struct Graphics;

    int depthBits_ = 24;
    RenderTextureFormat format_ = RenderTextureFormat::Default;
    bool generateMips_ = false;
    std::unique_ptr<BlitRecord> lastBlit_;
};

} // namespace Engine
