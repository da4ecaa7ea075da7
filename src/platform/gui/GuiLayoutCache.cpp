/*
 * Computes control rectangles in two stages. A layout pass records the calls as trees of entries,
 * one tree per root, and sizes a tree when its root closes: widths from the leaves up, x positions
 * from the root down, then heights and y positions in the same way. Later passes repeat the calls
 * and walk the recorded trees with a cursor per open group, handing out the stored rectangles. A
 * pass runs from BeginPass to EndPass, and a call that does not fit the recording gets an empty
 * rectangle instead of disturbing other groups.
 */
#include "platform/gui/GuiLayoutCache.h"

#include "platform/core/Exceptions.h"

#include <algorithm>

namespace Engine
{

namespace
{
// Lets flexible space take nearly all the spare length: next to a stretching child of weight 1,
// 100 spare pixels leave that child about 0.01.
constexpr float FlexibleWeight = 10000.0f;
// Stands in for the rectangle during a layout pass, because real ones exist only after the root
// has closed.
constexpr Rect Placeholder(0.0f, 0.0f, 1.0f, 1.0f);

/// Like std::clamp, but the minimum wins when it exceeds the maximum.
float ClampSize(float value, float low, float high) noexcept
{
    // With value 50, low 80 and high 60 this gives max(80, min(50, 60)) = 80, a case where
    // std::clamp has undefined behaviour.
    return std::max(low, std::min(value, high));
}

// Capping the sum keeps an unlimited maximum exactly at Unlimited however many children are added
// to it.
float SaturatingAdd(float a, float b) noexcept
{
    return std::min(a + b, LayoutCache::Unlimited);
}

// A negative option means not set, while 0 is a real limit. The maximum is applied first and the
// minimum second, so the minimum wins a conflict: limits 40 to 100 with options of at least 80 and
// at most 60 become 40 to 60, then 80 to 80.
void ClampToOptions(float& min, float& max, float optionMin, float optionMax) noexcept
{
    if (optionMax >= 0.0f)
    {
        max = optionMax;
        min = std::min(min, optionMax);
    }
    if (optionMin >= 0.0f)
    {
        min = optionMin;
        max = std::max(max, optionMin);
    }
}

// The margin on the side where the group starts: left in a row, top in a column.
int Leading(const LayoutEntry& entry, bool horizontal) noexcept
{
    return horizontal ? entry.margin.left : entry.margin.top;
}

int Trailing(const LayoutEntry& entry, bool horizontal) noexcept
{
    return horizontal ? entry.margin.right : entry.margin.bottom;
}
} // namespace

// Other passes keep the entries, roots and text and only restart the cursor, so one layout pass
// can serve several passes after it. Clearing the stack drops groups left open by a pass that did
// not reach EndPass.
void LayoutCache::BeginPass(bool layoutPass, const Rect& scopeRect)
{
    layoutPass_ = layoutPass;
    scopeRect_ = scopeRect;
    stack_.clear();
    rootCursor_ = 0;
    lastRect_ = Placeholder;
    taken_ = 0;
    if (layoutPass)
    {
        entries_.clear();
        roots_.clear();
        text_.clear();
    }
}

void LayoutCache::EndPass()
{
    // The implicit root has no end call of its own, so it is closed here, which in a layout pass
    // is also when it gets sized. An area still open is left to the check below.
    if (stack_.size() == 1 && stack_.back().implicit)
        EndRoot();
    if (!stack_.empty())
    {
        stack_.clear();
        throw InvalidOperationException("A layout group or area was begun and not ended in this GUI pass.");
    }
}

// Appends the entry and links it as the last child of the innermost open group. Links are indices
// because push_back may move the entries. A root is not linked to anything, while other entries
// need an open group on the stack.
int LayoutCache::Add(LayoutEntry entry)
{
    const int index = static_cast<int>(entries_.size());
    if (!entry.root)
    {
        // This reference is valid only until the push_back below.
        LayoutEntry& parent = entries_[static_cast<std::size_t>(stack_.back().entry)];
        if (parent.lastChild >= 0)
            entries_[static_cast<std::size_t>(parent.lastChild)].nextSibling = index;
        else
            parent.firstChild = index;
        parent.lastChild = index;
    }
    entries_.push_back(entry);
    return index;
}

// The first control outside an area opens a root over the pass's scope rectangle. The implicit
// mark tells EndPass to close it and keeps EndArea from doing so.
void LayoutCache::EnsureRoot()
{
    if (!stack_.empty())
        return;
    PushRoot(scopeRect_, GuiStyle::None());
    stack_.back().implicit = true;
}

// Roots are matched by order: the second root opened in a later pass gets the second one recorded.
// One more than were recorded gets index -1, and its controls get empty rectangles.
void LayoutCache::PushRoot(const Rect& rect, const GuiStyle& style)
{
    if (layoutPass_)
    {
        LayoutEntry entry;
        entry.kind = LayoutKind::Vertical;
        entry.root = true;
        entry.rect = rect;
        entry.padding = style.padding;
        const int index = Add(entry);
        roots_.push_back(index);
        // The child cursor stays at -1 while recording, because only Take reads it.
        stack_.push_back({index, -1, false});
        return;
    }
    PushTaken(rootCursor_ < roots_.size() ? roots_[rootCursor_++] : -1);
}

void LayoutCache::EndRoot()
{
    const int root = stack_.back().entry;
    stack_.pop_back();
    // The root's tree is complete only now, so this is the earliest point at which it can be
    // sized.
    if (layoutPass_ && root >= 0)
        Size(root);
}

// Hands out the innermost group's next recorded child and moves the cursor on. Only the kind is
// compared, so one leaf in place of another goes unnoticed and gets the recorded leaf's rectangle.
// A root has to be open.
int LayoutCache::Take(LayoutKind kind)
{
    OpenGroup& group = stack_.back();
    ++taken_;
    if (group.nextChild < 0 || entries_[static_cast<std::size_t>(group.nextChild)].kind != kind)
    {
        // Not what the layout pass recorded: the rest of this group gets empty rectangles.
        group.nextChild = -1;
        lastRect_ = Rect();
        return -1;
    }
    const int index = group.nextChild;
    const LayoutEntry& entry = entries_[static_cast<std::size_t>(index)];
    group.nextChild = entry.nextSibling;
    lastRect_ = entry.rect;
    return index;
}

Rect LayoutCache::TakeRect(LayoutKind kind)
{
    const int index = Take(kind);
    return index < 0 ? Rect() : entries_[static_cast<std::size_t>(index)].rect;
}

// An index of -1 still pushes a group, one without children, so that its end call has something to
// pop and the controls inside get empty rectangles.
void LayoutCache::PushTaken(int index)
{
    stack_.push_back({index, index < 0 ? -1 : entries_[static_cast<std::size_t>(index)].firstChild, false});
}

// Meant for layout passes, where the open entries have real indices; in other passes the index can
// be -1.
LayoutKind LayoutCache::ParentKind() const
{
    return entries_[static_cast<std::size_t>(stack_.back().entry)].kind;
}

// Only notes the limits; ClampToOptions applies them once the natural size is known. Options act
// in order and later ones win: ExpandWidth(true) after Width(100) turns stretching back on, but
// both limits stay at 100 and so does the width.
void LayoutCache::ApplyOptions(LayoutEntry& entry, LayoutOptions options)
{
    for (const LayoutOption& option : options)
    {
        switch (option.kind)
        {
        case LayoutOptionKind::Width:
            entry.optionMinWidth = entry.optionMaxWidth = option.value;
            entry.stretchWidth = false;
            break;
        case LayoutOptionKind::Height:
            entry.optionMinHeight = entry.optionMaxHeight = option.value;
            entry.stretchHeight = false;
            break;
        case LayoutOptionKind::MinWidth:
            entry.optionMinWidth = option.value;
            break;
        case LayoutOptionKind::MaxWidth:
            entry.optionMaxWidth = option.value;
            break;
        case LayoutOptionKind::MinHeight:
            entry.optionMinHeight = option.value;
            break;
        case LayoutOptionKind::MaxHeight:
            entry.optionMaxHeight = option.value;
            break;
        case LayoutOptionKind::ExpandWidth:
            entry.stretchWidth = option.value != 0.0f;
            break;
        case LayoutOptionKind::ExpandHeight:
            entry.stretchHeight = option.value != 0.0f;
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Entries

Rect LayoutCache::Leaf(const GuiContent& content, const GuiStyle& style, LayoutOptions options)
{
    // Both branches below need an open group: one takes the next child from it, the other adds a
    // child to it.
    EnsureRoot();
    if (!layoutPass_)
        return TakeRect(LayoutKind::Leaf);
    LayoutEntry entry;
    // A fixed size in the style switches stretching off before the options are read, so an expand
    // option can still switch it on.
    entry.stretchWidth = style.stretchWidth && style.fixedWidth <= 0.0f;
    entry.stretchHeight = style.stretchHeight && style.fixedHeight <= 0.0f;
    entry.margin = style.margin;
    ApplyOptions(entry, options);
    float naturalWidth = 0.0f;
    style.CalcMinMaxWidth(content, entry.minWidth, naturalWidth);
    // Without stretching, the natural width is also the maximum, so spare room does not widen the
    // control.
    entry.maxWidth = entry.stretchWidth ? Unlimited : naturalWidth;
    ClampToOptions(entry.minWidth, entry.maxWidth, entry.optionMinWidth, entry.optionMaxWidth);
    // The height of wrapped text depends on the final width, so it is left to CalcHeights unless
    // the style fixes the height.
    entry.wrapsText = style.wordWrap && style.fixedHeight <= 0.0f;
    if (entry.wrapsText)
    {
        entry.fontSize = style.fontSize;
        entry.padding = style.padding;
        if (content.image != nullptr)
            entry.imageSize =
                Vector2(static_cast<float>(content.image->Width()), static_cast<float>(content.image->Height()));
        // The text is copied, so the caller's content need not live until the root closes. It is
        // kept as an offset and length because text_ may move as it grows.
        entry.textStart = static_cast<std::uint32_t>(text_.size());
        entry.textLength = static_cast<std::uint32_t>(content.text.size());
        text_.append(content.text);
    }
    else
    {
        entry.minHeight = style.CalcSize(content).y;
        entry.maxHeight = entry.stretchHeight ? Unlimited : entry.minHeight;
        ClampToOptions(entry.minHeight, entry.maxHeight, entry.optionMinHeight, entry.optionMaxHeight);
    }
    Add(entry);
    return Placeholder;
}

// For controls that measure themselves. The given size is both minimum and natural maximum; with
// 180 by 20 and Width(240), the maximum becomes 240, then the minimum 240 too, so the width is
// exactly 240.
Rect LayoutCache::SizedLeaf(Vector2 size, const GuiStyle& style, LayoutOptions options)
{
    EnsureRoot();
    if (!layoutPass_)
        return TakeRect(LayoutKind::Leaf);
    LayoutEntry entry;
    entry.stretchWidth = style.stretchWidth;
    entry.stretchHeight = style.stretchHeight;
    entry.margin = style.margin;
    ApplyOptions(entry, options);
    entry.minWidth = size.x;
    entry.maxWidth = entry.stretchWidth ? Unlimited : size.x;
    entry.minHeight = size.y;
    entry.maxHeight = entry.stretchHeight ? Unlimited : size.y;
    ClampToOptions(entry.minWidth, entry.maxWidth, entry.optionMinWidth, entry.optionMaxWidth);
    ClampToOptions(entry.minHeight, entry.maxHeight, entry.optionMinHeight, entry.optionMaxHeight);
    Add(entry);
    return Placeholder;
}

Rect LayoutCache::Space(float pixels)
{
    EnsureRoot();
    if (!layoutPass_)
        return TakeRect(LayoutKind::Leaf);
    LayoutEntry entry;
    // The space lies along the innermost group's direction: width in a row, height in a column.
    // Areas, the implicit root and scroll content count as columns.
    if (ParentKind() == LayoutKind::Horizontal)
        entry.minWidth = entry.maxWidth = pixels;
    else
        entry.minHeight = entry.maxHeight = pixels;
    Add(entry);
    return Placeholder;
}

Rect LayoutCache::FlexibleSpace()
{
    EnsureRoot();
    if (!layoutPass_)
        return TakeRect(LayoutKind::Leaf);
    LayoutEntry entry;
    // The weight matters only in Distribute, where the space competes with the group's stretching
    // children. It has no content to measure, so it can give way when there is no room to spare.
    entry.weight = FlexibleWeight;
    if (ParentKind() == LayoutKind::Horizontal)
    {
        entry.stretchWidth = true;
        entry.maxWidth = Unlimited;
    }
    else
    {
        entry.stretchHeight = true;
        entry.maxHeight = Unlimited;
    }
    Add(entry);
    return Placeholder;
}

Rect LayoutCache::BeginGroup(LayoutKind kind, const GuiStyle& style, LayoutOptions options)
{
    EnsureRoot();
    if (!layoutPass_)
    {
        const int index = Take(kind);
        // Take has already made this empty on a mismatch, so the index needs no check here.
        const Rect rect = lastRect_;
        PushTaken(index);
        return rect;
    }
    LayoutEntry entry;
    entry.kind = kind;
    entry.stretchWidth = style.stretchWidth;
    entry.stretchHeight = style.stretchHeight;
    entry.margin = style.margin;
    entry.padding = style.padding;
    ApplyOptions(entry, options);
    // Add runs before the push, so the new group is linked to its parent and not to itself.
    stack_.push_back({Add(entry), -1, false});
    return Placeholder;
}

void LayoutCache::EndGroup(LayoutKind kind)
{
    // The group had no match in the recording, so there is no kind to compare and it is simply
    // popped.
    if (!stack_.empty() && stack_.back().entry < 0 && !stack_.back().implicit)
    {
        stack_.pop_back();
        return;
    }
    // Roots are columns too, so without the root test an extra EndVertical would close an area.
    if (stack_.empty() || entries_[static_cast<std::size_t>(stack_.back().entry)].root ||
        entries_[static_cast<std::size_t>(stack_.back().entry)].kind != kind)
        throw InvalidOperationException(kind == LayoutKind::Vertical
                                            ? "EndVertical was called without a matching BeginVertical."
                                            : "EndHorizontal was called without a matching BeginHorizontal.");
    // In the passes after layout, the last rectangle is now that of the whole group, not of its
    // last child.
    lastRect_ = entries_[static_cast<std::size_t>(stack_.back().entry)].rect;
    stack_.pop_back();
}

// An area is a root of its own even inside an open group: it takes no space there, and the group's
// cursor stays where it was.
void LayoutCache::BeginArea(const Rect& rect, const GuiStyle& style)
{
    PushRoot(rect, style);
}

void LayoutCache::EndArea()
{
    // An index of -1 is accepted, since it marks an area beyond those recorded; an ordinary group
    // or the implicit root on top is an error.
    if (stack_.empty() || stack_.back().implicit ||
        (stack_.back().entry >= 0 && !entries_[static_cast<std::size_t>(stack_.back().entry)].root))
        throw InvalidOperationException("EndArea was called without a matching BeginArea.");
    EndRoot();
}

void LayoutCache::BeginScrollView(const GuiStyle& style, LayoutOptions options, Rect& view, Rect& content)
{
    EnsureRoot();
    if (!layoutPass_)
    {
        // The view has to be pushed before the second Take, which then reads the view's own first
        // child, the content column.
        PushTaken(Take(LayoutKind::ScrollView));
        view = lastRect_;
        PushTaken(Take(LayoutKind::Vertical));
        content = lastRect_;
        // Taking the content changed the last rectangle, so it is set back to the view's.
        lastRect_ = view;
        return;
    }
    LayoutEntry entry;
    entry.kind = LayoutKind::ScrollView;
    entry.stretchWidth = style.stretchWidth;
    entry.stretchHeight = style.stretchHeight;
    entry.margin = style.margin;
    ApplyOptions(entry, options);
    // A scroll view is two entries: the view, which carries the options and margin and takes part
    // in the parent's layout, and a column inside it that holds the controls.
    stack_.push_back({Add(entry), -1, false});
    LayoutEntry inner;
    inner.kind = LayoutKind::Vertical;
    // The padding belongs to the content, so it scrolls along with the controls.
    inner.padding = style.padding;
    stack_.push_back({Add(inner), -1, false});
    view = content = Placeholder;
}

void LayoutCache::EndScrollView()
{
    // -2 means fewer than two open groups, which is an error; -1 means a scroll view without a
    // match in the recording, which is allowed. The content column is on top of the stack and the
    // view just below it.
    const int view = stack_.size() < 2 ? -2 : stack_[stack_.size() - 2].entry;
    if (view == -2 || stack_.back().implicit ||
        (view >= 0 && entries_[static_cast<std::size_t>(view)].kind != LayoutKind::ScrollView))
        throw InvalidOperationException("EndScrollView was called without a matching BeginScrollView.");
    stack_.pop_back();
    stack_.pop_back();
    lastRect_ = view >= 0 ? entries_[static_cast<std::size_t>(view)].rect : Rect();
}

// ---------------------------------------------------------------------------------------------
// Sizing

void LayoutCache::Size(int root)
{
    LayoutEntry& entry = entries_[static_cast<std::size_t>(root)];
    const Rect rect = entry.rect;
    // The order matters: final widths have to be known before wrapped text can be measured, and
    // heights before anything is placed vertically. The root keeps the rectangle it was given, so
    // content that needs more room runs past it. Sizing adds no entries, so references into
    // entries_ stay valid throughout.
    CalcWidths(root);
    ArrangeX(root, rect.x, rect.width);
    CalcHeights(root);
    ArrangeY(root, rect.y, rect.height);
}

// Works out the width limits from the children up. A row adds up its children, a column takes the
// widest. Two children at least 50 and 30 wide with side margins of 4 need 4 + 50 + 4 + 30 + 4 =
// 92 in a row, plus the group's padding.
void LayoutCache::CalcWidths(int index)
{
    LayoutKind kind = entries_[static_cast<std::size_t>(index)].kind;
    if (kind == LayoutKind::Leaf)
        return;
    float min = 0.0f;
    float max = 0.0f;
    // -1 means no child came before, so the first child's margin counts alone. It stays -1 in a
    // column, which skips the trailing margin below.
    int previousTrailing = -1;
    for (int child = entries_[static_cast<std::size_t>(index)].firstChild; child >= 0;
         child = entries_[static_cast<std::size_t>(child)].nextSibling)
    {
        CalcWidths(child);
        const LayoutEntry& c = entries_[static_cast<std::size_t>(child)];
        if (kind == LayoutKind::Horizontal)
        {
            // Neighbouring margins overlap instead of adding up: 6 next to 4 leaves a gap of 6.
            const float gap =
                static_cast<float>(previousTrailing < 0 ? c.margin.left : std::max(previousTrailing, c.margin.left));
            min = SaturatingAdd(min, c.minWidth + gap);
            max = SaturatingAdd(max, c.maxWidth + gap);
            previousTrailing = c.margin.right;
        }
        else
        {
            min = std::max(min, c.minWidth + static_cast<float>(c.margin.Horizontal()));
            max = std::max(max, std::min(Unlimited, c.maxWidth + static_cast<float>(c.margin.Horizontal())));
        }
    }
    LayoutEntry& entry = entries_[static_cast<std::size_t>(index)];
    if (previousTrailing > 0)
    {
        min = SaturatingAdd(min, static_cast<float>(previousTrailing));
        max = SaturatingAdd(max, static_cast<float>(previousTrailing));
    }
    if (kind == LayoutKind::ScrollView)
    {
        // A scroll view may be narrower than its content: that is what it scrolls.
        max = entry.stretchWidth ? Unlimited : entries_[static_cast<std::size_t>(entry.firstChild)].minWidth;
        // The scroll view's own options can still raise this minimum below.
        min = 0.0f;
    }
    else
    {
        min += static_cast<float>(entry.padding.Horizontal());
        max = entry.stretchWidth ? Unlimited : SaturatingAdd(max, static_cast<float>(entry.padding.Horizontal()));
    }
    entry.minWidth = min;
    entry.maxWidth = max;
    // Options come after the padding, so a group's Width includes it.
    ClampToOptions(entry.minWidth, entry.maxWidth, entry.optionMinWidth, entry.optionMaxWidth);
}

// Fixes x and width from the root down; the caller has already taken off the entry's margins. A
// row shares its width among the children, while a column offers each child the full inner width.
void LayoutCache::ArrangeX(int index, float x, float width)
{
    LayoutEntry& entry = entries_[static_cast<std::size_t>(index)];
    entry.rect.x = x;
    entry.rect.width = width;
    switch (entry.kind)
    {
    case LayoutKind::Leaf:
        return;
    case LayoutKind::Horizontal:
        Distribute(index, true, x + static_cast<float>(entry.padding.left),
                   width - static_cast<float>(entry.padding.Horizontal()));
        return;
    case LayoutKind::ScrollView:
    {
        const int content = entry.firstChild;
        // Content has its own space starting at 0 and is at least as wide as the view. A view 200
        // wide over content that needs 300 arranges it at 300.
        ArrangeX(content, 0.0f, std::max(width, entries_[static_cast<std::size_t>(content)].minWidth));
        return;
    }
    case LayoutKind::Vertical:
    {
        const float inner = width - static_cast<float>(entry.padding.Horizontal());
        const float left = x + static_cast<float>(entry.padding.left);
        for (int child = entry.firstChild; child >= 0; child = entries_[static_cast<std::size_t>(child)].nextSibling)
        {
            const LayoutEntry& c = entries_[static_cast<std::size_t>(child)];
            // With 200 inside and side margins of 4, a child limited to 50 to 120 gets min(192,
            // 120) = 120 and sits at the left. A child whose minimum is 250 keeps 250 and sticks
            // out.
            const float childWidth =
                ClampSize(inner - static_cast<float>(c.margin.Horizontal()), c.minWidth, c.maxWidth);
            ArrangeX(child, left + static_cast<float>(c.margin.left), childWidth);
        }
        return;
    }
    }
}

// Works out the height limits from the children up, using the widths ArrangeX has set. Group and
// wrapped-text limits are computed afresh on each call, so it can run again after a width changes.
void LayoutCache::CalcHeights(int index)
{
    LayoutEntry& self = entries_[static_cast<std::size_t>(index)];
    const LayoutKind kind = self.kind;
    if (kind == LayoutKind::Leaf)
    {
        // Other leaves got their height limits when they were recorded.
        if (!self.wrapsText)
            return;
        const std::string_view text = std::string_view(text_).substr(self.textStart, self.textLength);
        // The image sits beside the text and takes its width from it: 100 wide with 10 of padding
        // and a 20 wide image leaves 70. The lower bound of 1 keeps the wrapping width positive in
        // a very narrow control.
        const float textWidth =
            std::max(1.0f, self.rect.width - static_cast<float>(self.padding.Horizontal()) - self.imageSize.x);
        // Text and image share the height, so the taller one counts: three lines of 16 next to an
        // image 32 high, with 8 of padding, give 48 + 8 = 56.
        const float height = std::max(static_cast<float>(CountTextLines(text, self.fontSize, textWidth)) *
                                          TextMetrics::Current().LineHeight(self.fontSize),
                                      self.imageSize.y) +
                             static_cast<float>(self.padding.Vertical());
        self.minHeight = height;
        self.maxHeight = self.stretchHeight ? Unlimited : height;
        ClampToOptions(self.minHeight, self.maxHeight, self.optionMinHeight, self.optionMaxHeight);
        return;
    }
    float min = 0.0f;
    float max = 0.0f;
    int previousTrailing = -1;
    for (int child = self.firstChild; child >= 0; child = entries_[static_cast<std::size_t>(child)].nextSibling)
    {
        CalcHeights(child);
        const LayoutEntry& c = entries_[static_cast<std::size_t>(child)];
        if (kind == LayoutKind::Horizontal)
        {
            min = std::max(min, c.minHeight + static_cast<float>(c.margin.Vertical()));
            max = std::max(max, std::min(Unlimited, c.maxHeight + static_cast<float>(c.margin.Vertical())));
        }
        else
        {
            // Columns now add up with overlapping margins, as rows do for widths.
            const float gap =
                static_cast<float>(previousTrailing < 0 ? c.margin.top : std::max(previousTrailing, c.margin.top));
            min = SaturatingAdd(min, c.minHeight + gap);
            max = SaturatingAdd(max, c.maxHeight + gap);
            previousTrailing = c.margin.bottom;
        }
    }
    LayoutEntry& entry = entries_[static_cast<std::size_t>(index)];
    if (previousTrailing > 0)
    {
        min = SaturatingAdd(min, static_cast<float>(previousTrailing));
        max = SaturatingAdd(max, static_cast<float>(previousTrailing));
    }
    if (kind == LayoutKind::ScrollView)
    {
        // Without stretching, the view grows no taller than its content unless an option asks for
        // it; the minimum of 0 lets it shrink and scroll.
        max = entry.stretchHeight ? Unlimited : entries_[static_cast<std::size_t>(entry.firstChild)].minHeight;
        min = 0.0f;
    }
    else
    {
        min += static_cast<float>(entry.padding.Vertical());
        max = entry.stretchHeight ? Unlimited : SaturatingAdd(max, static_cast<float>(entry.padding.Vertical()));
    }
    entry.minHeight = min;
    entry.maxHeight = max;
    ClampToOptions(entry.minHeight, entry.maxHeight, entry.optionMinHeight, entry.optionMaxHeight);
}

// The vertical counterpart of ArrangeX with the roles swapped: a column shares out its height, and
// a row offers each child the full inner height.
void LayoutCache::ArrangeY(int index, float y, float height)
{
    LayoutEntry& entry = entries_[static_cast<std::size_t>(index)];
    entry.rect.y = y;
    entry.rect.height = height;
    switch (entry.kind)
    {
    case LayoutKind::Leaf:
        return;
    case LayoutKind::Vertical:
        Distribute(index, false, y + static_cast<float>(entry.padding.top),
                   height - static_cast<float>(entry.padding.Vertical()));
        return;
    case LayoutKind::ScrollView:
    {
        const int content = entry.firstChild;
        const float viewWidth = entry.rect.width;
        if (entries_[static_cast<std::size_t>(content)].minHeight > height)
        {
            // The vertical scrollbar takes its width from the content.
            ArrangeX(content, 0.0f,
                     std::max(viewWidth - ScrollbarWidth, entries_[static_cast<std::size_t>(content)].minWidth));
            // Narrower content may wrap into more lines, so its heights have to be computed again
            // before it is placed.
            CalcHeights(content);
        }
        // Short content is stretched to the view's height, so that flexible space and expanding
        // controls inside have room to use.
        ArrangeY(content, 0.0f, std::max(height, entries_[static_cast<std::size_t>(content)].minHeight));
        return;
    }
    case LayoutKind::Horizontal:
    {
        const float inner = height - static_cast<float>(entry.padding.Vertical());
        const float top = y + static_cast<float>(entry.padding.top);
        for (int child = entry.firstChild; child >= 0; child = entries_[static_cast<std::size_t>(child)].nextSibling)
        {
            const LayoutEntry& c = entries_[static_cast<std::size_t>(child)];
            const float childHeight =
                ClampSize(inner - static_cast<float>(c.margin.Vertical()), c.minHeight, c.maxHeight);
            ArrangeY(child, top + static_cast<float>(c.margin.top), childHeight);
        }
        return;
    }
    }
}

// Places a group's children along its direction in three steps: give each its minimum, share out
// the spare length, then assign positions. Children do not go below their minimums, so a group
// that is too short lets them run past its end.
void LayoutCache::Distribute(int group, bool horizontal, float start, float length)
{
    // sizes_ is a stack shared with the nested groups this call arranges.
    const std::size_t base = sizes_.size();
    float used = 0.0f;
    int previousTrailing = -1;
    for (int child = entries_[static_cast<std::size_t>(group)].firstChild; child >= 0;
         child = entries_[static_cast<std::size_t>(child)].nextSibling)
    {
        const LayoutEntry& c = entries_[static_cast<std::size_t>(child)];
        const int lead = Leading(c, horizontal);
        used += static_cast<float>(previousTrailing < 0 ? lead : std::max(previousTrailing, lead));
        previousTrailing = Trailing(c, horizontal);
        const float min = horizontal ? c.minWidth : c.minHeight;
        sizes_.push_back(min);
        used += min;
    }
    if (previousTrailing > 0)
        used += static_cast<float>(previousTrailing);

    // The extra space goes to the stretching children by weight, again while some reach their maximum.
    float extra = length - used;
    // Sizes from `base` on belong to this group, in the order of its children.
    const std::size_t count = sizes_.size() - base;
    // A round that leaves space over has filled at least one child to its maximum, so one round
    // more than there are children is enough. The small threshold ignores rounding remainders.
    for (std::size_t round = 0; round <= count && extra > 0.001f; ++round)
    {
        float weights = 0.0f;
        std::size_t k = 0;
        for (int child = entries_[static_cast<std::size_t>(group)].firstChild; child >= 0;
             child = entries_[static_cast<std::size_t>(child)].nextSibling, ++k)
        {
            const LayoutEntry& c = entries_[static_cast<std::size_t>(child)];
            if ((horizontal ? c.stretchWidth : c.stretchHeight) &&
                sizes_[base + k] < (horizontal ? c.maxWidth : c.maxHeight))
                weights += c.weight;
        }
        // Nobody can grow any more, so the remaining space stays empty after the last child.
        if (weights <= 0.0f)
            break;
        // Take 300 for two children of weight 1 and minimum 50, without margins, the first limited
        // to 100. The spare 200 gives a share of 100; the first takes only 50, the second 100. The
        // next round gives the remaining 50 to the second, ending at 100 and 200.
        const float share = extra / weights;
        k = 0;
        for (int child = entries_[static_cast<std::size_t>(group)].firstChild; child >= 0;
             child = entries_[static_cast<std::size_t>(child)].nextSibling, ++k)
        {
            const LayoutEntry& c = entries_[static_cast<std::size_t>(child)];
            const float max = horizontal ? c.maxWidth : c.maxHeight;
            if (!(horizontal ? c.stretchWidth : c.stretchHeight) || sizes_[base + k] >= max)
                continue;
            // `share` stays fixed for the round while `extra` shrinks, so what a full child leaves
            // over is shared out in the next round.
            const float add = std::min(share * c.weight, max - sizes_[base + k]);
            sizes_[base + k] += add;
            extra -= add;
        }
    }

    float position = start;
    previousTrailing = -1;
    std::size_t k = 0;
    for (int child = entries_[static_cast<std::size_t>(group)].firstChild; child >= 0; ++k)
    {
        const LayoutEntry& c = entries_[static_cast<std::size_t>(child)];
        const int lead = Leading(c, horizontal);
        // Margins overlap by the same rule as in the sum above, so the positions match the length
        // that was counted as used.
        position += static_cast<float>(previousTrailing < 0 ? lead : std::max(previousTrailing, lead));
        previousTrailing = Trailing(c, horizontal);
        const float size = sizes_[base + k];
        const int next = c.nextSibling;
        // Children arrange their own children into sizes_, so the size is read before the call.
        if (horizontal)
            ArrangeX(child, position, size);
        else
            ArrangeY(child, position, size);
        position += size;
        child = next;
    }
    // Removes this group's sizes; those of the enclosing calls lie below `base` and are still
    // needed.
    sizes_.resize(base);
}

} // namespace Engine
