#pragma once
// Textures as the engine sees them: a size, a name and sampling settings. To the engine (and in runs
// without a render back end) a texture's picture is one flat colour, its texel (persisted "color", white by default):
// renders and blits work out the texel of their target from their sources (Graphics.h, Camera.h), which keeps the
// output deterministic.
//
// Texture2D: an image asset ("HostkitEngine.Texture2D" files give "width", "height", "color" and
// "image", the project-relative path of a PNG or JPEG file that a render back end decodes), or one made
// in code. It keeps pixels (row 0 at the bottom) once code sets or loads them, or from the start when
// made with a pixel format (RGBA32 or RGB24); Apply() marks them changed, and a back end that uploads
// textures then shows them in place of the image (a video frame does so). ReadPixels copies the active
// render target's texel into them, and EncodeToPNG writes them as a PNG file's bytes.
// RenderTexture: an off-screen target that cameras and Graphics::Blit draw into (texel transparent
// black until then). What was last drawn into it is kept as a record (Graphics.h), so tests can see
// it. RenderTexture::Active is the target that reads and clears act on (none: the screen).

#include "platform/core/Enum.h"
#include "platform/core/Object.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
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
    /// The flat colour the stand-in picture shows everywhere.
    Color Texel() const noexcept { return texel_; }
    void SetTexel(const Color& texel) noexcept { texel_ = texel; }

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
    Color texel_ = Color::White();
};

enum class TextureFormat : std::int32_t
{
    None = 0,
    RGB24 = 3,
    RGBA32 = 4,
};
TARN_ENUM(TextureFormat, "HostkitEngine.TextureFormat", None, RGB24, RGBA32)

class Texture2D : public Texture
{
    TARN_OBJECT(Texture2D, Texture, "HostkitEngine.Texture2D")

public:
    Texture2D() = default;
    Texture2D(int width, int height) : Texture(width, height) {}
    /// A texture with pixels, all transparent black.
    Texture2D(int width, int height, TextureFormat format);
    /// Pixels of the new size, transparent black, for a texture with a pixel format; none otherwise.
    void Resize(int width, int height);

    TextureFormat Format() const noexcept { return format_; }

    /// Pixels outside the texture are clamped to its edge. A texture whose pixels were never set
    /// reads as transparent black.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    /// Row by row from the bottom; empty until pixels were set or loaded.
    const std::vector<Color32>& Pixels32() const noexcept { return pixels_; }
    /// Throws ArgumentException unless `pixels` holds width x height values.
    void SetPixels32(std::vector<Color32> pixels);
    /// The project-relative path of the image file; empty for a plain white texture.
    const std::string& ImagePath() const noexcept { return imagePath_; }
    void SetImagePath(std::string path) { imagePath_ = std::move(path); }

    /// Marks the pixels changed; PixelsVersion() counts the calls.
    void Apply() noexcept { ++pixelsVersion_; }
    std::uint64_t PixelsVersion() const noexcept { return pixelsVersion_; }

    /// Copies the part `source` of the active render target (in pixels, origin bottom-left) to the
    /// pixels at (destX, destY); what falls outside either is left out. Without an active target it
    /// reads the screen, which the stand-in shows as opaque black. Nothing for a texture without pixels.
    void ReadPixels(const Rect& source, int destX, int destY);
    /// The pixels as a PNG file's bytes (RGB for RGB24, else RGBA); empty without pixels.
    std::vector<std::uint8_t> EncodeToPNG() const;

private:
    std::string imagePath_;
    TextureFormat format_ = TextureFormat::None;
    std::vector<Color32> pixels_;
    std::uint64_t pixelsVersion_ = 0;
};

/// How a render target's colours are read and written: as the project's colour space says (Default),
/// as linear values, or sRGB-encoded.
enum class RenderTextureReadWrite : std::int32_t
{
    Default = 0,
    Linear = 1,
    sRGB = 2,
};
TARN_ENUM(RenderTextureReadWrite, "HostkitEngine.RenderTextureReadWrite", Default, Linear, sRGB)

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
    RenderTextureReadWrite ReadWrite() const noexcept { return readWrite_; }
    void SetReadWrite(RenderTextureReadWrite mode) noexcept { readWrite_ = mode; }
    bool GeneratesMips() const noexcept { return generateMips_; }
    void SetGeneratesMips(bool generate) noexcept { generateMips_ = generate; }
    /// A target keeps its size; cameras make a new one when theirs changes.
    void Resize(int width, int height) { SetSize(width, height); }

    /// The last Graphics::Blit into this target; null before the first.
    const BlitRecord* LastBlit() const noexcept { return lastBlit_.get(); }

    /// The target that reads and clears act on; null for the screen.
    static RenderTexture* Active() noexcept;
    static void SetActive(RenderTexture* target) noexcept;

private:
    friend struct Graphics;

    int depthBits_ = 24;
    RenderTextureFormat format_ = RenderTextureFormat::Default;
    RenderTextureReadWrite readWrite_ = RenderTextureReadWrite::Default;
    bool generateMips_ = false;
    std::unique_ptr<BlitRecord> lastBlit_;
};

} // namespace Engine
