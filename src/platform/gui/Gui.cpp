/*
 * Implements immediate-mode controls: a call reacts to the current event, draws the control and
 * returns its new value or whether it was used. What must last between calls, such as the hot
 * control, the keyboard focus, the edit cursor and the open scroll views, lives in the current
 * GuiSystem, while the values belong to the caller. A press stores the control's id as hot, and
 * the drag and release are recognised by that id, so a control needs the same id throughout a
 * gesture. Most public functions only fill in a style from the skin or forward to the system.
 */
#include "platform/gui/Gui.h"

#include "platform/gui/GuiCommands.h"
#include "platform/gui/GuiSystem.h"

#include <algorithm>

namespace Engine
{

namespace
{
// Distance a scroll view moves per unit of wheel delta: a delta of 3 moves it by 60.
constexpr float ScrollWheelStep = 20.0f;

GuiSystem& Current()
{
    return GuiSystem::Current();
}

/// Press inside, release inside: true on the release of a click.
bool ClickBehaviour(GuiSystem& gui, int id, const Rect& position)
{
    GuiEvent& event = gui.CurrentEvent();
    switch (event.type)
    {
    case EventType::MouseDown:
        if (gui.Enabled() && event.button == 0 && gui.MouseOver(position))
        {
            // Once hot, the control gets the drags and the release wherever the pointer is, so a
            // press that slides off the control still ends properly.
            gui.SetHotControl(id);
            event.Use();
        }
        return false;
    case EventType::MouseDrag:
        if (gui.HotControl() == id)
            event.Use();
        return false;
    case EventType::MouseUp:
        if (gui.HotControl() != id)
            return false;
        gui.SetHotControl(0);
        event.Use();
        // A release outside has also cleared the hot control and used the event, but it doesn't
        // count as a click. That lets the user back out of a press.
        return gui.MouseOver(position);
    default:
        return false;
    }
}

// Maps the mouse to a value so that the thumb's centre follows the pointer. Take a horizontal
// slider at x 0, 120 wide, with a thumb of 20 and a range of 0 to 10: the travel is 100, and a
// mouse at x 60 gives (60 - 0 - 10) / 100 = 0.5, so the value is 5 and the thumb is drawn from 50
// to 70.
float SliderBehaviour(GuiSystem& gui, int id, const Rect& position, float value, float start, float end,
                      const GuiStyle& slider, const GuiStyle& thumb, bool horizontal)
{
    GuiEvent& event = gui.CurrentEvent();
    // Without a fixed size in its style the thumb is as long as the slider is thick, which makes
    // it square.
    const float thumbSize = horizontal ? (thumb.fixedWidth > 0 ? thumb.fixedWidth : position.height)
                                       : (thumb.fixedHeight > 0 ? thumb.fixedHeight : position.width);
    const float origin = horizontal ? position.x : position.y;
    const float travel = std::max(0.0f, (horizontal ? position.width : position.height) - thumbSize);
    auto valueAt = [&](Vector2 mouse)
    {
        // The thumb fills the whole bar, so there is nowhere to drag it; this also avoids dividing
        // by zero below.
        if (travel <= 0.0f)
            return start;
        const float t = std::clamp(((horizontal ? mouse.x : mouse.y) - origin - thumbSize / 2.0f) / travel, 0.0f, 1.0f);
        // Holds for reversed ranges too: from 10 to 0, a quarter of the way along gives 7.5.
        return start + (end - start) * t;
    };
    // Kept to tell a change made by the user from the value passed in. An incoming value outside
    // the range is returned as it is; only the thumb's place is clamped.
    const float before = value;
    switch (event.type)
    {
    case EventType::MouseDown:
        if (gui.Enabled() && event.button == 0 && gui.MouseOver(position))
        {
            gui.SetHotControl(id);
            // A press anywhere on the bar, not just on the thumb, jumps to that place at once.
            value = valueAt(event.mousePosition);
            event.Use();
        }
        break;
    case EventType::MouseDrag:
        if (gui.HotControl() == id)
        {
            value = valueAt(event.mousePosition);
            event.Use();
        }
        break;
    case EventType::MouseUp:
        if (gui.HotControl() == id)
        {
            gui.SetHotControl(0);
            event.Use();
        }
        break;
    default:
        break;
    }
    if (value != before)
        gui.Changed() = true;
    slider.Draw(position, GuiContent(), id);
    // Inverse of valueAt. A range of no length, such as that of a scroll bar shown for content
    // that fits, puts the thumb at the start instead of dividing by zero.
    const float t = end != start ? std::clamp((value - start) / (end - start), 0.0f, 1.0f) : 0.0f;
    const Rect thumbRect = horizontal ? Rect(origin + travel * t, position.y, thumbSize, position.height)
                                      : Rect(position.x, origin + travel * t, position.width, thumbSize);
    thumb.Draw(thumbRect, GuiContent(), id);
    return value;
}

// Text editing of the focused field.

std::size_t PreviousCodePoint(const std::string& text, std::size_t index)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so the loop steps back until it stands on a
    // byte that isn't one. In a text of just the bytes C3 A9, index 2 goes past A9 and stops at 0.
    // All the work is in the condition, and index 0 stays 0.
    while (index > 0 && (static_cast<unsigned char>(text[--index]) & 0xC0u) == 0x80u)
    {
    }
    return index;
}

std::size_t NextCodePoint(const std::string& text, std::size_t index)
{
    if (index >= text.size())
        return text.size();
    // The cap keeps the index inside a text that ends in the middle of a sequence.
    return std::min(text.size(),
                    index + static_cast<std::size_t>(Detail::Utf8Length(static_cast<unsigned char>(text[index]))));
}

// Appends a code point as one to four bytes: the first byte's high bits tell the length, and each
// further byte carries six bits. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80)
        out.push_back(static_cast<char>(code));
    else if (code < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    else if (code < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

/// Inserts at the cursor, replacing everything when all is selected.
void InsertText(GuiSystem& gui, std::string& text, std::string_view inserted)
{
    // A reference into the system's edit state, so the moves below last until the next event. The
    // cursor counts bytes, not characters.
    std::size_t& cursor = gui.EditCursor();
    if (gui.EditSelectsAll())
    {
        text.clear();
        cursor = 0;
        gui.EditSelectsAll() = false;
    }
    // std::string::insert throws when the position lies past the end, which is why TextControl
    // caps the cursor before any editing.
    text.insert(cursor, inserted);
    cursor += inserted.size();
}

/// Removes the selection, or the code point before (`backwards`) or at the cursor.
bool EraseText(GuiSystem& gui, std::string& text, bool backwards)
{
    std::size_t& cursor = gui.EditCursor();
    if (gui.EditSelectsAll())
    {
        gui.EditSelectsAll() = false;
        cursor = 0;
        // Clearing a text that was already empty is not reported as a change.
        const bool had = !text.empty();
        text.clear();
        return had;
    }
    // With the cursor at byte 3 of a text made of "a" and a two-byte character, going backwards
    // erases bytes 1 and 2. At either end of the text the two bounds meet and nothing is removed.
    const std::size_t from = backwards ? PreviousCodePoint(text, cursor) : cursor;
    const std::size_t to = backwards ? cursor : NextCodePoint(text, cursor);
    if (from == to)
        return false;
    text.erase(from, to - from);
    cursor = from;
    return true;
}

// Decides which commands a focused field claims, for both validating and executing. EditEvent
// treats a name it has no branch for as a delete, so a command added here needs its own branch
// there.
bool IsTextCommand(std::string_view name)
{
    return name == GuiCommands::SelectAll || name == GuiCommands::Copy || name == GuiCommands::Cut ||
           name == GuiCommands::Paste || name == GuiCommands::Delete || name == GuiCommands::SoftDelete;
}

/// Handles the focused field's key or command; true when the event was the field's.
bool EditEvent(GuiSystem& gui, std::string& text, bool multiline, bool& changed)
{
    // `changed` is written only on the paths that can edit the text, so the caller has to start it
    // at false.
    GuiEvent& event = gui.CurrentEvent();
    std::size_t& cursor = gui.EditCursor();
    if (event.type == EventType::ExecuteCommand)
    {
        const std::string_view name = event.commandName;
        if (name == GuiCommands::SelectAll)
            gui.EditSelectsAll() = true;
        else if (name == GuiCommands::Copy || name == GuiCommands::Cut)
        {
            // Copy and Cut take the whole text, whether or not it is marked as selected; the edit
            // state has no partial selection.
            gui.SetClipboard(text);
            if (name == GuiCommands::Cut)
            {
                changed = !text.empty();
                text.clear();
                cursor = 0;
            }
        }
        else if (name == GuiCommands::Paste)
        {
            std::string pasted = gui.Clipboard();
            // A single-line field has to stay on one line, so a pasted "a\r\nb" goes in as "ab".
            if (!multiline)
                std::erase_if(pasted, [](char c) { return c == '\n' || c == '\r'; });
            InsertText(gui, text, pasted);
            changed = !pasted.empty();
        }
        else
            changed = EraseText(gui, text, false);
        return true;
    }
    switch (event.keyCode)
    {
    case KeyCode::Backspace:
        changed = EraseText(gui, text, true);
        return true;
    case KeyCode::Delete:
        changed = EraseText(gui, text, false);
        return true;
    case KeyCode::LeftArrow:
        // With everything selected, an arrow drops the selection and goes to the text's start or
        // end instead of moving by one character.
        cursor = gui.EditSelectsAll() ? 0 : PreviousCodePoint(text, cursor);
        gui.EditSelectsAll() = false;
        return true;
    case KeyCode::RightArrow:
        cursor = gui.EditSelectsAll() ? text.size() : NextCodePoint(text, cursor);
        gui.EditSelectsAll() = false;
        return true;
    case KeyCode::Home:
        cursor = 0;
        gui.EditSelectsAll() = false;
        return true;
    case KeyCode::End:
        cursor = text.size();
        gui.EditSelectsAll() = false;
        return true;
    case KeyCode::Escape:
        // Gives up the focus only; edits made so far stay in the text.
        gui.SetKeyboardControl(0);
        return true;
    case KeyCode::Return:
        // A single-line field leaves Return unused, so other code can still react to it.
        if (!multiline)
            return false;
        InsertText(gui, text, "\n");
        changed = true;
        return true;
    default:
        break;
    }
    // Control characters, including 0 and Tab, are not typed, and the event stays unused for
    // others.
    if (event.character < 0x20 || event.character == 0x7F)
        return false;
    std::string typed;
    AppendUtf8(typed, event.character);
    InsertText(gui, text, typed);
    changed = true;
    return true;
}

// Shared body of the text fields and areas. The steps depend on their order: the edit state is
// taken over and the cursor capped before the event is handled, and the text is drawn last so that
// it shows the edit just made.
bool TextControl(const Rect& position, std::string& text, const GuiStyle& style, bool multiline)
{
    GuiSystem& gui = Current();
    GuiEvent& event = gui.CurrentEvent();
    const int id = gui.GetControlId(FocusType::Keyboard);
    if (gui.KeyboardControl() == id && gui.EditControl() != id)
    {
        // Focus came from FocusControl or SetKeyboardControl: the cursor starts at the end.
        gui.EditControl() = id;
        gui.EditCursor() = text.size();
        gui.EditSelectsAll() = false;
    }
    // The caller owns the text and may have passed a shorter one than last time, which would leave
    // the cursor past its end.
    if (gui.EditControl() == id)
        gui.EditCursor() = std::min(gui.EditCursor(), text.size());
    bool changed = false;
    // A disabled field may keep the keyboard control, but it ignores keys and commands.
    const bool focused = gui.KeyboardControl() == id && gui.Enabled();
    switch (event.type)
    {
    case EventType::MouseDown:
        // A press with any button takes the focus and puts the cursor at the end, wherever in the
        // field it landed. Pressing a field that already has the focus does the same and drops the
        // selection.
        if (gui.Enabled() && gui.MouseOver(position))
        {
            gui.SetKeyboardControl(id);
            gui.EditControl() = id;
            gui.EditCursor() = text.size();
            gui.EditSelectsAll() = false;
            event.Use();
        }
        break;
    case EventType::KeyDown:
    case EventType::ExecuteCommand:
        // EditEvent comes last because it edits the text: the checks before it must have passed.
        // The event is used only if the field handled it.
        if (focused && (event.type == EventType::KeyDown || IsTextCommand(event.commandName)) &&
            EditEvent(gui, text, multiline, changed))
            event.Use();
        break;
    case EventType::ValidateCommand:
        // Only claims the command; the text is edited when ExecuteCommand arrives.
        if (focused && IsTextCommand(event.commandName))
            event.Use();
        break;
    default:
        break;
    }
    // A press anywhere else takes the focus away.
    if (gui.PassType() == EventType::MouseDown && gui.KeyboardControl() == id && !gui.MouseOver(position))
        gui.SetKeyboardControl(0);
    // The flag is raised here but not lowered, so one check can cover several controls drawn in a
    // row.
    if (changed)
        gui.Changed() = true;
    style.Draw(position, GuiContent(text), id);
    return changed;
}
} // namespace

GuiEvent& Gui::CurrentEvent()
{
    return Current().CurrentEvent();
}

Color Gui::GetColor()
{
    return Current().Tint();
}

void Gui::SetColor(const Color& color)
{
    Current().Tint() = color;
}

bool Gui::Enabled()
{
    return Current().Enabled();
}

// Disabled controls start no new press and text fields take no input. A press that is already
// under way still gets its drags and release, since those check only the hot control.
void Gui::SetEnabled(bool enabled)
{
    Current().Enabled() = enabled;
}

bool Gui::Changed()
{
    return Current().Changed();
}

// The controls only ever set the flag to true, so pass false before a group of controls to find
// out whether that group changed anything.
void Gui::SetChanged(bool changed)
{
    Current().Changed() = changed;
}

const Matrix4x4& Gui::GetMatrix()
{
    return Current().Matrix();
}

void Gui::SetMatrix(const Matrix4x4& matrix)
{
    Current().SetMatrix(matrix);
}

GuiSkin& Gui::Skin()
{
    return Current().Skin();
}

void Gui::SetSkin(GuiSkin* skin)
{
    Current().SetSkin(skin);
}

void Gui::Label(const Rect& position, const GuiContent& content)
{
    Label(position, content, Skin().label);
}

void Gui::Label(const Rect& position, const GuiContent& content, const GuiStyle& style)
{
    GuiSystem& gui = Current();
    // The id goes unused: a label reacts to no event and draws with all four state flags off.
    gui.GetControlId(FocusType::Passive);
    style.Draw(position, content, false, false, false, false);
}

void Gui::Box(const Rect& position, const GuiContent& content)
{
    Box(position, content, Skin().box);
}

void Gui::Box(const Rect& position, const GuiContent& content, const GuiStyle& style)
{
    Label(position, content, style);
}

bool Gui::Button(const Rect& position, const GuiContent& content)
{
    return Button(position, content, Skin().button);
}

bool Gui::Button(const Rect& position, const GuiContent& content, const GuiStyle& style)
{
    GuiSystem& gui = Current();
    const int id = gui.GetControlId(FocusType::Passive);
    // Input comes before drawing, so the button is drawn after any change this event made to the
    // hot control.
    const bool clicked = ClickBehaviour(gui, id, position);
    style.Draw(position, content, id);
    return clicked;
}

bool Gui::Toggle(const Rect& position, bool value, const GuiContent& content)
{
    return Toggle(position, value, content, Skin().toggle);
}

bool Gui::Toggle(const Rect& position, bool value, const GuiContent& content, const GuiStyle& style)
{
    GuiSystem& gui = Current();
    const int id = gui.GetControlId(FocusType::Passive);
    if (ClickBehaviour(gui, id, position))
    {
        // Flipped before the draw, so the new state shows at once. The toggle itself stores
        // nothing: a caller that drops the returned value gets the old state back on the next
        // call.
        value = !value;
        gui.Changed() = true;
    }
    style.Draw(position, content, id, value);
    return value;
}

bool Gui::EditTextField(const Rect& position, std::string& text)
{
    return TextControl(position, text, Skin().textField, false);
}

bool Gui::EditTextField(const Rect& position, std::string& text, const GuiStyle& style)
{
    return TextControl(position, text, style, false);
}

bool Gui::EditTextArea(const Rect& position, std::string& text)
{
    return TextControl(position, text, Skin().textArea, true);
}

bool Gui::EditTextArea(const Rect& position, std::string& text, const GuiStyle& style)
{
    return TextControl(position, text, style, true);
}

std::string Gui::TextField(const Rect& position, std::string_view text)
{
    return TextField(position, text, Skin().textField);
}

std::string Gui::TextField(const Rect& position, std::string_view text, const GuiStyle& style)
{
    std::string edited(text);
    // Works on a copy, so the caller's text stays as it was. The result is dropped here; a caller
    // can compare the texts or read Gui::Changed.
    TextControl(position, edited, style, false);
    return edited;
}

std::string Gui::TextArea(const Rect& position, std::string_view text)
{
    return TextArea(position, text, Skin().textArea);
}

std::string Gui::TextArea(const Rect& position, std::string_view text, const GuiStyle& style)
{
    std::string edited(text);
    TextControl(position, edited, style, true);
    return edited;
}

float Gui::HorizontalSlider(const Rect& position, float value, float left, float right)
{
    return HorizontalSlider(position, value, left, right, Skin().horizontalSlider, Skin().horizontalSliderThumb);
}

float Gui::HorizontalSlider(const Rect& position, float value, float left, float right, const GuiStyle& slider,
                            const GuiStyle& thumb)
{
    GuiSystem& gui = Current();
    return SliderBehaviour(gui, gui.GetControlId(FocusType::Passive), position, value, left, right, slider, thumb,
                           true);
}

// `top` is the value at the rectangle's smallest y and `bottom` the one at its largest; `top` may
// be the greater of the two.
float Gui::VerticalSlider(const Rect& position, float value, float top, float bottom)
{
    return VerticalSlider(position, value, top, bottom, Skin().verticalSlider, Skin().verticalSliderThumb);
}

float Gui::VerticalSlider(const Rect& position, float value, float top, float bottom, const GuiStyle& slider,
                          const GuiStyle& thumb)
{
    GuiSystem& gui = Current();
    return SliderBehaviour(gui, gui.GetControlId(FocusType::Passive), position, value, top, bottom, slider, thumb,
                           false);
}

int Gui::Toolbar(const Rect& position, int selected, std::span<const GuiContent> captions)
{
    return Toolbar(position, selected, captions, Skin().button);
}

int Gui::Toolbar(const Rect& position, int selected, std::span<const GuiContent> captions, const GuiStyle& style)
{
    GuiSystem& gui = Current();
    // Taken before the empty check, so the toolbar uses one id whether or not it has captions.
    const int id = gui.GetControlId(FocusType::Passive);
    if (captions.empty())
        return selected;
    const float width = position.width / static_cast<float>(captions.size());
    // Three captions in a width of 300 give cells at offsets 0, 100 and 200. Setting the lowest
    // bit keeps a button's id from being 0, which stands for no hot control, and the mask keeps it
    // from being negative.
    for (std::size_t i = 0; i < captions.size(); ++i)
    {
        const Rect cell(position.x + width * static_cast<float>(i), position.y, width, position.height);
        // One id per button, derived from the toolbar's.
        const int buttonId =
            static_cast<int>((static_cast<unsigned>(id) + static_cast<unsigned>(i) * 7919u) | 1u) & 0x7FFFFFFF;
        // The click test comes first because every cell, the selected one included, has to handle
        // its press and release. Clicking the selected button uses the event but reports no
        // change.
        if (ClickBehaviour(gui, buttonId, cell) && selected != static_cast<int>(i))
        {
            selected = static_cast<int>(i);
            gui.Changed() = true;
        }
        style.Draw(cell, captions[i], buttonId, selected == static_cast<int>(i));
    }
    return selected;
}

Vector2 Gui::BeginScrollView(const Rect& position, Vector2 scroll, const Rect& viewRect, bool alwaysShowHorizontal,
                             bool alwaysShowVertical)
{
    GuiSystem& gui = Current();
    // All three ids are taken even when no bar shows, so a bar that appears or goes doesn't alter
    // how many ids the view uses.
    const int id = gui.GetControlId(FocusType::Passive);
    const int verticalId = gui.GetControlId(FocusType::Passive);
    const int horizontalId = gui.GetControlId(FocusType::Passive);
    // Picks up an offset that EndScrollView stored under this id after a wheel turn; that call has
    // no way to return it to the caller.
    gui.TakeScroll(id, scroll);
    const GuiStyle& verticalBar = Skin().verticalScrollbar;
    const GuiStyle& horizontalBar = Skin().horizontalScrollbar;
    // Each bar takes room from the view, which may make the other one needed.
    bool vertical = alwaysShowVertical || viewRect.height > position.height;
    const bool horizontal =
        alwaysShowHorizontal || viewRect.width > position.width - (vertical ? verticalBar.fixedWidth : 0.0f);
    // The second look is needed when only the horizontal bar was required at first. With a 100 by
    // 100 view, 15-wide bars and content of 120 by 95, the height fits until the horizontal bar
    // leaves 85, and then the vertical bar is needed too. No third look is needed, as both bars
    // are on by then.
    vertical = vertical || viewRect.height > position.height - (horizontal ? horizontalBar.fixedHeight : 0.0f);
    Rect clip = position;
    if (vertical)
        clip.width = std::max(0.0f, clip.width - verticalBar.fixedWidth);
    if (horizontal)
        clip.height = std::max(0.0f, clip.height - horizontalBar.fixedHeight);
    // In that example the clip is 85 by 85, so the limits are 35 and 10. Content that fits has a
    // limit of 0.
    const Vector2 maxScroll(std::max(0.0f, viewRect.width - clip.width), std::max(0.0f, viewRect.height - clip.height));
    // The offset may be stale, for example after the content shrank or the view grew.
    scroll.x = std::clamp(scroll.x, 0.0f, maxScroll.x);
    scroll.y = std::clamp(scroll.y, 0.0f, maxScroll.y);
    // A scroll bar is a slider from 0 to the scroll limit. It lies beside the clip area and is
    // only as long as that, which leaves the corner free when both bars show.
    if (vertical)
        scroll.y = SliderBehaviour(gui, verticalId, Rect(clip.xMax(), position.y, verticalBar.fixedWidth, clip.height),
                                   scroll.y, 0.0f, maxScroll.y, verticalBar, Skin().verticalScrollbarThumb, false);
    if (horizontal)
        scroll.x =
            SliderBehaviour(gui, horizontalId, Rect(position.x, clip.yMax(), clip.width, horizontalBar.fixedHeight),
                            scroll.x, 0.0f, maxScroll.x, horizontalBar, Skin().horizontalScrollbarThumb, true);
    // Kept for EndScrollView, which gets no arguments about the view. This push and the group
    // below are both undone there, so every begin needs its end.
    gui.ScrollViews().push_back({id, position, scroll, maxScroll});
    gui.PushGroup(clip, scroll + viewRect.position());
    return scroll;
}

void Gui::EndScrollView(bool handleScrollWheel)
{
    GuiSystem& gui = Current();
    if (gui.ScrollViews().empty())
        throw InvalidOperationException("EndScrollView was called without a matching BeginScrollView.");
    // A copy, because pop_back destroys the entry.
    const GuiSystem::OpenScrollView view = gui.ScrollViews().back();
    gui.ScrollViews().pop_back();
    // The group has to be closed before the hit test below: the view's rectangle is in the
    // coordinates outside it.
    gui.PopGroup();
    GuiEvent& event = gui.CurrentEvent();
    if (!handleScrollWheel || event.type != EventType::ScrollWheel || !gui.MouseOver(view.position))
        return;
    // From an offset of 50 with a limit of 100, a wheel delta of 3 asks for 110 and gets 100.
    const Vector2 scrolled(std::clamp(view.scroll.x + event.delta.x * ScrollWheelStep, 0.0f, view.maxScroll.x),
                           std::clamp(view.scroll.y + event.delta.y * ScrollWheelStep, 0.0f, view.maxScroll.y));
    // A view already at its limit leaves the event unused, so an enclosing scroll view, which ends
    // later, can scroll instead.
    if (scrolled == view.scroll)
        return;
    gui.SetScroll(view.id, scrolled);
    event.Use();
}

void Gui::BeginGroup(const Rect& position)
{
    Current().PushGroup(position);
}

void Gui::EndGroup()
{
    Current().PopGroup();
}

void Gui::DrawTexture(const Rect& position, const Texture* texture)
{
    GuiSystem& gui = Current();
    if (texture != nullptr)
        gui.DrawTexture(position, texture, gui.Tint());
}

void Gui::DrawLine(Vector2 from, Vector2 to, const Color& color)
{
    Current().DrawLine(from, to, color, false);
}

void Gui::DrawScreenLine(Vector2 from, Vector2 to, const Color& color)
{
    Current().DrawLine(from, to, color, true);
}

Rect Gui::Window(int id, const Rect& position, FunctionRef<void(int)> draw, std::string_view title)
{
    return Window(id, position, draw, title, Skin().window);
}

Rect Gui::Window(int id, const Rect& position, FunctionRef<void(int)> draw, std::string_view title,
                 const GuiStyle& style)
{
    return Current().Window(id, position, draw, title, style);
}

void Gui::DragWindow()
{
    // A handle far larger than a window, so a drag can start anywhere in it.
    DragWindow(Rect(0.0f, 0.0f, 1.0e6f, 1.0e6f));
}

void Gui::DragWindow(const Rect& handle)
{
    Current().DragWindow(handle);
}

void Gui::BringWindowToFront(int id)
{
    Current().BringWindowToFront(id);
}

void Gui::FocusWindow(int id)
{
    Current().FocusWindow(id);
}

void Gui::UnfocusWindow()
{
    Current().UnfocusWindow();
}

void Gui::SetNextControlName(std::string_view name)
{
    Current().SetNextControlName(name);
}

std::string_view Gui::GetNameOfFocusedControl()
{
    return Current().NameOfFocusedControl();
}

void Gui::FocusControl(std::string_view name)
{
    Current().FocusControl(name);
}

// ---------------------------------------------------------------------------------------------

int GuiUtility::GetControlId(FocusType focus)
{
    return Current().GetControlId(focus);
}

int GuiUtility::HotControl()
{
    return Current().HotControl();
}

// An id of 0 means that no control is hot, which is how the controls let go after a release.
void GuiUtility::SetHotControl(int id)
{
    Current().SetHotControl(id);
}

int GuiUtility::KeyboardControl()
{
    return Current().KeyboardControl();
}

// An id of 0 takes the focus away. A text field given the focus this way puts its cursor at the
// end the next time it is called.
void GuiUtility::SetKeyboardControl(int id)
{
    Current().SetKeyboardControl(id);
}

Vector2 GuiUtility::GuiToScreenPoint(Vector2 point)
{
    return Current().GuiToScreen(point);
}

Vector2 GuiUtility::ScreenToGuiPoint(Vector2 point)
{
    return Current().ScreenToGui(point);
}

void GuiUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivot)
{
    GuiSystem& gui = Current();
    // Scales the screen around the pivot's screen point, so the pivot stays where it is.
    const Vector2 fixed = gui.GuiToScreen(pivot);
    const Vector3 at(fixed.x, fixed.y, 0.0f);
    // Read from right to left: the current matrix applies first, then the pivot moves to the
    // origin, the scale applies and the pivot moves back. With the pivot at screen x 100 and a
    // scale of 2, a point at 110 becomes 10, then 20, then 120, while the pivot stays at 100.
    // Repeated calls add up.
    gui.SetMatrix(Matrix4x4::Translate(at) * Matrix4x4::Scale(Vector3(scale.x, scale.y, 1.0f)) *
                  Matrix4x4::Translate(at * -1.0f) * gui.Matrix());
}

// The same clipboard that Copy, Cut and Paste use in the text fields.
std::string GuiUtility::SystemCopyBuffer()
{
    return Current().Clipboard();
}

void GuiUtility::SetSystemCopyBuffer(std::string text)
{
    Current().SetClipboard(std::move(text));
}

} // namespace Engine
