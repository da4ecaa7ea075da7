/*
 * Serves the editor's icons as shared texture objects. Each accessor wraps its own encoded text in
 * a function-local static, so the object is built on the first call and later calls return a
 * reference to the same one. No caller owns what it receives, and an icon that is not asked for
 * costs only its constant text.
 */
#include "editor/GraphDrawingAssets.h"

#include <string>

namespace Tarn::Plotweaver::Graph::Drawing
{

namespace
{
// The adjacent literals of a constant are joined into one string at compile time. Each Base64
// character carries six bits, so a character lost or added where the pieces meet would shift all
// the data after it.
constexpr std::string_view BlueDotTextureText =
    "iVBORw0KGgoAAAANSUhEUgAAAA4AAAAOCAYAAAAfSC3RAAAAM0lEQVR42mNgoBYQERH5jw0T1KCR9wwrxmkAPk3ImknWhFXzqEYq"
    "hCzOeCQrAZCd5EgFAKakBqQYQfk9AAAAAElFTkSuQmCC";
constexpr std::string_view PlusDotTextureText =
    "iVBORw0KGgoAAAANSUhEUgAAAA4AAAAOCAYAAAAfSC3RAAAAO0lEQVR42mNgoBYQERH5jw0T1KCR9wwrxmkAuiYYQNeMVxMujRia"
    "KdZICFBfI/38SHZ0UJQAyE5ypAIAdfwwwKhQO/wAAAAASUVORK5CYII=";
constexpr std::string_view GrayPlusDotTextureText =
    "iVBORw0KGgoAAAANSUhEUgAAAA4AAAAOCAYAAAAfSC3RAAAAO0lEQVR42mNgoBYQERH5jw0T1NDT04MV4zQAXRMMoGvGqwmXRgzN"
    "FGskBKivkX5+JDs6KEoAZCc5UgEARLU6IOt0wu0AAAAASUVORK5CYII=";
constexpr std::string_view GrayDotTextureText =
    "iVBORw0KGgoAAAANSUhEUgAAAA4AAAAOCAYAAAAfSC3RAAAAM0lEQVR42mNgoBYQERH5jw0T1NDT04MV4zQAnyZkzSRrwqp5VCMV"
    "QhZnPJKVAMhOcqQCAF5eFGSVyzlVAAAAAElFTkSuQmCC";
constexpr std::string_view GreenDotTextureText =
    "iVBORw0KGgoAAAANSUhEUgAAAA4AAAAOCAYAAAAfSC3RAAAAM0lEQVR42mNgoBYQERH5jw0T1CB3wgYrxmkAPk3ImknWhFXzqEYq"
    "hCzOeCQrAZCd5EgFAJNM56VKUXXeAAAAAElFTkSuQmCC";
constexpr std::string_view MagentaDotTextureText =
    "iVBORw0KGgoAAAANSUhEUgAAAA4AAAAOCAYAAAAfSC3RAAAAM0lEQVR42mNgoBYQERH5jw0T1PBM7hJWjNMAfJqQNZOsCavmUY1U"
    "CFmc8UhWAiA7yZEKADk7JZQx1QhSAAAAAElFTkSuQmCC";
constexpr std::string_view SubgraphIconText =
    "iVBORw0KGgoAAAANSUhEUgAAAQAAAACNCAYAAABYK6TUAAACG0lEQVR42u3dwREDIQwEQeWfNCQB1FLbnYFOYj5+eAYAAAAAAAAA"
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAADhs8Zx7IuaefD4BEAABQAAEQAAQAAEQAATAPQkAAuCeSgPg95F7j8HMxHxbC/MYzCwAFuYx"
    "mFkALMxjMLMAWJjHYGYBwGMwswDg25pZAPBtzSwA+LZmFgB8WzMLAL6texIAfFv3JAAIgHsSAATAPQmAhQmAexIACxMA9yQAFiYA"
    "CICFCQACYGFmRgAszMwIgIWZGQGwMDMjABZmZgTAwsyMAFiYmREACzOzexIACzOzexIAj8HM7kkAPAYzuycB8BjM7J4s7JuF+Qtr"
    "BEAABAABEAABQAAEQAAQAAEQAARAAAQAARAAAUAABEAAEAABEAD3JADtCzOzexIAj8HM7kkAPAYzuycB8BjM7J4szGMws3uyMI/B"
    "zL6thXkMZvZtLcxjMLNva2Eeg5l9WwvzGMzs21qYx2Bm39bCPAYzC4CFeQxmFgAL8xjMLAAW5jGYWQAszGMwswDg25pZAPBtzSwA"
    "+LZmFgB8WzMLAL6tmQUA39Y9CQC+rXsSAATAPQkAAuCeBMDCBMA9CYCFCYB7EgALEwAEwMIEAAGwMDMTHAD8VbZ7Krgnn08ABEAA"
    "EAABEAAEQAAEAAFwTwKAALgn9wQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAF02+K07gTi1OuAAAAAASUVORK5CYII=";
} // namespace

// The reference stays valid until static objects are destroyed at program exit, so it may be kept
// between frames but not used from a static destructor that runs later.
Core::ImmediateGui::BuiltInTexture2D& GraphDrawingAssets::BlueDotTexture()
{
    // Initialisation of a local static is thread-safe in C++ and happens once, so the string copy
    // is made a single time. The accessors below follow the same pattern, each with its own
    // object.
    static Core::ImmediateGui::BuiltInTexture2D texture{std::string(BlueDotTextureText)};
    return texture;
}

Core::ImmediateGui::BuiltInTexture2D& GraphDrawingAssets::PlusDotTexture()
{
    static Core::ImmediateGui::BuiltInTexture2D texture{std::string(PlusDotTextureText)};
    return texture;
}

Core::ImmediateGui::BuiltInTexture2D& GraphDrawingAssets::GrayPlusDotTexture()
{
    static Core::ImmediateGui::BuiltInTexture2D texture{std::string(GrayPlusDotTextureText)};
    return texture;
}

Core::ImmediateGui::BuiltInTexture2D& GraphDrawingAssets::GrayDotTexture()
{
    static Core::ImmediateGui::BuiltInTexture2D texture{std::string(GrayDotTextureText)};
    return texture;
}

Core::ImmediateGui::BuiltInTexture2D& GraphDrawingAssets::GreenDotTexture()
{
    static Core::ImmediateGui::BuiltInTexture2D texture{std::string(GreenDotTextureText)};
    return texture;
}

Core::ImmediateGui::BuiltInTexture2D& GraphDrawingAssets::MagentaDotTexture()
{
    static Core::ImmediateGui::BuiltInTexture2D texture{std::string(MagentaDotTextureText)};
    return texture;
}

// Unlike the dots, this icon is not square, so a caller that scales it has to keep the proportions
// itself.
Core::ImmediateGui::BuiltInTexture2D& GraphDrawingAssets::SubgraphIcon()
{
    static Core::ImmediateGui::BuiltInTexture2D texture{std::string(SubgraphIconText)};
    return texture;
}

} // namespace Tarn::Plotweaver::Graph::Drawing
