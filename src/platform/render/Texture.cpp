#include "platform/render/Texture.h"

#include "platform/core/Log.h"
#include "platform/render/Graphics.h"
#include "platform/world/Reflect.h"

#include <string>

namespace Engine
{

TARN_DEFINE_TYPE(Texture)
{
    type.Field("width", &Texture::width_)
        .Field("height", &Texture::height_)
        .Field("filterMode", &Texture::filterMode_)
        .Field("wrapMode", &Texture::wrapMode_);
}

TARN_DEFINE_TYPE(Texture2D)
{
    type.Field("image", &Texture2D::imagePath_);
}

TARN_DEFINE_TYPE(RenderTexture)
{
    type.Field("depth", &RenderTexture::depthBits_)
        .Field("format", &RenderTexture::format_)
        .Field("generateMips", &RenderTexture::generateMips_);
}

void Texture2D::SetPixels(int width, int height, std::vector<unsigned char> rgba)
{
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        throw ArgumentException("Expected width x height x 4 bytes of RGBA pixels.", "rgba");
    SetSize(width, height);
    pixels_ = std::move(rgba);
    ++pixelsVersion_;
}

Texture::Texture(int width, int height)
{
    SetSize(width, height);
}

void Texture::SetSize(int width, int height)
{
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
        width_ = std::max(width_, 1);
        height_ = std::max(height_, 1);
    }
}

RenderTexture::RenderTexture() = default;

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture(width, height), depthBits_(depthBits), format_(format)
{
    if (depthBits < 0)
        throw ArgumentOutOfRangeException("depthBits", std::to_string(depthBits), "The depth cannot be negative.");
}

RenderTexture::~RenderTexture() = default;

} // namespace Engine
