/*
 * Lays out and draws the common parts of a node: background, title and a cursor for body rows.
 * Draw() stores the rectangles on Repaint, draws the title and puts NextRow at the top of the
 * body; GetNextRow() and DrawRows() then advance that same cursor, so they can be mixed but need
 * Draw() to have run first.
 */
#include "editor/NodeView.h"

#include "gui/ImmediateGuiUtils.h"
#include "platform/gui/Gui.h"
#include "platform/world/Reflect.h"

namespace Tarn::Plotweaver::Graph::NodeViews
{

TARN_DEFINE_TYPE(NodeView) {}
TARN_DEFINE_TYPE(NodeEditView) {}

// A pure virtual destructor still needs a body, because the destructors of derived classes call
// it.
NodeEditView::~NodeEditView() = default;

using Core::ImmediateGui::ImmediateGuiUtils;

float NodeView::RowHeight()
{
    // A negative height means not measured yet, which is also what ResetRowHeight() restores.
    if (rowHeight < 0.0f)
        rowHeight = Engine::GuiSkin::Default().label.CalcHeight(Engine::GuiContent("W"), 500.0f);
    return rowHeight;
}

void NodeView::StoreRects(const Engine::Rect& rect)
{
    // For a 300 by 220 node at the origin and rows 16 high, the pin columns are 300 * 0.066 = 19.8
    // wide, the outputs start at x 280.2, and the body starts at (19.8, 16) and measures 260.4 by
    // 202.
    titleRect = rect;
    titleRect.height = RowHeight();
    outputRect = rect;
    outputRect.width = rect.width * PIN_RATIO;
    outputRect.x = rect.width - outputRect.width;
    inputRect = rect;
    inputRect.width = outputRect.width;
    idRect = inputRect;
    // yMax() must be read while idRect still has the full node height. With rows 16 high in a node
    // of 220 this gives 220 - 16 - 3 = 201; setting the height first would put the row near the
    // top.
    idRect.y = idRect.yMax() - titleRect.height - 3.0f;
    idRect.height = titleRect.height;
    idRect.width *= 2.0f;
    idRect.x += 3.0f;
    bodyRect = Engine::Rect(inputRect.xMax(), titleRect.yMax(), rect.width - inputRect.width - outputRect.width,
                            rect.height - titleRect.height - 2.0f);
}

void NodeView::DrawTitle()
{
    Engine::Gui::Label(titleRect, Engine::GuiContent(displayName), ImmediateGuiUtils::CenteredBlackTextStyle());
}

void NodeView::Draw(const Engine::Rect& rect)
{
    const Engine::Color color = DefaultColor();
    // Only a colour with all four components zero skips the box; a zero alpha with some red still
    // draws it.
    if (color.a != 0.0f || color.r != 0.0f || color.g != 0.0f || color.b != 0.0f)
        ImmediateGuiUtils::DrawBox(rect, Engine::GuiContent(), color, Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Passes for other events reuse the rectangles of the last Repaint.
    if (Engine::Gui::CurrentEvent().type == Engine::EventType::Repaint)
        StoreRects(rect);
    DrawTitle();
    NextRow = bodyRect;
    NextRow.height = RowHeight();
}

void NodeView::DrawOutputs(const std::vector<int>&) {}

std::string NodeView::GetConnectionLabel(int c) const
{
    return DefaultConnectionLabel(c);
}

Engine::Rect NodeView::GetNextRow()
{
    const Engine::Rect row = NextRow;
    NextRow.y += NextRow.height;
    return row;
}

void NodeView::DrawRows(std::initializer_list<std::string_view> fields)
{
    for (std::string_view field : fields)
    {
        Engine::Gui::Label(NextRow, Engine::GuiContent(field), ImmediateGuiUtils::BlackTextStyle());
        NextRow.y += NextRow.height;
    }
}

void NodeView::Initialize(std::string name, Engine::Object* target)
{
    displayName = std::move(name);
    Target = target;
}

} // namespace Tarn::Plotweaver::Graph::NodeViews
