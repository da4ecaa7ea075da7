/*
 * Fallback drawing built on the plain toolkit: a connection keeps just the x and y of its two
 * ends, and note text passes through the layout text area, whose result is returned.
 */
#include "editor/DrawAdapter.h"

#include "gui/ImmediateGuiUtils.h"

namespace Tarn::Plotweaver::Graph
{

void DrawAdapter::DrawConnection(Engine::Vector3 start, Engine::Vector3 end, Engine::Vector3, Engine::Vector3,
                                 const Engine::Color& color, float)
{
    Core::ImmediateGui::ImmediateGuiUtils::DrawLine({start.x, start.y}, {end.x, end.y}, color);
}

std::string DrawAdapter::TextAreaLayout(std::string_view text, const Engine::GuiStyle& style,
                                        Engine::LayoutOptions options)
{
    return Engine::GuiLayout::TextArea(text, style, options);
}

} // namespace Tarn::Plotweaver::Graph
