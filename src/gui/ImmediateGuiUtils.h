#pragma once
// ImmediateGuiUtils: shared text styles, boxes with a fill and a border, lines, dots, a filtered
// button list, labelled sliders and rectangle helpers for the immediate-mode GUI. Drawing functions
// run inside a GUI pass; the styles are made once, on first use, and shared.

#include "platform/gui/FunctionRef.h"
#include "platform/gui/GuiLayout.h"
#include "platform/gui/GuiStyle.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/render/Material.h"

#include <span>
#include <string>
#include <string_view>

namespace Tarn::Core::ImmediateGui
{

struct FilteredButtonListState
{
    std::string filterText;
    Engine::Vector2 scroll;
};

struct ImmediateGuiUtils
{
    ImmediateGuiUtils() = delete;

    static constexpr float BUTTON_HEIGHT = 32;
    static constexpr float HEADER_BUTTON_SPACE = 32;
    static constexpr float COLLAPSED_WINDOW_HEIGHT = 50;
    /// 0: the platform's default font size.
    static constexpr int FONT_SIZE = 0;

    static constexpr Engine::Color EditorProSelectedPurple{0.29803923f, 0.49411765f, 1.0f, 1.0f};
    static constexpr Engine::Color EditorProLightGrey{0.34765625f, 0.34765625f, 0.34765625f, 1.0f};

    // Text styles.
    static const Engine::GuiStyle& BlackTextStyle();
    static const Engine::GuiStyle& CenteredBlackTextStyle();
    static const Engine::GuiStyle& CenteredBlackWrappedTextStyle();
    static const Engine::GuiStyle& LeftAlignedWrappedLabel();
    static const Engine::GuiStyle& TextStyle();
    static const Engine::GuiStyle& TextStyleCenter();
    static const Engine::GuiStyle& RedTextStyle();
    static const Engine::GuiStyle& MagentaTextStyle();
    static const Engine::GuiStyle& YellowTextStyle();
    static const Engine::GuiStyle& GrayTextStyle();
    // Copies of the skin's styles.
    static const Engine::GuiStyle& LeftTextButton();
    static const Engine::GuiStyle& ButtonStyleLeft();
    static const Engine::GuiStyle& TextFieldStyleCenter();
    /// A white 1 x 1 background: tinted, a filled rectangle.
    static const Engine::GuiStyle& BoxStyle();
    /// A 3 x 3 background with a transparent centre, its border of 2 kept: tinted, a frame.
    static const Engine::GuiStyle& BorderStyle();
    /// The circle of GenerateCircle (empty before the first call).
    static const Engine::GuiStyle& CircleStyle();
    /// The material of DrawLine, made on its first call ("Sprites/Default"); null before.
    static const Engine::Material* LineMaterial();

    /// A box filled with `fillColor` and framed in `borderColor`, then `content` in `textStyle`.
    static void DrawBox(const Engine::Rect& rect, const Engine::GuiContent& content, const Engine::Color& fillColor,
                        const Engine::Color& borderColor, const Engine::GuiStyle& textStyle);
    static void DrawBox(const Engine::Rect& rect, const Engine::GuiContent& content, const Engine::Color& fillColor,
                        const Engine::Color& borderColor);
    /// A line in the current GUI space, through the line material in `color`.
    static void DrawLine(Engine::Vector2 start, Engine::Vector2 end, const Engine::Color& color);
    /// The same with a vertex colour and the material in use.
    static void DrawLineNoMat(Engine::Vector2 start, Engine::Vector2 end, const Engine::Color& color);
    /// A line clipped to `constraint` (screen pixels); nothing is drawn when no part of it is inside.
    static void DrawLine(Engine::Vector2 start, Engine::Vector2 end, const Engine::Color& color,
                         const Engine::Rect& constraint);
    /// A 32 x 32 dot centred on `pos` (y up when `inputPoint`, as touch and mouse positions are).
    static void DrawDot(Engine::Vector2 pos, const Engine::GuiContent& content, const Engine::Color& fillColor,
                        bool inputPoint);
    /// Makes the circle texture and CircleStyle, once (later calls do nothing).
    static void GenerateCircle(int size);

    /// A toggle in the button style: true only when it was off and was just switched on.
    static bool SwitchButton(bool current, const Engine::GuiContent& text, Engine::LayoutOptions options = {});
    /// A filter field and a scrolled list of buttons for the items that contain the filter (ignoring
    /// case); a click calls `onSelected` with the item's index, after the list is drawn. With a
    /// `boxID`, the field is named so and keeps keyboard focus.
    static FilteredButtonListState FilteredButtonList(FilteredButtonListState state, std::span<const std::string> items,
                                                      Engine::FunctionRef<void(int)> onSelected,
                                                      std::string_view boxID = {});
    /// "label:" with a field of the value over a slider from min to max snapped to `inc`.
    static float LabeledSlider(float currentValue, float min, float max, float inc, std::string_view label);
    /// The same on one row: label 100 wide, field 45 wide, then the slider.
    static float LabeledInlineSlider(float currentValue, float min, float max, float inc, std::string_view label);

    static bool ConstrainLineSegToRect(Engine::Vector2& start, Engine::Vector2& end, const Engine::Rect& rect);
    static bool LineSegIntersect(Engine::Vector2 aStart, Engine::Vector2 aEnd, Engine::Vector2 bStart,
                                 Engine::Vector2 bEnd, Engine::Vector2& intersection);

    static Engine::Rect GetRectAroundPoint(Engine::Vector2 point, float width, float height);
    /// Around a touch or mouse position (y up), in GUI space (y down).
    static Engine::Rect GetRectAroundInputPoint(Engine::Vector2 point, float size);
    static Engine::Rect GetRectAroundInputPoint(Engine::Vector2 point);
    /// Centred on the screen, in whole pixels.
    static Engine::Rect GetCenteredRect(int width, int height);
};

} // namespace Tarn::Core::ImmediateGui
