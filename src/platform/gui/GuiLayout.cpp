/*
 * Runs the Gui controls at rectangles that automatic layout chooses. A control asks the layout
 * cache of the current GuiSystem for its rectangle; in a layout pass the cache records the wanted
 * size and the control hands back its input unchanged, and in later passes the matching Gui
 * control acts at the computed rectangle. Rectangles are matched by call order, so code has to
 * make the same calls in the same order in each pass. Groups, areas and scroll views nest, and
 * their begin and end calls have to pair up.
 */
#include "platform/gui/GuiLayout.h"

#include "platform/gui/GuiSystem.h"

#include <algorithm>

namespace Engine
{

namespace
{
/// The leaf's rectangle; in a layout pass, false (the control only takes its id there, so that ids
/// match between passes).
bool PlaceLeaf(const GuiContent& content, const GuiStyle& style, LayoutOptions options, Rect& rect)
{
    GuiSystem& gui = GuiSystem::Current();
    rect = gui.Layout().Leaf(content, style, options);
    if (!gui.Layout().IsLayoutPass())
        return true;
    gui.GetControlId(FocusType::Passive);
    return false;
}

// The background is drawn before the group's children, so they appear on top of it.
// GuiStyle::None() is recognised by address, so a separate style with equal values would still be
// drawn. In a layout pass the rectangle is only a placeholder and nothing is drawn.
void BeginGroup(LayoutKind kind, const GuiStyle& style, LayoutOptions options)
{
    GuiSystem& gui = GuiSystem::Current();
    const Rect rect = gui.Layout().BeginGroup(kind, style, options);
    if (!gui.Layout().IsLayoutPass() && &style != &GuiStyle::None())
        style.Draw(rect, GuiContent(), false, false, false, false);
}
} // namespace

void GuiLayout::Label(const GuiContent& content, LayoutOptions options)
{
    Label(content, Gui::Skin().label, options);
}

void GuiLayout::Label(const GuiContent& content, const GuiStyle& style, LayoutOptions options)
{
    Rect rect;
    if (PlaceLeaf(content, style, options, rect))
        Gui::Label(rect, content, style);
}

void GuiLayout::Box(const GuiContent& content, LayoutOptions options)
{
    Box(content, Gui::Skin().box, options);
}

void GuiLayout::Box(const GuiContent& content, const GuiStyle& style, LayoutOptions options)
{
    Rect rect;
    if (PlaceLeaf(content, style, options, rect))
        Gui::Box(rect, content, style);
}

bool GuiLayout::Button(const GuiContent& content, LayoutOptions options)
{
    return Button(content, Gui::Skin().button, options);
}

bool GuiLayout::Button(const GuiContent& content, const GuiStyle& style, LayoutOptions options)
{
    Rect rect;
    // The short circuit keeps Gui::Button from running in a layout pass, where the result is
    // false.
    return PlaceLeaf(content, style, options, rect) && Gui::Button(rect, content, style);
}

bool GuiLayout::Toggle(bool value, const GuiContent& content, LayoutOptions options)
{
    return Toggle(value, content, Gui::Skin().toggle, options);
}

bool GuiLayout::Toggle(bool value, const GuiContent& content, const GuiStyle& style, LayoutOptions options)
{
    Rect rect;
    // A layout pass returns the caller's own value, so storing the result back each pass does not
    // change the state.
    return PlaceLeaf(content, style, options, rect) ? Gui::Toggle(rect, value, content, style) : value;
}

bool GuiLayout::EditTextField(std::string& text, LayoutOptions options)
{
    return EditTextField(text, Gui::Skin().textField, options);
}

bool GuiLayout::EditTextField(std::string& text, const GuiStyle& style, LayoutOptions options)
{
    Rect rect;
    // The field is measured with its current text, so its natural size follows what has been typed
    // up to the last layout pass.
    return PlaceLeaf(GuiContent(text), style, options, rect) && Gui::EditTextField(rect, text, style);
}

std::string GuiLayout::TextField(std::string_view text, LayoutOptions options)
{
    return TextField(text, Gui::Skin().textField, options);
}

std::string GuiLayout::TextField(std::string_view text, const GuiStyle& style, LayoutOptions options)
{
    // Edits work on a copy; in a layout pass that copy comes back as it was passed in.
    std::string edited(text);
    EditTextField(edited, style, options);
    return edited;
}

bool GuiLayout::EditTextArea(std::string& text, LayoutOptions options)
{
    Rect rect;
    const GuiStyle& style = Gui::Skin().textArea;
    return PlaceLeaf(GuiContent(text), style, options, rect) && Gui::EditTextArea(rect, text, style);
}

std::string GuiLayout::TextArea(std::string_view text, LayoutOptions options)
{
    return TextArea(text, Gui::Skin().textArea, options);
}

std::string GuiLayout::TextArea(std::string_view text, const GuiStyle& style, LayoutOptions options)
{
    std::string edited(text);
    Rect rect;
    if (PlaceLeaf(GuiContent(edited), style, options, rect))
        Gui::EditTextArea(rect, edited, style);
    return edited;
}

float GuiLayout::HorizontalSlider(float value, float left, float right, LayoutOptions options)
{
    const GuiStyle& style = Gui::Skin().horizontalSlider;
    Rect rect;
    // The style only supplies the measurements for layout; Gui::HorizontalSlider is not given it.
    return PlaceLeaf(GuiContent(), style, options, rect) ? Gui::HorizontalSlider(rect, value, left, right) : value;
}

int GuiLayout::Toolbar(int selected, std::span<const GuiContent> captions, LayoutOptions options)
{
    const GuiStyle& style = Gui::Skin().button;
    // The toolbar is as wide as its widest caption times the number of buttons.
    float widest = 0.0f;
    // Three captions 40, 60 and 50 wide and 20 high ask for 3 * 60 = 180 by 20, so that equal
    // buttons fit the widest caption. Without captions the size is zero.
    float height = 0.0f;
    for (const GuiContent& caption : captions)
    {
        const Vector2 size = style.CalcSize(caption);
        widest = std::max(widest, size.x);
        height = std::max(height, size.y);
    }
    GuiSystem& gui = GuiSystem::Current();
    const Rect rect =
        gui.Layout().SizedLeaf(Vector2(widest * static_cast<float>(captions.size()), height), style, options);
    if (gui.Layout().IsLayoutPass())
    {
        // One id stands for the whole toolbar, however many captions it has.
        gui.GetControlId(FocusType::Passive);
        return selected;
    }
    return Gui::Toolbar(rect, selected, captions, style);
}

void GuiLayout::Space(float pixels)
{
    GuiSystem::Current().Layout().Space(pixels);
}

void GuiLayout::FlexibleSpace()
{
    GuiSystem::Current().Layout().FlexibleSpace();
}

void GuiLayout::BeginVertical(LayoutOptions options)
{
    BeginGroup(LayoutKind::Vertical, GuiStyle::None(), options);
}

void GuiLayout::BeginVertical(const GuiStyle& style, LayoutOptions options)
{
    BeginGroup(LayoutKind::Vertical, style, options);
}

void GuiLayout::EndVertical()
{
    GuiSystem::Current().Layout().EndGroup(LayoutKind::Vertical);
}

void GuiLayout::BeginHorizontal(LayoutOptions options)
{
    BeginGroup(LayoutKind::Horizontal, GuiStyle::None(), options);
}

void GuiLayout::BeginHorizontal(const GuiStyle& style, LayoutOptions options)
{
    BeginGroup(LayoutKind::Horizontal, style, options);
}

void GuiLayout::EndHorizontal()
{
    GuiSystem::Current().Layout().EndGroup(LayoutKind::Horizontal);
}

void GuiLayout::BeginArea(const Rect& position)
{
    BeginArea(position, GuiStyle::None());
}

void GuiLayout::BeginArea(const Rect& position, const GuiStyle& style)
{
    GuiSystem& gui = GuiSystem::Current();
    // The background uses the caller's coordinates, so it has to be drawn before PushGroup moves
    // the GUI space.
    if (&style != &GuiStyle::None())
        style.Draw(position, GuiContent(), false, false, false, false);
    // The layout starts at (0, 0) because PushGroup already shifts the space to the area's corner.
    // For an area at (100, 50), a root at that position would move the controls by the offset
    // twice.
    gui.Layout().BeginArea(Rect(0.0f, 0.0f, position.width, position.height), style);
    gui.PushGroup(position);
}

void GuiLayout::EndArea()
{
    GuiSystem& gui = GuiSystem::Current();
    // The layout cache checks the nesting first: a mismatched call throws here, before the GUI
    // group is popped.
    gui.Layout().EndArea();
    gui.PopGroup();
}

Vector2 GuiLayout::BeginScrollView(Vector2 scroll, LayoutOptions options)
{
    GuiSystem& gui = GuiSystem::Current();
    Rect view;
    Rect content;
    // `view` is the visible rectangle in the enclosing group, `content` the area that scrolls
    // behind it.
    gui.Layout().BeginScrollView(gui.Skin().scrollView, options, view, content);
    if (gui.Layout().IsLayoutPass())
    {
        // The ids Gui::BeginScrollView takes: the view's and its two scrollbars'.
        for (int i = 0; i < 3; ++i)
            gui.GetControlId(FocusType::Passive);
        return scroll;
    }
    // Only the content's size is passed on, because its controls are laid out in a space that
    // starts at (0, 0).
    return Gui::BeginScrollView(view, scroll, Rect(0.0f, 0.0f, content.width, content.height));
}

void GuiLayout::EndScrollView()
{
    GuiSystem& gui = GuiSystem::Current();
    const bool layoutPass = gui.Layout().IsLayoutPass();
    gui.Layout().EndScrollView();
    // Gui::BeginScrollView did not run in a layout pass, so there is nothing to end on that side.
    if (!layoutPass)
        Gui::EndScrollView(true);
}

Rect GuiLayout::GetRect(const GuiContent& content, const GuiStyle& style, LayoutOptions options)
{
    // Takes a layout entry but no control id, unlike PlaceLeaf, so the call leaves the ids of the
    // controls after it where they are.
    return GuiSystem::Current().Layout().Leaf(content, style, options);
}

Rect GuiLayout::GetLastRect()
{
    return GuiSystem::Current().Layout().LastRect();
}

} // namespace Engine
