/*
 * Draws a framed window with a header and a scrolled body, leaving the body to subclasses. The
 * public Draw() registers the window with the GUI, whose callback runs the overload taking an id;
 * that one draws the box, header and content in order. The close button only sets closePressed,
 * which the public Draw() reports to the owner.
 */
#include "editor/PopupWindow.h"

#include "gui/ImmediateGuiUtils.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"
#include "story/graph/NodeMenuAttribute.h"

#include <cstdint>
#include <functional>

namespace Tarn::Plotweaver::Graph::Drawing
{

using Core::ImmediateGui::ImmediateGuiUtils;
using Engine::GuiLayout;

// The mask keeps the low 31 bits of the hash, so the ID is a non-negative int: low bits 0xF0000010
// become 0x70000010.
PopupWindow::PopupWindow(std::string headerText_, Engine::Vector2 position)
    : rect(position.x, position.y, DEFAULT_WIDTH, DEFAULT_HEIGHT),
      windowID(static_cast<int>(std::hash<const void*>{}(this) & 0x7fffffffU)), headerText(std::move(headerText_))
{
}

bool PopupWindow::Draw()
{
    // The callback captures this object, so the popup must stay alive until the GUI has run it.
    Engine::Gui::Window(
        windowID, rect, [this](int id) { Draw(id); }, "", Engine::Gui::Skin().textArea);
    if (forceToFront())
        Engine::Gui::BringWindowToFront(windowID);
    // Nothing here sets closePressed back to false, so later calls keep returning true after one
    // press.
    return closePressed;
}

void PopupWindow::Draw(int)
{
    // The box starts at (0, 0) because drawing inside the callback is relative to the window, not
    // to rect's place on screen.
    ImmediateGuiUtils::DrawBox(Engine::Rect(0.0f, 0.0f, rect.width, rect.height), Engine::GuiContent(),
                               Engine::Color(backgroundColor), Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    DrawHeader();
    GuiLayout::Space(10.0f);
    // The new offset must be stored and passed back on the next pass, or the view would not stay
    // scrolled.
    scroll = GuiLayout::BeginScrollView(scroll);
    DrawContent();
    GuiLayout::EndScrollView();
}

void PopupWindow::DrawHeader()
{
    GuiLayout::BeginHorizontal();
    // Holding back 50 units, which leaves 250 at the default width, keeps room for the close
    // button beside a long header.
    GuiLayout::Label(Engine::GuiContent(headerText),
                     {GuiLayout::ExpandWidth(true), GuiLayout::MaxWidth(rect.width - 50.0f)});
    GuiLayout::FlexibleSpace();
    // The current tint is saved and put back after the button, so the red does not spread to the
    // content drawn next.
    const Engine::Color tint = Engine::Gui::GetColor();
    Engine::Gui::SetColor(Engine::Color(0.8f, 0.3f, 0.3f, 1.0f));
    if (GuiLayout::Button("x", {GuiLayout::ExpandWidth(false)}))
        closePressed = true;
    Engine::Gui::SetColor(tint);
    GuiLayout::EndHorizontal();
}

VignetteNodeHelpWindow::VignetteNodeHelpWindow(std::string_view nodeDisplayName, const Engine::TypeInfo& nodeType,
                                               Engine::Vector2 position)
    : PopupWindow(std::string(nodeDisplayName) + std::string(TITLE_SUFFIX), position)
{
    // The text is copied at construction, so drawing needs no further type lookup; a type without
    // the attribute gets the fallback message.
    const auto* help = nodeType.GetAttribute<VignetteData::NodeHelpAttribute>(false);
    helpText = help != nullptr ? help->HelpText : std::string(NO_HELP_ATTRIB_ERROR);
}

void VignetteNodeHelpWindow::DrawContent()
{
    // Shown in a text area for its look; edits are discarded.
    GuiLayout::TextArea(helpText);
}

} // namespace Tarn::Plotweaver::Graph::Drawing
