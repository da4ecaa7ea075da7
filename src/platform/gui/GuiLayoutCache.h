#pragma once
// The automatic layout of one GUI scope (the code outside windows of one GUI handler, or one window).
// The layout pass records an entry per layout control and group, then sizes them when their root
// ends; the passes that follow in the frame walk the same entries in the same order and get the
// rectangles. A pass that asks for other controls than the layout pass saw (an event that changed
// what is shown) gets empty rectangles for the rest of that group; the layout pass before the next
// event measures the new controls.
//
// Sizing, per root: minimum and maximum widths bottom-up, widths top-down, then heights the same way
// (wrapped text measures its height at its width). A group gives each child its minimum; the extra
// space goes to the children that stretch, in proportion to their weight (flexible space 10000,
// everything else 1), up to their maximums. Neighbouring margins overlap: the larger one counts.

#include "platform/gui/GuiStyle.h"
#include "platform/math/Rect.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Engine
{

enum class LayoutOptionKind : std::uint8_t
{
    Width,
    Height,
    MinWidth,
    MaxWidth,
    MinHeight,
    MaxHeight,
    ExpandWidth,
    ExpandHeight,
};

struct LayoutOption
{
    LayoutOptionKind kind;
    float value;
};

using LayoutOptions = std::initializer_list<LayoutOption>;

enum class LayoutKind : std::uint8_t
{
    Leaf,
    Vertical,
    Horizontal,
    ScrollView,
};

struct LayoutEntry
{
    LayoutKind kind = LayoutKind::Leaf;
    bool stretchWidth = false;
    bool stretchHeight = false;
    /// A leaf whose height follows its width (wrapped text).
    bool wrapsText = false;
    /// The root of an area or scope: placed at `rect`, not by a parent.
    bool root = false;
    float weight = 1.0f;
    float minWidth = 0.0f;
    float maxWidth = 0.0f;
    float minHeight = 0.0f;
    float maxHeight = 0.0f;
    float optionMinWidth = -1.0f;
    float optionMaxWidth = -1.0f;
    float optionMinHeight = -1.0f;
    float optionMaxHeight = -1.0f;
    RectOffset margin;
    RectOffset padding;
    int fontSize = 0;
    Vector2 imageSize;
    std::uint32_t textStart = 0;
    std::uint32_t textLength = 0;
    int firstChild = -1;
    int lastChild = -1;
    int nextSibling = -1;
    /// Computed: in the coordinates of the entry's root (a scroll view's content starts at 0, 0).
    Rect rect;
};

class LayoutCache
{
public:
    static constexpr float Unlimited = 1.0e9f;
    static constexpr float ScrollbarWidth = 12.0f;

    /// Starts a pass; a layout pass forgets the entries of the last one.
    void BeginPass(bool layoutPass, const Rect& scopeRect);
    /// Ends the scope's pass: sizes the implicit root. Throws InvalidOperationException when a group
    /// was left open.
    void EndPass();
    bool IsLayoutPass() const noexcept { return layoutPass_; }

    /// A leaf for `content` in `style`: its rectangle (in a layout pass, a placeholder).
    Rect Leaf(const GuiContent& content, const GuiStyle& style, LayoutOptions options);
    /// A leaf of natural size `size`, with the margins and stretching of `style`.
    Rect SizedLeaf(Vector2 size, const GuiStyle& style, LayoutOptions options);
    /// A leaf of a fixed size along the group's direction (Space) or a flexible space.
    Rect Space(float pixels);
    Rect FlexibleSpace();
    /// Begins a group in the current one; its rectangle (a placeholder in a layout pass).
    Rect BeginGroup(LayoutKind kind, const GuiStyle& style, LayoutOptions options);
    void EndGroup(LayoutKind kind);
    /// An area placed at `rect` with its own layout.
    void BeginArea(const Rect& rect, const GuiStyle& style);
    void EndArea();
    /// A scroll view and its content group: the view's rectangle and the content's size.
    void BeginScrollView(const GuiStyle& style, LayoutOptions options, Rect& view, Rect& content);
    void EndScrollView();

    /// The rectangle of the last entry taken in this pass ((0, 0, 1, 1) in a layout pass).
    Rect LastRect() const noexcept { return lastRect_; }

private:
    struct OpenGroup
    {
        int entry;
        int nextChild;
        /// The scope's own root, opened by the first layout call and closed by EndPass.
        bool implicit;
    };

    int Add(LayoutEntry entry);
    void EnsureRoot();
    /// The next entry of the open group, or -1 (and the rest of the group lost) on a mismatch.
    int Take(LayoutKind kind);
    Rect TakeRect(LayoutKind kind);
    void PushTaken(int index);
    void PushRoot(const Rect& rect, const GuiStyle& style);
    void EndRoot();
    LayoutKind ParentKind() const;
    static void ApplyOptions(LayoutEntry& entry, LayoutOptions options);
    void Size(int root);
    void CalcWidths(int index);
    void ArrangeX(int index, float x, float width);
    void CalcHeights(int index);
    void ArrangeY(int index, float y, float height);
    void Distribute(int group, bool horizontal, float start, float length);

    bool layoutPass_ = true;
    Rect scopeRect_;
    std::vector<LayoutEntry> entries_;
    std::vector<OpenGroup> stack_;
    std::vector<int> roots_;
    std::size_t rootCursor_ = 0;
    std::string text_;
    std::vector<float> sizes_;
    Rect lastRect_;
    int taken_ = 0;
};

} // namespace Engine
