#pragma once
// The immediate-mode GUI functions, called from GUI handlers during a pass (see GuiSystem for the
// passes, windows and routing). Controls placed at a rectangle are here; GuiLayout places them
// automatically. Rectangles are in the current GUI space: screen pixels with y down, shifted inside
// windows, groups and scroll views, and mapped through the GUI matrix.
//
// Every control asks for one control id per call, in call order, so that ids match between the
// passes of a frame. A button takes a press of the primary button inside it and reports the click on
// the release inside it. A text field takes keyboard focus when clicked and loses it on a press
// elsewhere; while focused it takes typed characters, Backspace, Delete, the arrows, Home and End,
// and the commands SelectAll, Copy, Cut, Paste, Delete and SoftDelete. Every function throws
// InvalidOperationException outside a GUI pass.

#include "platform/gui/FunctionRef.h"
#include "platform/gui/GuiEvent.h"
#include "platform/gui/GuiStyle.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"

#include <span>
#include <string>
#include <string_view>

namespace Engine
{

struct Gui
{
    Gui() = delete;

    /// The event of the running pass.
    static GuiEvent& CurrentEvent();

    /// Tints what is drawn (backgrounds, text, textures); white at the start of every handler.
    static Color GetColor();
    static void SetColor(const Color& color);
    /// While false, controls ignore input and draw half transparent; true at the start of a handler.
    static bool Enabled();
    static void SetEnabled(bool enabled);
    /// Set when a control's value changed in this pass; false at the start of a handler.
    static bool Changed();
    static void SetChanged(bool changed);
    /// GUI space to screen: identity at the start of a handler; save it, change it, restore it.
    static const Matrix4x4& GetMatrix();
    static void SetMatrix(const Matrix4x4& matrix);
    static GuiSkin& Skin();
    /// nullptr restores the default skin.
    static void SetSkin(GuiSkin* skin);

    static void Label(const Rect& position, const GuiContent& content);
    static void Label(const Rect& position, const GuiContent& content, const GuiStyle& style);
    static void Box(const Rect& position, const GuiContent& content);
    static void Box(const Rect& position, const GuiContent& content, const GuiStyle& style);
    static bool Button(const Rect& position, const GuiContent& content);
    static bool Button(const Rect& position, const GuiContent& content, const GuiStyle& style);
    /// The new value: flipped by a click.
    static bool Toggle(const Rect& position, bool value, const GuiContent& content);
    static bool Toggle(const Rect& position, bool value, const GuiContent& content, const GuiStyle& style);
    /// Edits `text` in place; true when it changed.
    static bool EditTextField(const Rect& position, std::string& text);
    static bool EditTextField(const Rect& position, std::string& text, const GuiStyle& style);
    static bool EditTextArea(const Rect& position, std::string& text);
    static bool EditTextArea(const Rect& position, std::string& text, const GuiStyle& style);
    /// The edited copy of `text`.
    static std::string TextField(const Rect& position, std::string_view text);
    static std::string TextField(const Rect& position, std::string_view text, const GuiStyle& style);
    static std::string TextArea(const Rect& position, std::string_view text);
    static std::string TextArea(const Rect& position, std::string_view text, const GuiStyle& style);
    /// A value from `left` to `right` taken from the thumb's position (pressed or dragged).
    static float HorizontalSlider(const Rect& position, float value, float left, float right);
    static float HorizontalSlider(const Rect& position, float value, float left, float right, const GuiStyle& slider,
                                  const GuiStyle& thumb);
    static float VerticalSlider(const Rect& position, float value, float top, float bottom);
    static float VerticalSlider(const Rect& position, float value, float top, float bottom, const GuiStyle& slider,
                                const GuiStyle& thumb);
    /// A row of buttons of equal width; the index of the selected one.
    static int Toolbar(const Rect& position, int selected, std::span<const GuiContent> captions);
    static int Toolbar(const Rect& position, int selected, std::span<const GuiContent> captions, const GuiStyle& style);
    /// Shows `viewRect` (content coordinates) through `position`, scrolled by the returned position.
    /// A scrollbar appears for each direction the content exceeds the view (or always, when asked);
    /// the wheel scrolls 20 px per unit.
    static Vector2 BeginScrollView(const Rect& position, Vector2 scroll, const Rect& viewRect,
                                   bool alwaysShowHorizontal = false, bool alwaysShowVertical = false);
    static void EndScrollView(bool handleScrollWheel = true);
    /// Clips to `position` and makes its corner the origin until EndGroup.
    static void BeginGroup(const Rect& position);
    static void EndGroup();

    static void DrawTexture(const Rect& position, const Texture* texture);
    /// Immediate line drawing: a segment in the current GUI space, or in screen pixels (y down).
    static void DrawLine(Vector2 from, Vector2 to, const Color& color);
    static void DrawScreenLine(Vector2 from, Vector2 to, const Color& color);

    /// A window: `draw(id)` runs at once, in window-local space, clipped to the window; the result
    /// is the window's rectangle after this pass's drags. Ids identify windows across passes.
    static Rect Window(int id, const Rect& position, FunctionRef<void(int)> draw, std::string_view title);
    static Rect Window(int id, const Rect& position, FunctionRef<void(int)> draw, std::string_view title,
                       const GuiStyle& style);
    /// Inside a window function: a press of the primary button on `handle` (window-local; the whole
    /// window without one) drags the window. Call it after the window's controls.
    static void DragWindow();
    static void DragWindow(const Rect& handle);
    static void BringWindowToFront(int id);
    static void FocusWindow(int id);
    /// No window has focus, and no control has keyboard focus.
    static void UnfocusWindow();

    /// Names the next control.
    static void SetNextControlName(std::string_view name);
    /// The name of the control with keyboard focus; empty when none or unnamed.
    static std::string_view GetNameOfFocusedControl();
    /// Moves keyboard focus to the named control (now, or when it is next drawn).
    static void FocusControl(std::string_view name);
};

struct GuiUtility
{
    GuiUtility() = delete;

    static int GetControlId(FocusType focus);
    static int HotControl();
    static void SetHotControl(int id);
    static int KeyboardControl();
    static void SetKeyboardControl(int id);
    static Vector2 GuiToScreenPoint(Vector2 point);
    static Vector2 ScreenToGuiPoint(Vector2 point);
    /// Scales the GUI matrix by `scale` around `pivot` (current GUI space).
    static void ScaleAroundPivot(Vector2 scale, Vector2 pivot);
    static std::string SystemCopyBuffer();
    static void SetSystemCopyBuffer(std::string text);
};

} // namespace Engine
