#pragma once
// Controls placed by automatic layout (see LayoutCache for the sizing rules). Outside windows the
// layout fills the screen; inside a window it fills the window less its style's padding; BeginArea
// starts a layout of its own at a rectangle. Groups stack their controls vertically (the default)
// or horizontally. Options override a control's size: a fixed Width or Height, minimums and
// maximums, and whether it takes extra space (ExpandWidth, ExpandHeight).
//
// In the layout pass these record what they will need and return their defaults (a button is not
// clicked, a field returns its text); in the passes after it they act as the Gui controls at the
// rectangles the layout pass computed.

#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayoutCache.h"

#include <span>
#include <string>
#include <string_view>

namespace Engine
{

struct GuiLayout
{
    GuiLayout() = delete;

    static LayoutOption Width(float width) { return {LayoutOptionKind::Width, width}; }
    static LayoutOption Height(float height) { return {LayoutOptionKind::Height, height}; }
    static LayoutOption MinWidth(float width) { return {LayoutOptionKind::MinWidth, width}; }
    static LayoutOption MaxWidth(float width) { return {LayoutOptionKind::MaxWidth, width}; }
    static LayoutOption MinHeight(float height) { return {LayoutOptionKind::MinHeight, height}; }
    static LayoutOption MaxHeight(float height) { return {LayoutOptionKind::MaxHeight, height}; }
    static LayoutOption ExpandWidth(bool expand) { return {LayoutOptionKind::ExpandWidth, expand ? 1.0f : 0.0f}; }
    static LayoutOption ExpandHeight(bool expand) { return {LayoutOptionKind::ExpandHeight, expand ? 1.0f : 0.0f}; }

    static void Label(const GuiContent& content, LayoutOptions options = {});
    static void Label(const GuiContent& content, const GuiStyle& style, LayoutOptions options = {});
    static void Box(const GuiContent& content, LayoutOptions options = {});
    static void Box(const GuiContent& content, const GuiStyle& style, LayoutOptions options = {});
    static bool Button(const GuiContent& content, LayoutOptions options = {});
    static bool Button(const GuiContent& content, const GuiStyle& style, LayoutOptions options = {});
    static bool Toggle(bool value, const GuiContent& content, LayoutOptions options = {});
    static bool Toggle(bool value, const GuiContent& content, const GuiStyle& style, LayoutOptions options = {});
    static bool EditTextField(std::string& text, LayoutOptions options = {});
    static bool EditTextField(std::string& text, const GuiStyle& style, LayoutOptions options = {});
    static std::string TextField(std::string_view text, LayoutOptions options = {});
    static std::string TextField(std::string_view text, const GuiStyle& style, LayoutOptions options = {});
    static bool EditTextArea(std::string& text, LayoutOptions options = {});
    static std::string TextArea(std::string_view text, LayoutOptions options = {});
    static std::string TextArea(std::string_view text, const GuiStyle& style, LayoutOptions options = {});
    static float HorizontalSlider(float value, float left, float right, LayoutOptions options = {});
    static int Toolbar(int selected, std::span<const GuiContent> captions, LayoutOptions options = {});

    /// Fixed space along the group's direction.
    static void Space(float pixels);
    /// Takes the group's extra space before any control that expands.
    static void FlexibleSpace();

    static void BeginVertical(LayoutOptions options = {});
    static void BeginVertical(const GuiStyle& style, LayoutOptions options = {});
    static void EndVertical();
    static void BeginHorizontal(LayoutOptions options = {});
    static void BeginHorizontal(const GuiStyle& style, LayoutOptions options = {});
    static void EndHorizontal();
    static void BeginArea(const Rect& position);
    static void BeginArea(const Rect& position, const GuiStyle& style);
    static void EndArea();
    static Vector2 BeginScrollView(Vector2 scroll, LayoutOptions options = {});
    static void EndScrollView();

    /// A rectangle for custom drawing, sized as `content` in `style`.
    static Rect GetRect(const GuiContent& content, const GuiStyle& style, LayoutOptions options = {});
    /// The rectangle of the last layout control or group (placeholder (0, 0, 1, 1) in a layout pass).
    static Rect GetLastRect();
};

} // namespace Engine
