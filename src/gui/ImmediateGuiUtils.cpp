/*
 * Supplies shared styles, drawing helpers, controls and rectangle arithmetic for immediate-mode
 * GUI code. Styles, textures and the line material are created on first use and kept in
 * function-level statics, so callers receive references to shared objects. The drawing helpers set
 * the GUI colour around each tinted box and put the caller's colour back before drawing text. The
 * two labelled sliders share one routine that joins a text field with a slider. Points given in
 * input coordinates have their y flipped against the screen height before use.
 */
#include "gui/ImmediateGuiUtils.h"

#include "core/TarnMath.h"
#include "platform/core/Format.h"
#include "platform/gui/Gui.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/world/Headset.h"

#include <charconv>
#include <memory>

namespace Tarn::Core::ImmediateGui
{

using Engine::Color;
using Engine::Gui;
using Engine::GuiContent;
using Engine::GuiLayout;
using Engine::GuiStyle;
using Engine::Rect;
using Engine::TextAnchor;
using Engine::Vector2;

namespace
{
GuiStyle TextColorStyle(const char* name, const Color& color, TextAnchor alignment = TextAnchor::UpperLeft)
{
    GuiStyle style(name);
    style.normal.textColor = color;
    // Hover gets the same colour, so the text does not change under the pointer.
    style.hover.textColor = color;
    style.alignment = alignment;
    style.fontSize = ImmediateGuiUtils::FONT_SIZE;
    return style;
}

std::unique_ptr<Engine::Texture2D> MakeTexture(int size)
{
    auto texture = std::make_unique<Engine::Texture2D>(size, size);
    // Point filtering keeps the hard pixel edges of these tiny textures when they are stretched.
    texture->SetFilterMode(Engine::FilterMode::Point);
    texture->SetHideFlags(Engine::HideFlags::HideAndDontSave);
    return texture;
}

// Keeps the texture beside the style, whose backgrounds point to it without owning it.
struct CircleResources
{
    std::unique_ptr<Engine::Texture2D> texture;
    GuiStyle style{"circle"};
};

CircleResources& Circle()
{
    // Built on the first call; the texture stays empty until GenerateCircle fills it.
    static CircleResources circle;
    return circle;
}

std::unique_ptr<Engine::Material>& LineMaterialHolder()
{
    // Returned by reference to the owning pointer, so DrawLine can fill it and LineMaterial can
    // look at it.
    static std::unique_ptr<Engine::Material> material;
    return material;
}

char LowerAscii(char c) noexcept
{
    // Bytes outside A to Z pass through unchanged, including those of multi-byte UTF-8 characters.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// Whether `text` contains `filter`, ignoring ASCII case.
bool ContainsIgnoringCase(std::string_view text, std::string_view filter) noexcept
{
    if (filter.size() > text.size())
        return false;
    // Tries each start at which the filter still fits: "DOW" in "Window" is tried at 0 to 3 and
    // matches at 3. An empty filter matches at once.
    for (std::size_t start = 0; start + filter.size() <= text.size(); ++start)
    {
        std::size_t i = 0;
        while (i < filter.size() && LowerAscii(text[start + i]) == LowerAscii(filter[i]))
            ++i;
        if (i == filter.size())
            return true;
    }
    return false;
}

float ScreenHeight()
{
    return static_cast<float>(Engine::Screen::Height());
}

/// The value's text for the field: ".0" appended when it has no decimal point.
std::string SliderText(float value)
{
    std::string text = Engine::Format("{0}", value);
    // Text formatted as "5" becomes "5.0", so the field shows that fractions are accepted.
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

/// The edited field text as a value ("0" appended after a final "."); the previous value when it
/// does not parse.
float ParseSliderText(std::string text, float previous)
{
    // Lets the user pause after typing the point: "3." is read as "3.0".
    if (!text.empty() && text.back() == '.')
        text += "0";
    float value = previous;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "3x" parses as 3 but stops early, so the previous value
    // stays. Empty text fails to parse and keeps it as well.
    return error == std::errc() && stop == end ? value : previous;
}

float SliderSnap(float sliderValue, float inc)
{
    // A step of zero or less turns snapping off.
    return inc > 0.0f ? TarnMath::RoundTo(sliderValue, inc) : sliderValue;
}

// Draws the caption, an editable number and a slider, and returns the new value. The inline form
// keeps all three in one row with fixed caption and field widths; the other puts the slider on a
// line below. At most one of the two inputs changes the value in a pass.
float Slider(float value, float min, float max, float inc, std::string_view label, bool inline_)
{
    // The GUI's changed flag is shared with the caller, so it is saved before being cleared for
    // the tests below.
    const bool changedBefore = Gui::Changed();
    if (!inline_)
        GuiLayout::BeginVertical();
    GuiLayout::BeginHorizontal();
    const std::string caption = std::string(label) + ":";
    if (inline_)
        GuiLayout::Label(caption, ImmediateGuiUtils::BlackTextStyle(), {GuiLayout::Width(100)});
    else
        GuiLayout::Label(caption, ImmediateGuiUtils::BlackTextStyle());
    // Cleared so that the next reading reports this text field alone.
    Gui::SetChanged(false);
    const std::string edited = inline_ ? GuiLayout::TextField(SliderText(value), {GuiLayout::Width(45)})
                                       : GuiLayout::TextField(SliderText(value));
    const bool fieldChanged = Gui::Changed();
    if (fieldChanged)
        value = ParseSliderText(edited, value);
    // Closing the row here puts the slider underneath; the inline form closes its row after the
    // slider.
    if (!inline_)
        GuiLayout::EndHorizontal();
    bool sliderChanged = false;
    // After an edit the slider is left out for this pass, so it cannot replace the typed number.
    if (!fieldChanged)
    {
        Gui::SetChanged(false);
        const float slid = GuiLayout::HorizontalSlider(value, min, max);
        sliderChanged = Gui::Changed();
        // Snapping applies only to a moved slider, so drawing the control does not by itself round
        // the caller's value.
        if (sliderChanged)
            value = SliderSnap(slid, inc);
    }
    if (inline_)
        GuiLayout::EndHorizontal();
    else
        GuiLayout::EndVertical();
    // Joins the saved flag with both inputs, so changes made by the caller's earlier controls are
    // not lost.
    Gui::SetChanged(changedBefore || fieldChanged || sliderChanged);
    return value;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Styles

const GuiStyle& ImmediateGuiUtils::BlackTextStyle()
{
    // Made on the first call and then shared, so the returned reference stays valid between GUI
    // passes.
    static const GuiStyle style = TextColorStyle("BlackTextStyle", Color::Black());
    return style;
}

const GuiStyle& ImmediateGuiUtils::CenteredBlackTextStyle()
{
    static const GuiStyle style = TextColorStyle("CenteredBlackTextStyle", Color::Black(), TextAnchor::MiddleCenter);
    return style;
}

const GuiStyle& ImmediateGuiUtils::CenteredBlackWrappedTextStyle()
{
    // The lambda runs once and lets the style be adjusted before it becomes const; the styles
    // below use the same pattern.
    static const GuiStyle style = []
    {
        GuiStyle made = TextColorStyle("CenteredBlackWrappedTextStyle", Color::Black(), TextAnchor::MiddleCenter);
        made.wordWrap = true;
        return made;
    }();
    return style;
}

const GuiStyle& ImmediateGuiUtils::LeftAlignedWrappedLabel()
{
    static const GuiStyle style = []
    {
        GuiStyle made("LeftAlignedWrappedLabel");
        made.normal.textColor = Color::Black();
        made.wordWrap = true;
        // Four pixels on every side keep wrapped text off the edges, and Clip cuts what does not
        // fit.
        made.padding = Engine::RectOffset(4, 4, 4, 4);
        made.clipping = Engine::TextClipping::Clip;
        return made;
    }();
    return style;
}

const GuiStyle& ImmediateGuiUtils::TextStyle()
{
    // No text colour is set here; this is the style DrawBox uses when the caller gives none.
    static const GuiStyle style = []
    {
        GuiStyle made("TextStyle");
        made.alignment = TextAnchor::UpperCenter;
        made.wordWrap = true;
        made.clipping = Engine::TextClipping::Clip;
        return made;
    }();
    return style;
}

const GuiStyle& ImmediateGuiUtils::TextStyleCenter()
{
    static const GuiStyle style = []
    {
        GuiStyle made("TextStyleCenter");
        made.alignment = TextAnchor::MiddleCenter;
        made.wordWrap = true;
        return made;
    }();
    return style;
}

const GuiStyle& ImmediateGuiUtils::RedTextStyle()
{
    static const GuiStyle style = TextColorStyle("RedTextStyle", Color::Red());
    return style;
}

const GuiStyle& ImmediateGuiUtils::MagentaTextStyle()
{
    static const GuiStyle style = TextColorStyle("MagentaTextStyle", Color::Magenta());
    return style;
}

const GuiStyle& ImmediateGuiUtils::YellowTextStyle()
{
    static const GuiStyle style = TextColorStyle("YellowTextStyle", Color::Yellow());
    return style;
}

const GuiStyle& ImmediateGuiUtils::GrayTextStyle()
{
    static const GuiStyle style = TextColorStyle("GrayTextStyle", Color::Gray());
    return style;
}

const GuiStyle& ImmediateGuiUtils::LeftTextButton()
{
    static const GuiStyle style = []
    {
        // Copied from the default skin on first use, so later changes to that skin do not reach
        // this style.
        GuiStyle made = Engine::GuiSkin::Default().button;
        made.name = "LeftTextButton";
        made.alignment = TextAnchor::MiddleLeft;
        return made;
    }();
    return style;
}

const GuiStyle& ImmediateGuiUtils::ButtonStyleLeft()
{
    static const GuiStyle style = []
    {
        // The copy keeps the default button's backgrounds, while the fields set below make long
        // captions wrap from the upper left and clip.
        GuiStyle made = Engine::GuiSkin::Default().button;
        made.name = "ButtonStyleLeft";
        made.alignment = TextAnchor::UpperLeft;
        made.wordWrap = true;
        made.clipping = Engine::TextClipping::Clip;
        made.fontSize = FONT_SIZE;
        return made;
    }();
    return style;
}

const GuiStyle& ImmediateGuiUtils::TextFieldStyleCenter()
{
    static const GuiStyle style = []
    {
        // Starts from the text field, not the button, so it keeps the look of an editable box.
        GuiStyle made = Engine::GuiSkin::Default().textField;
        made.name = "TextFieldStyleCenter";
        made.alignment = TextAnchor::MiddleCenter;
        made.wordWrap = true;
        made.fontSize = FONT_SIZE;
        return made;
    }();
    return style;
}

const GuiStyle& ImmediateGuiUtils::BoxStyle()
{
    // A single white pixel, so the GUI colour alone decides the fill. It is declared before the
    // style, which holds only a raw pointer to it.
    static const std::unique_ptr<Engine::Texture2D> white = []
    {
        auto texture = MakeTexture(1);
        texture->SetPixel(0, 0, Color::White());
        texture->Apply();
        return texture;
    }();
    static const GuiStyle style = []
    {
        GuiStyle made("BoxStyle");
        made.normal.background = white.get();
        made.alignment = TextAnchor::UpperCenter;
        return made;
    }();
    return style;
}

const GuiStyle& ImmediateGuiUtils::BorderStyle()
{
    static const std::unique_ptr<Engine::Texture2D> frame = []
    {
        auto texture = MakeTexture(3);
        // Eight white pixels surround one clear pixel, so the frame takes the GUI colour and the
        // fill shows through the middle.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                texture->SetPixel(x, y, x == 1 && y == 1 ? Color::Clear() : Color::White());
        texture->Apply();
        return texture;
    }();
    static const GuiStyle style = []
    {
        GuiStyle made("BorderStyle");
        made.normal.background = frame.get();
        made.border = Engine::RectOffset(2, 2, 2, 2);
        made.alignment = TextAnchor::UpperCenter;
        return made;
    }();
    return style;
}

const GuiStyle& ImmediateGuiUtils::CircleStyle()
{
    // Has no circle background until GenerateCircle has run, so DrawDot calls that first.
    return Circle().style;
}

const Engine::Material* ImmediateGuiUtils::LineMaterial()
{
    // Null until the DrawLine overload without a constraint has been used for the first time.
    return LineMaterialHolder().get();
}

void ImmediateGuiUtils::GenerateCircle(int size)
{
    CircleResources& circle = Circle();
    // The first valid size wins: later calls return here whatever they ask for. A size below 1 is
    // ignored and leaves a later call free to make the circle.
    if (circle.texture || size < 1)
        return;
    circle.texture = MakeTexture(size);
    const int half = size / 2;
    for (int i = 0; i < size; ++i)
        for (int j = 0; j < size; ++j)
        {
            const float dx = static_cast<float>(half - i);
            const float dy = static_cast<float>(half - j);
            // Compares squared distances, which avoids a square root. For size 32 the half is 16
            // and the limit 256: an offset of 16 gives 256 and is left clear, while 15 gives 225
            // and is filled.
            const bool inside = dx * dx + dy * dy < static_cast<float>(half * half);
            circle.texture->SetPixel(j, i, inside ? Color::White() : Color::Clear());
        }
    circle.texture->Apply();
    circle.style.normal.background = circle.texture.get();
    // Hover uses the same texture, so the circle stays visible under the pointer.
    circle.style.hover.background = circle.texture.get();
    circle.style.fixedWidth = static_cast<float>(size);
    circle.style.alignment = TextAnchor::MiddleCenter;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void ImmediateGuiUtils::DrawBox(const Rect& rect, const GuiContent& content, const Color& fillColor,
                                const Color& borderColor, const GuiStyle& textStyle)
{
    // Saved because the GUI colour is global state that other controls go on using.
    const Color tint = Gui::GetColor();
    Gui::SetColor(fillColor);
    Gui::Box(rect, GuiContent(), BoxStyle());
    // Drawn after the fill so that the frame lies on top of it.
    Gui::SetColor(borderColor);
    Gui::Box(rect, GuiContent(), BorderStyle());
    // Restored before the label, so the text is not tinted with the border colour.
    Gui::SetColor(tint);
    Gui::Label(rect, content, textStyle);
}

void ImmediateGuiUtils::DrawBox(const Rect& rect, const GuiContent& content, const Color& fillColor,
                                const Color& borderColor)
{
    DrawBox(rect, content, fillColor, borderColor, TextStyle());
}

void ImmediateGuiUtils::DrawLine(Vector2 start, Vector2 end, const Color& color)
{
    auto& material = LineMaterialHolder();
    // The material is created once and reused; later calls only change its colour.
    if (!material)
    {
        // Stands in when no shader of that name can be found, so the material can still be
        // constructed.
        static Engine::Shader fallback("Sprites/Default", {});
        Engine::Shader* shader = Engine::Shader::Find("Sprites/Default");
        material = std::make_unique<Engine::Material>(shader != nullptr ? *shader : fallback);
        material->SetHideFlags(Engine::HideFlags::HideAndDontSave);
    }
    material->SetColor(Engine::Shader::PropertyToID("_Color"), color);
    Gui::DrawLine(start, end, color);
}

void ImmediateGuiUtils::DrawLineNoMat(Vector2 start, Vector2 end, const Color& color)
{
    // Draws the same line but neither creates nor recolours the shared material.
    Gui::DrawLine(start, end, color);
}

void ImmediateGuiUtils::DrawLine(Vector2 start, Vector2 end, const Color& color, const Rect& constraint)
{
    // The constraint is in screen coordinates, so both ends are converted before clipping and the
    // result is drawn with the screen-space call.
    Vector2 from = Engine::GuiUtility::GuiToScreenPoint(start);
    Vector2 to = Engine::GuiUtility::GuiToScreenPoint(end);
    // Clipping moves the two local points in place; false means nothing is left to draw.
    if (!ConstrainLineSegToRect(from, to, constraint))
        return;
    Gui::DrawScreenLine(from, to, color);
}

void ImmediateGuiUtils::DrawDot(Vector2 pos, const GuiContent& content, const Color& fillColor, bool inputPoint)
{
    // Input points count y from the bottom and the GUI from the top: on a screen 1080 high, y = 80
    // becomes 1000.
    const float y = inputPoint ? ScreenHeight() - pos.y : pos.y;
    const Rect rect(pos.x - 16, y - 16, 32, 32);
    // Does the work on the first call only; it must come before CircleStyle is used so that the
    // background exists.
    GenerateCircle(32);
    const Color tint = Gui::GetColor();
    Gui::SetColor(fillColor);
    Gui::Box(rect, GuiContent(), CircleStyle());
    Gui::SetColor(tint);
    Gui::Label(rect, content, CenteredBlackTextStyle());
}

// ---------------------------------------------------------------------------------------------
// Controls

bool ImmediateGuiUtils::SwitchButton(bool current, const GuiContent& text, Engine::LayoutOptions options)
{
    // True only in the pass that switches the button on; clicking one that is already on gives
    // false. Toggle stands first in the condition so that the control is drawn even when `current`
    // is true.
    return GuiLayout::Toggle(current, text, Gui::Skin().button, options) && !current;
}

// The state is taken and returned by value, so the caller must store the result, or the filter
// text and scroll position are lost.
FilteredButtonListState ImmediateGuiUtils::FilteredButtonList(FilteredButtonListState state,
                                                              std::span<const std::string> items,
                                                              Engine::FunctionRef<void(int)> onSelected,
                                                              std::string_view boxID)
{
    GuiLayout::BeginHorizontal();
    GuiLayout::Label("Filter: ", {GuiLayout::ExpandWidth(false)});
    // The name applies to the next control, so it has to be set just before the text field.
    if (!boxID.empty())
        Gui::SetNextControlName(boxID);
    GuiLayout::EditTextField(state.filterText);
    // Runs in every pass when a name is given, so the filter keeps the keyboard focus.
    if (!boxID.empty())
        Gui::FocusControl(boxID);
    // Clearing happens before the list is drawn, so the full list shows in the same pass.
    if (GuiLayout::Button("x", Gui::Skin().label, {GuiLayout::ExpandWidth(false)}))
        state.filterText.clear();
    GuiLayout::EndHorizontal();

    // The callback runs after the list, so it may change the items.
    int selected = -1;
    // Holds an index into `items`, not into the filtered rows: with Red, Green and Blue filtered
    // by "bl", a click on the one visible row reports 2.
    state.scroll = GuiLayout::BeginScrollView(state.scroll);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (state.filterText.empty() || ContainsIgnoringCase(items[i], state.filterText))
            if (GuiLayout::Button(items[i], ButtonStyleLeft()))
                selected = static_cast<int>(i);
    GuiLayout::EndScrollView();
    // Called after the scroll view is closed, so the callback does not run inside this list's
    // layout groups.
    if (selected >= 0)
        onSelected(selected);
    return state;
}

float ImmediateGuiUtils::LabeledSlider(float currentValue, float min, float max, float inc, std::string_view label)
{
    // False selects the stacked layout, with the slider below the caption and field.
    return Slider(currentValue, min, max, inc, label, false);
}

float ImmediateGuiUtils::LabeledInlineSlider(float currentValue, float min, float max, float inc,
                                             std::string_view label)
{
    // True selects the single-row layout with its fixed widths.
    return Slider(currentValue, min, max, inc, label, true);
}

// ---------------------------------------------------------------------------------------------
// Geometry

bool ImmediateGuiUtils::ConstrainLineSegToRect(Vector2& start, Vector2& end, const Rect& rect)
{
    return TarnMath::ConstrainLineSegToRect(start, end, rect);
}

bool ImmediateGuiUtils::LineSegIntersect(Vector2 aStart, Vector2 aEnd, Vector2 bStart, Vector2 bEnd,
                                         Vector2& intersection)
{
    return TarnMath::LineSegIntersect(aStart, aEnd, bStart, bEnd, intersection);
}

Rect ImmediateGuiUtils::GetRectAroundPoint(Vector2 point, float width, float height)
{
    // The point (50, 40) with a size of 20 x 10 gives (40, 35, 20, 10).
    return {point.x - width / 2, point.y - height / 2, width, height};
}

Rect ImmediateGuiUtils::GetRectAroundInputPoint(Vector2 point, float size)
{
    // Flips y, then centres: on a screen 1080 high, (100, 80) with size 20 gives (90, 990, 20,
    // 20).
    return {point.x - size / 2, ScreenHeight() - point.y - size / 2, size, size};
}

Rect ImmediateGuiUtils::GetRectAroundInputPoint(Vector2 point)
{
    // Equals the overload above with a size of 32, the same square that DrawDot fills.
    return {point.x - 16, ScreenHeight() - point.y - 16, 32, 32};
}

Rect ImmediateGuiUtils::GetCenteredRect(int width, int height)
{
    // Integer halves keep the corner on whole pixels: a screen 1921 wide and a width of 301 give
    // 960 - 150 = 810. A rectangle larger than the screen gets a negative corner and overhangs
    // both sides.
    const int x = Engine::Screen::Width() / 2 - width / 2;
    const int y = Engine::Screen::Height() / 2 - height / 2;
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)};
}

} // namespace Tarn::Core::ImmediateGui
