/*
 * Implements texture sizes, the pixel store of Texture2D and the choice of the active render
 * texture. Pixels lie in one vector, row by row with the bottom row first; it is either empty or
 * meant to hold Width() * Height() entries, which the index calculations rely on. ReadPixels does
 * not copy an image from the active render texture: it spreads that texture's single texel colour
 * over the area read. EncodeToPNG turns the stored pixels into file bytes through the stb writer.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/world/Reflect.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <string>
#include <utility>

namespace Engine
{

TARN_DEFINE_TYPE(Texture)
{
    type.Field("width", &Texture::width_)
        .Field("height", &Texture::height_)
        .Field("filterMode", &Texture::filterMode_)
        .Field("wrapMode", &Texture::wrapMode_)
        .Field("color", &Texture::texel_);
}

TARN_DEFINE_TYPE(Texture2D)
{
    // Only the image path is described for persistence here; the format and the pixels are not.
    type.Field("image", &Texture2D::imagePath_);
}

TARN_DEFINE_TYPE(RenderTexture)
{
    type.Field("depth", &RenderTexture::depthBits_)
        .Field("format", &RenderTexture::format_)
        .Field("generateMips", &RenderTexture::generateMips_);
}

Texture::Texture(int width, int height)
{
    SetSize(width, height);
}

void Texture::SetSize(int width, int height)
{
    // Both checks come before either assignment, so a throw leaves the old size in place.
    if (width < 1)
        throw ArgumentOutOfRangeException("width", std::to_string(width), "A texture is at least 1 pixel wide.");
    if (height < 1)
        throw ArgumentOutOfRangeException("height", std::to_string(height), "A texture is at least 1 pixel high.");
    width_ = width;
    height_ = height;
}

void Texture::OnAfterLoad()
{
    // Cameras divide by these sizes; a zero from a file would make every ray through the texture NaN.
    if (width_ < 1 || height_ < 1)
    {
        Log::Warning("Texture '" + Name() + "' has the size " + std::to_string(width_) + "x" + std::to_string(height_) +
                         "; sizes below 1 are taken as 1.",
                     this);
        // Each side is raised on its own, so 0x256 becomes 1x256.
        width_ = std::max(width_, 1);
        height_ = std::max(height_, 1);
    }
}

// The base constructor runs first and throws for sizes below 1, so the pixel count comes from
// checked values. The buffer is allocated whatever the format, None included.
Texture2D::Texture2D(int width, int height, TextureFormat format)
    : Texture(width, height), format_(format), pixels_(static_cast<std::size_t>(width) * height)
{
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY)
{
    // A texture without pixels ignores the call; unlike SetPixel, this does not create them.
    if (pixels_.empty())
        return;
    const RenderTexture* active = RenderTexture::Active();
    // Without an active target the area is filled with black, and the rectangle's own far edges
    // serve as the limits, so only its negative side is clipped.
    const Color32 texel(active != nullptr ? active->Texel() : Color::Black());
    const int sourceWidth = active != nullptr ? active->Width() : static_cast<int>(source.xMax());
    const int sourceHeight = active != nullptr ? active->Height() : static_cast<int>(source.yMax());
    const int x0 = std::max(static_cast<int>(source.x), 0), y0 = std::max(static_cast<int>(source.y), 0);
    const int x1 = std::min(static_cast<int>(source.xMax()), sourceWidth);
    const int y1 = std::min(static_cast<int>(source.yMax()), sourceHeight);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            // Offsets count from the clipped edge. With a source x of -2, x0 is 0, and column 0
            // lands on destX.
            const int tx = destX + x - x0, ty = destY + y - y0;
            // Pixels that fall outside this texture are dropped; without the test on tx they would
            // wrap into a neighbouring row.
            if (tx >= 0 && ty >= 0 && tx < Width() && ty < Height())
                pixels_[static_cast<std::size_t>(ty) * Width() + tx] = texel;
        }
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const
{
    if (pixels_.empty())
        return {};
    // Formats other than RGB24 are written with an alpha channel.
    const int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
    // PNG rows run top to bottom; the pixels are stored bottom row first.
    std::vector<std::uint8_t> rows;
    rows.reserve(pixels_.size() * channels);
    // With a height of 3 the rows are taken in the order 2, 1, 0.
    for (int y = Height() - 1; y >= 0; --y)
        for (int x = 0; x < Width(); ++x)
        {
            const Color32& pixel = pixels_[static_cast<std::size_t>(y) * Width() + x];
            rows.insert(rows.end(), {pixel.r, pixel.g, pixel.b});
            if (channels == 4)
                rows.push_back(pixel.a);
        }
    std::vector<std::uint8_t> png;
    // The writer hands over its output through this callback, possibly in pieces, so each piece is
    // appended. The context is the address of the png vector passed below.
    const auto append = [](void* context, void* data, int size)
    {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(context)->insert(
            static_cast<std::vector<std::uint8_t>*>(context)->end(), bytes, bytes + size);
    };
    // The last argument is the length of a row in bytes: 4 pixels with 3 channels make 12, with no
    // padding between rows.
    stbi_write_png_to_func(append, &png, Width(), Height(), channels, rows.data(), Width() * channels);
    return png;
}

void Texture2D::Resize(int width, int height)
{
    // Comes first because it throws for a bad size, before any pixel is lost. After it the old
    // picture is discarded, not scaled or cropped.
    SetSize(width, height);
    // A texture with a pixel format keeps pixels of its new size; others have none until set.
    pixels_.assign(format_ == TextureFormat::None ? 0 : static_cast<std::size_t>(width) * height, Color32());
}

Color Texture2D::GetPixel(int x, int y) const
{
    if (pixels_.empty())
        return Color::Clear();
    // Coordinates outside the texture read the nearest edge pixel: in a 4 x 4 texture, (-1, 9)
    // reads (0, 3), which is index 12.
    x = std::clamp(x, 0, Width() - 1);
    y = std::clamp(y, 0, Height() - 1);
    return Color(pixels_[static_cast<std::size_t>(y * Width() + x)]);
}

void Texture2D::SetPixel(int x, int y, const Color& color)
{
    // The first write creates the whole buffer, whatever the format, so the other pixels then hold
    // the default Color32 and GetPixel stops returning clear.
    if (pixels_.empty())
        pixels_.assign(static_cast<std::size_t>(Width() * Height()), Color32());
    x = std::clamp(x, 0, Width() - 1);
    y = std::clamp(y, 0, Height() - 1);
    pixels_[static_cast<std::size_t>(y * Width() + x)] = Color32(color);
}

void Texture2D::SetPixels32(std::vector<Color32> pixels)
{
    // The exact length keeps later indexing inside the vector: a 4 x 2 texture takes 8 pixels. A
    // throw leaves the old pixels in place.
    if (pixels.size() != static_cast<std::size_t>(Width() * Height()))
        throw ArgumentException("The pixel array does not match the texture's size.", "pixels");
    pixels_ = std::move(pixels);
}

RenderTexture::RenderTexture()
{
    SetTexel(Color::Clear());
}

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture(width, height), depthBits_(depthBits), format_(format)
{
    // The base constructor has already checked the size; a depth of 0 is accepted.
    if (depthBits < 0)
        throw ArgumentOutOfRangeException("depthBits", std::to_string(depthBits), "The depth cannot be negative.");
    SetTexel(Color::Clear());
}

namespace
{
// Held as a Ref, so Active() can ask whether the target is still present instead of returning a
// bare stored pointer.
Ref<RenderTexture>& ActiveTarget() noexcept
{
    static Ref<RenderTexture> active;
    return active;
}
} // namespace

RenderTexture* RenderTexture::Active() noexcept
{
    return ActiveTarget().GetIfPresent();
}

void RenderTexture::SetActive(RenderTexture* target) noexcept
{
    // Null leaves no active target, after which ReadPixels yields black.
    ActiveTarget() = target;
}

RenderTexture::~RenderTexture() = default;

} // namespace Engine
