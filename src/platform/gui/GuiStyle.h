#pragma once
// How GUI controls look and measure: content (text and image), styles, the skin of default styles,
// and the text metrics that every measurement uses.
//
// Measurements are exact and repeatable headless: the default metrics are a monospace measure (7 px
// per character, 16 px per line at the default font size 13; other sizes scale both). The window back
// end installs the real font's metrics with TextMetrics::SetCurrent.

#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{

/// What a control shows: a text and an optional image. It does not own its text: it is meant for
/// the call it is passed to (the GUI copies what it records).
struct GuiContent
{
    std::string_view text;
    const Texture* image = nullptr;

    constexpr GuiContent() = default;
    constexpr GuiContent(const char* text_) : text(text_) {}
    constexpr GuiContent(std::string_view text_) : text(text_) {}
    GuiContent(const std::string& text_) : text(text_) {}
    constexpr GuiContent(const Texture* image_) : image(image_) {}
    constexpr GuiContent(std::string_view text_, const Texture* image_) : text(text_), image(image_) {}
};

enum class TextAnchor : std::uint8_t
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class TextClipping : std::uint8_t
{
    /// Text may run outside the control's rectangle.
    Overflow,
    /// Text is cut at the control's rectangle less its padding.
    Clip,
};

/// Measures text for layout; every line is measured alone.
class TextMetrics
{
public:
    virtual ~TextMetrics() = default;
    /// Width of one line of text (no line breaks) at `fontSize` (0: the default size).
    virtual float LineWidth(std::string_view line, int fontSize) const = 0;
    virtual float LineHeight(int fontSize) const = 0;

    /// The metrics in use; the monospace measure unless a back end installed others.
    static const TextMetrics& Current() noexcept;
    /// Installs `metrics` (kept by the caller); nullptr restores the monospace measure.
    static void SetCurrent(const TextMetrics* metrics) noexcept;
};

/// The headless measure: every character (UTF-8 code point) is 7 px wide and a line 16 px high at the
/// default font size 13.
class MonospaceMetrics final : public TextMetrics
{
public:
    static constexpr int DefaultFontSize = 13;
    static constexpr float CharWidth = 7.0f;
    static constexpr float Line = 16.0f;
    float LineWidth(std::string_view line, int fontSize) const override;
    float LineHeight(int fontSize) const override;
};

/// Splits `text` into the lines it shows: at line breaks, and, with `wrapWidth` > 0, before a word
/// that would run past that width (a word longer than the width stands on a line of its own). Calls
/// `line(text)` for each, without the break characters.
template <class F> void ForEachTextLine(std::string_view text, int fontSize, float wrapWidth, F&& line);
int CountTextLines(std::string_view text, int fontSize, float wrapWidth);

/// The look of a control in one of its states.
struct GuiStyleState
{
    /// Drawn stretched over the control's rectangle (its border kept unstretched); none draws nothing.
    Ref<Texture2D> background;
    Color textColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
};

class GuiStyle
{
public:
    GuiStyle() = default;
    explicit GuiStyle(std::string name_) : name(std::move(name_)) {}

    std::string name;
    GuiStyleState normal;
    GuiStyleState hover;
    GuiStyleState active;
    GuiStyleState focused;
    /// The states of a control that is on (a toggle that is set, the selected toolbar button).
    GuiStyleState onNormal;
    GuiStyleState onHover;
    GuiStyleState onActive;
    GuiStyleState onFocused;

    /// Edges of the background that are not stretched.
    RectOffset border;
    /// Space between the control's rectangle and its content.
    RectOffset padding;
    /// Space kept around the control by layout.
    RectOffset margin;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    TextClipping clipping = TextClipping::Overflow;
    /// 0: the default font size.
    int fontSize = 0;
    /// Non-zero values fix the control's size in layout and in CalcSize.
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    /// Whether layout gives the control the extra space of its group.
    bool stretchWidth = true;
    bool stretchHeight = false;

    /// The size the content needs, padding included, on one line per line break.
    Vector2 CalcSize(const GuiContent& content) const;
    /// The height the content needs at `width` (wrapped when the style wraps words).
    float CalcHeight(const GuiContent& content, float width) const;
    /// The narrowest width the content fits in (its longest word when wrapping) and its natural width.
    void CalcMinMaxWidth(const GuiContent& content, float& minWidth, float& maxWidth) const;

    /// Records the style over `position` in the current GUI space: the background of the state, then
    /// the image and the text inside the padding. Tinted by the GUI colour; half transparent while
    /// the GUI is disabled.
    void Draw(const Rect& position, const GuiContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    /// The same, with hover, active and focus taken from the GUI's state for `controlId`.
    void Draw(const Rect& position, const GuiContent& content, int controlId, bool on = false) const;

    /// The style that draws nothing and has no padding or margins.
    static const GuiStyle& None();

    const GuiStyleState& StateFor(bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const noexcept;
};

/// The default styles. The headless skin has flat one-pixel backgrounds; the window back end may
/// replace the textures, not the sizes.
class GuiSkin
{
public:
    GuiSkin();
    GuiSkin(const GuiSkin&) = delete;
    GuiSkin& operator=(const GuiSkin&) = delete;
    ~GuiSkin();

    GuiStyle box{"box"};
    GuiStyle label{"label"};
    GuiStyle button{"button"};
    GuiStyle toggle{"toggle"};
    GuiStyle textField{"textfield"};
    GuiStyle textArea{"textarea"};
    GuiStyle window{"window"};
    GuiStyle horizontalSlider{"horizontalslider"};
    GuiStyle horizontalSliderThumb{"horizontalsliderthumb"};
    GuiStyle verticalSlider{"verticalslider"};
    GuiStyle verticalSliderThumb{"verticalsliderthumb"};
    GuiStyle verticalScrollbar{"verticalscrollbar"};
    GuiStyle verticalScrollbarThumb{"verticalscrollbarthumb"};
    GuiStyle horizontalScrollbar{"horizontalscrollbar"};
    GuiStyle horizontalScrollbarThumb{"horizontalscrollbarthumb"};
    GuiStyle scrollView{"scrollview"};

    /// The skin every GUI pass starts with.
    static GuiSkin& Default();

private:
    Texture2D* MakeTexture(const Color& color);
    std::unique_ptr<Texture2D> textures_[6];
    int textureCount_ = 0;
};

// ---------------------------------------------------------------------------------------------

namespace Detail
{
/// Length of the UTF-8 sequence that starts with `lead`.
constexpr int Utf8Length(unsigned char lead) noexcept
{
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
}
} // namespace Detail

template <class F> void ForEachTextLine(std::string_view text, int fontSize, float wrapWidth, F&& line)
{
    const TextMetrics& metrics = TextMetrics::Current();
    std::size_t start = 0;
    while (true)
    {
        const std::size_t stop = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, stop - start);
        if (wrapWidth <= 0.0f || metrics.LineWidth(paragraph, fontSize) <= wrapWidth)
            line(paragraph);
        else
        {
            // Greedy: words joined while the line stays within the width.
            std::size_t lineStart = 0;
            std::size_t lastFit = std::string_view::npos;
            std::size_t scan = 0;
            while (scan <= paragraph.size())
            {
                const std::size_t space = std::min(paragraph.find(' ', scan), paragraph.size());
                std::string_view candidate = paragraph.substr(lineStart, space - lineStart);
                if (metrics.LineWidth(candidate, fontSize) > wrapWidth && lastFit != std::string_view::npos)
                {
                    line(paragraph.substr(lineStart, lastFit - lineStart));
                    lineStart = lastFit + 1;
                    lastFit = std::string_view::npos;
                    continue;
                }
                lastFit = space;
                if (space == paragraph.size())
                    break;
                scan = space + 1;
            }
            line(paragraph.substr(lineStart));
        }
        if (stop == text.size())
            return;
        start = stop + 1;
    }
}

} // namespace Engine
