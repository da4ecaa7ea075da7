#pragma once
// GraphDrawingAssets: the editor's built-in icons, PNG images kept as Base64 text and decoded into
// textures on first use: 14 x 14 pin dots (blue, blue with a plus, grey with a plus, grey, green,
// magenta), the 256 x 141 nested-graph icon and the 8 x 8 resize grip of annotations.

#include "gui/BuiltInTexture2D.h"

#include <string_view>

namespace Tarn::Plotweaver::Graph::Drawing
{

struct GraphDrawingAssets
{
    GraphDrawingAssets() = delete;

    static Core::ImmediateGui::BuiltInTexture2D& BlueDotTexture();
    static Core::ImmediateGui::BuiltInTexture2D& PlusDotTexture();
    static Core::ImmediateGui::BuiltInTexture2D& GrayPlusDotTexture();
    static Core::ImmediateGui::BuiltInTexture2D& GrayDotTexture();
    static Core::ImmediateGui::BuiltInTexture2D& GreenDotTexture();
    static Core::ImmediateGui::BuiltInTexture2D& MagentaDotTexture();
    static Core::ImmediateGui::BuiltInTexture2D& SubgraphIcon();

    /// The resize grip of an open annotation (8 x 8).
    static constexpr std::string_view ScaleIconBase64 = "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAYAAADED76LAAAAHElEQVR42mNgwA"
                                                        "NOnDjxn8aSGAqpLwlm45UEAgBN8zIaU7FNTQAAAABJRU5ErkJggg==";
};

} // namespace Tarn::Plotweaver::Graph::Drawing
