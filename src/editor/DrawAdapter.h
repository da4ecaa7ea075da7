#pragma once
// DrawAdapter: the hook through which the editor draws connections and note text. The base draws a
// straight line (ignoring tangents and width) and a laid-out text area; hosts with curves or a richer
// text editor override it.

#include "platform/gui/GuiLayout.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

#include <string>
#include <string_view>

namespace Tarn::Plotweaver::Graph
{

class DrawAdapter
{
public:
    virtual ~DrawAdapter() = default;
    virtual void DrawConnection(Engine::Vector3 start, Engine::Vector3 end, Engine::Vector3 startTangent,
                                Engine::Vector3 endTangent, const Engine::Color& color, float width);
    virtual std::string TextAreaLayout(std::string_view text, const Engine::GuiStyle& style,
                                       Engine::LayoutOptions options);
};

} // namespace Tarn::Plotweaver::Graph
