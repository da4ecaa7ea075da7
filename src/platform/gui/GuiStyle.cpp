/*
 * Measures text and images for layout and builds the default styles. Every size goes through one
 * process-wide metrics pointer that is read at each call, so installing other metrics affects
 * later measurements but not results already handed out. The style methods build on each other:
 * CalcMinMaxWidth and the unwrapped case of CalcHeight start from CalcSize, and wrapped heights
 * count lines with the same splitter. The skin's constructor makes its few flat textures first,
 * then fills in the styles, several of which start as copies of one finished just before.
 */
#include "platform/gui/GuiStyle.h"

#include <algorithm>

namespace Engine
{

namespace
{
const MonospaceMetrics monospaceMetrics;
// Never null: it starts at the monospace measure and SetCurrent replaces a null argument, so
// Current can dereference it unchecked.
const TextMetrics* currentMetrics = &monospaceMetrics;

float FontScale(int fontSize) noexcept
{
    return fontSize <= 0 ? 1.0f : static_cast<float>(fontSize) / static_cast<float>(MonospaceMetrics::DefaultFontSize);
}
} // namespace

const TextMetrics& TextMetrics::Current() noexcept
{
    return *currentMetrics;
}

void TextMetrics::SetCurrent(const TextMetrics* metrics) noexcept
{
    // Only the pointer is kept, so the metrics object has to outlive its use here; pass nullptr
    // before destroying it.
    currentMetrics = metrics != nullptr ? metrics : &monospaceMetrics;
}

float MonospaceMetrics::LineWidth(std::string_view line, int fontSize) const
{
    int characters = 0;
    // Steps from lead byte to lead byte, so a two-byte character counts once. A sequence cut off
    // at the end still counts as one character, and the step past the end just stops the loop.
    for (std::size_t i = 0; i < line.size();
         i += static_cast<std::size_t>(Detail::Utf8Length(static_cast<unsigned char>(line[i]))))
        ++characters;
    return static_cast<float>(characters) * CharWidth * FontScale(fontSize);
}

float MonospaceMetrics::LineHeight(int fontSize) const
{
    return Line * FontScale(fontSize);
}

// Returns at least 1, because the splitter reports one empty line for an empty text; "a\n" gives
// 2.
int CountTextLines(std::string_view text, int fontSize, float wrapWidth)
{
    int lines = 0;
    ForEachTextLine(text, fontSize, wrapWidth, [&](std::string_view) { ++lines; });
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Styles

namespace
{
Vector2 ImageSize(const GuiContent& content)
{
    if (content.image == nullptr)
        return {};
    return {static_cast<float>(content.image->Width()), static_cast<float>(content.image->Height())};
}
} // namespace

Vector2 GuiStyle::CalcSize(const GuiContent& content) const
{
    const TextMetrics& metrics = TextMetrics::Current();
    float width = 0.0f;
    int lines = 0;
    // A wrap width of 0 turns wrapping off, so only line breaks split the text, even in a style
    // that wraps words.
    ForEachTextLine(content.text, fontSize, 0.0f,
                    [&](std::string_view line)
                    {
                        width = std::max(width, metrics.LineWidth(line, fontSize));
                        ++lines;
                    });
    // An image without text takes no text line, so an icon is not forced up to the line height.
    // With neither text nor image the height stays one line, which keeps an empty field from
    // collapsing.
    float height = content.text.empty() && content.image != nullptr
                       ? 0.0f
                       : static_cast<float>(lines) * metrics.LineHeight(fontSize);
    const Vector2 image = ImageSize(content);
    width += image.x;
    height = std::max(height, image.y);
    Vector2 size(width + static_cast<float>(padding.Horizontal()), height + static_cast<float>(padding.Vertical()));
    // A fixed size replaces the whole measure, padding included, rather than being added to it.
    if (fixedWidth > 0.0f)
        size.x = fixedWidth;
    if (fixedHeight > 0.0f)
        size.y = fixedHeight;
    return size;
}

// With wrapping, the text gets what padding and image leave of the width. For "aa bb" at width 24
// with 2 px padding on each side, 20 px remain; the text needs 35, so it wraps into two lines and
// the result is 32 + 4 = 36.
float GuiStyle::CalcHeight(const GuiContent& content, float width) const
{
    if (fixedHeight > 0.0f)
        return fixedHeight;
    if (!wordWrap)
        return CalcSize(content).y;
    const Vector2 image = ImageSize(content);
    // The floor of 1 matters: the splitter takes a width of 0 or less as "do not wrap", so a
    // control narrower than its padding would otherwise be measured as unwrapped text.
    const float textWidth = std::max(1.0f, width - static_cast<float>(padding.Horizontal()) - image.x);
    const float text = static_cast<float>(CountTextLines(content.text, fontSize, textWidth)) *
                       TextMetrics::Current().LineHeight(fontSize);
    return std::max(text, image.y) + static_cast<float>(padding.Vertical());
}

void GuiStyle::CalcMinMaxWidth(const GuiContent& content, float& minWidth, float& maxWidth) const
{
    maxWidth = CalcSize(content).x;
    minWidth = maxWidth;
    // Without wrapping, or with a fixed width, the content cannot get narrower, so both results
    // stay equal.
    if (!wordWrap || fixedWidth > 0.0f)
        return;
    const TextMetrics& metrics = TextMetrics::Current();
    float longestWord = 0.0f;
    std::string_view text = content.text;
    std::size_t start = 0;
    // Runs with start equal to the size as well, which measures an empty last word harmlessly; the
    // step past the last stop ends the loop. "one three" has a longest word of 35 px against a
    // natural text width of 63.
    while (start <= text.size())
    {
        const std::size_t stop = std::min(text.find_first_of(" \n", start), text.size());
        longestWord = std::max(longestWord, metrics.LineWidth(text.substr(start, stop - start), fontSize));
        start = stop + 1;
    }
    minWidth = longestWord + ImageSize(content).x + static_cast<float>(padding.Horizontal());
}

// When several states hold at once, active wins over keyboard focus, and focus over hover. The
// same order applies to the set of states for a control that is on.
const GuiStyleState& GuiStyle::StateFor(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const noexcept
{
    if (on)
        return isActive ? onActive : hasKeyboardFocus ? onFocused : isHover ? onHover : onNormal;
    return isActive ? active : hasKeyboardFocus ? focused : isHover ? hover : normal;
}

const GuiStyle& GuiStyle::None()
{
    static const GuiStyle none("none");
    return none;
}

// ---------------------------------------------------------------------------------------------
// The default skin

namespace
{
// Sets the "on" states too, so a style shows no difference between states until the caller
// overrides some of them afterwards. A null background leaves the states without one.
void SetAllStates(GuiStyle& style, Texture2D* background, const Color& text)
{
    for (GuiStyleState* state : {&style.normal, &style.hover, &style.active, &style.focused, &style.onNormal,
                                 &style.onHover, &style.onActive, &style.onFocused})
    {
        state->background = background;
        state->textColor = text;
    }
}
} // namespace

// The skin owns the texture and the caller gets a plain pointer. There are six slots and no bounds
// check; the constructor uses all six, so another texture needs a larger array.
Texture2D* GuiSkin::MakeTexture(const Color& color)
{
    auto texture = std::make_unique<Texture2D>(1, 1);
    texture->SetPixel(0, 0, color);
    texture->Apply();
    texture->SetHideFlags(HideFlags::HideAndDontSave);
    textures_[textureCount_] = std::move(texture);
    return textures_[textureCount_++].get();
}

GuiSkin::GuiSkin()
{
    const Color text(0.9f, 0.9f, 0.9f, 1.0f);
    Texture2D* panel = MakeTexture(Color(0.25f, 0.25f, 0.25f, 1.0f));
    Texture2D* control = MakeTexture(Color(0.4f, 0.4f, 0.4f, 1.0f));
    Texture2D* controlHover = MakeTexture(Color(0.5f, 0.5f, 0.5f, 1.0f));
    Texture2D* controlActive = MakeTexture(Color(0.3f, 0.45f, 0.7f, 1.0f));
    Texture2D* field = MakeTexture(Color(0.15f, 0.15f, 0.15f, 1.0f));
    Texture2D* track = MakeTexture(Color(0.2f, 0.2f, 0.2f, 1.0f));

    SetAllStates(box, panel, text);
    box.border = RectOffset(2, 2, 2, 2);
    box.padding = RectOffset(4, 4, 4, 4);
    box.margin = RectOffset(4, 4, 4, 4);
    box.alignment = TextAnchor::UpperCenter;

    SetAllStates(label, nullptr, text);
    label.padding = RectOffset(2, 2, 2, 2);
    label.margin = RectOffset(4, 4, 2, 2);

    SetAllStates(button, control, text);
    button.hover.background = controlHover;
    button.onHover.background = controlHover;
    button.active.background = controlActive;
    button.onNormal.background = controlActive;
    button.onActive.background = controlActive;
    button.border = RectOffset(2, 2, 2, 2);
    button.padding = RectOffset(6, 6, 3, 3);
    button.margin = RectOffset(4, 4, 2, 2);
    button.alignment = TextAnchor::MiddleCenter;

    // Copies the finished button, backgrounds included, so the button has to be set up first. The
    // copy also brings the button's name, which is why each copied style is renamed. The wide left
    // padding keeps the label clear of the toggle's mark.
    toggle = button;
    toggle.name = "toggle";
    toggle.padding = RectOffset(18, 2, 2, 2);
    toggle.alignment = TextAnchor::MiddleLeft;
    toggle.stretchWidth = false;

    SetAllStates(textField, field, text);
    textField.border = RectOffset(2, 2, 2, 2);
    textField.padding = RectOffset(3, 3, 2, 2);
    textField.margin = RectOffset(4, 4, 2, 2);
    textField.clipping = TextClipping::Clip;
    textArea = textField;
    textArea.name = "textarea";
    textArea.wordWrap = true;

    SetAllStates(window, panel, text);
    window.border = RectOffset(8, 8, 18, 8);
    window.padding = RectOffset(8, 8, 20, 8);
    window.alignment = TextAnchor::UpperCenter;
    window.stretchHeight = true;

    SetAllStates(horizontalSlider, track, text);
    horizontalSlider.fixedHeight = 12.0f;
    horizontalSlider.margin = RectOffset(4, 4, 4, 4);
    SetAllStates(horizontalSliderThumb, control, text);
    horizontalSliderThumb.hover.background = controlHover;
    horizontalSliderThumb.active.background = controlActive;
    horizontalSliderThumb.fixedWidth = 10.0f;
    horizontalSliderThumb.fixedHeight = 12.0f;

    // Turns the horizontal slider on its side: the fixed height is cleared, since any non-zero
    // value would stop it from stretching, and the thickness moves to the width.
    verticalSlider = horizontalSlider;
    verticalSlider.name = "verticalslider";
    verticalSlider.fixedHeight = 0.0f;
    verticalSlider.fixedWidth = 12.0f;
    verticalSlider.stretchWidth = false;
    verticalSlider.stretchHeight = true;
    verticalSliderThumb = horizontalSliderThumb;
    verticalSliderThumb.name = "verticalsliderthumb";
    verticalSliderThumb.fixedWidth = 12.0f;
    verticalSliderThumb.fixedHeight = 10.0f;

    verticalScrollbar = verticalSlider;
    verticalScrollbar.name = "verticalscrollbar";
    verticalScrollbar.margin = RectOffset();
    verticalScrollbarThumb = verticalSliderThumb;
    verticalScrollbarThumb.name = "verticalscrollbarthumb";
    horizontalScrollbar = horizontalSlider;
    horizontalScrollbar.name = "horizontalscrollbar";
    horizontalScrollbar.margin = RectOffset();
    horizontalScrollbarThumb = horizontalSliderThumb;
    horizontalScrollbarThumb.name = "horizontalscrollbarthumb";

    SetAllStates(scrollView, nullptr, text);
    scrollView.stretchHeight = true;
}

GuiSkin::~GuiSkin() = default;

// Built on first use and shared by all callers, so a change to a style here shows in every later
// pass that uses this skin.
GuiSkin& GuiSkin::Default()
{
    static GuiSkin skin;
    return skin;
}

} // namespace Engine
