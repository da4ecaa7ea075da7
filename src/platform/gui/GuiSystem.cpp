/*
 * Runs an immediate-mode GUI. Once a frame, the queued input is replayed in order, each event as a
 * layout pass followed by the event's own pass over all handlers, and a repaint comes last. Within
 * a pass, the current scope (a handler or a window) supplies the control ids, layout cache and
 * draw list, while the matrix and the stacks of offsets and clips map GUI space to the screen.
 * Handlers have to make the same calls in the layout pass and in the pass after it, because ids
 * and rectangles are matched by order. EndPass settles the window order and joins the draw lists,
 * so changes to either take effect there.
 */
#include "platform/gui/GuiSystem.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/gui/GuiCommands.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace Engine
{

namespace
{
// Set only between BeginPass and EndPass, which is how Current detects calls made outside a pass.
GuiSystem* currentGui = nullptr;

Rect Intersection(const Rect& a, const Rect& b) noexcept
{
    const float xMin = std::max(a.xMin(), b.xMin());
    const float yMin = std::max(a.yMin(), b.yMin());
    const float xMax = std::min(a.xMax(), b.xMax());
    const float yMax = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

// Elements are stored by column, so the translation sits at 12 and 13.
Vector2 Affine(const Matrix4x4& m, Vector2 p) noexcept
{
    const auto& e = m.elements;
    return {e[0] * p.x + e[4] * p.y + e[12], e[1] * p.x + e[5] * p.y + e[13]};
}

// Leaves out the translation, because a movement has no position.
Vector2 Linear(const Matrix4x4& m, Vector2 v) noexcept
{
    const auto& e = m.elements;
    return {e[0] * v.x + e[4] * v.y, e[1] * v.x + e[5] * v.y};
}

// Scatters nearby inputs over all 64 bits. Each step can be inverted, so different inputs never
// give the same result here; ids can only collide when GetControlId reduces the hash.
std::uint64_t Mix(std::uint64_t value) noexcept
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

bool IsMouseType(EventType type) noexcept
{
    return type == EventType::MouseDown || type == EventType::MouseUp || type == EventType::MouseMove ||
           type == EventType::MouseDrag || type == EventType::ScrollWheel;
}

Color Multiply(const Color& a, const Color& b) noexcept
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
} // namespace

GuiSystem::GuiSystem(World& world) : world_(world), skin_(&GuiSkin::Default())
{
    // The callback captures this, so the destructor has to remove it before the object goes away.
    phaseHandler_ = world.AddPhaseHandler(FramePhase::Gui, [this] { RunFrame(); });
    mainScope_.draw = &mainDraw_;
}

GuiSystem::~GuiSystem()
{
    world_.RemovePhaseHandler(phaseHandler_);
}

GuiSystem& GuiSystem::Current()
{
    if (currentGui == nullptr)
        throw InvalidOperationException("GUI functions can only be called during a GUI pass.");
    return *currentGui;
}

GuiSystem* GuiSystem::CurrentOrNull() noexcept
{
    return currentGui;
}

// ---------------------------------------------------------------------------------------------
// Handlers

GuiSystem::HandlerId GuiSystem::AddHandler(const Object* owner, std::function<void()> onGui)
{
    auto handler = std::make_unique<Handler>();
    handler->id = nextHandlerId_++;
    handler->owner = const_cast<Object*>(owner);
    // Lets RunPass tell a handler that never had an owner, which always runs, from one whose owner
    // is gone, which is skipped.
    handler->hasOwner = owner != nullptr;
    handler->onGui = std::move(onGui);
    handlers_.push_back(std::move(handler));
    return handlers_.back()->id;
}

// During a pass the handler is only marked, because RunPass is indexing the list and the function
// being removed may be the one running. EndPass erases the marked ones.
void GuiSystem::RemoveHandler(HandlerId id)
{
    for (auto& handler : handlers_)
        if (handler->id == id)
            handler->removed = true;
    if (!inPass_)
        std::erase_if(handlers_, [](const auto& handler) { return handler->removed; });
}

// ---------------------------------------------------------------------------------------------
// Input

void GuiSystem::SetModifiers(bool shift, bool control, bool alt) noexcept
{
    shift_ = shift;
    control_ = control;
    alt_ = alt;
}

// Stamps the modifiers held at posting time, so a key released before the frame runs does not
// change events already queued. PostEvent bypasses this and keeps the modifiers its event came
// with.
void GuiSystem::QueueInput(GuiEvent event, bool shortcut)
{
    event.shift = shift_;
    event.control = control_;
    event.alt = alt_;
    queue_.push_back({std::move(event), shortcut});
}

void GuiSystem::PostEvent(const GuiEvent& event)
{
    if (event.IsMouse())
        mouse_ = event.mousePosition;
    queue_.push_back({event, false});
}

void GuiSystem::PostMouseDown(Vector2 position, int button)
{
    const double now = world_.Clock().unscaledTime;
    const bool second = lastPressTime_ >= 0.0 && now - lastPressTime_ <= DoubleClickSeconds &&
                        (position - lastPressPosition_).Magnitude() <= DoubleClickTravel;
    // A second press clears the time, so it cannot also be the first half of another pair: three
    // quick presses on one spot count 1, 2, 1.
    lastPressTime_ = second ? -1.0 : now;
    lastPressPosition_ = position;
    heldButtons_ |= 1u << button;
    mouse_ = position;
    GuiEvent event = GuiEvent::Mouse(EventType::MouseDown, position, button);
    event.clickCount = second ? 2 : 1;
    QueueInput(std::move(event));
}

void GuiSystem::PostMouseUp(Vector2 position, int button)
{
    heldButtons_ &= ~(1u << button);
    mouse_ = position;
    QueueInput(GuiEvent::Mouse(EventType::MouseUp, position, button));
}

void GuiSystem::PostMouseMove(Vector2 position)
{
    int button = 0;
    // Finds the lowest held button, so a drag with buttons 1 and 2 down reports button 1. The zero
    // test also keeps the loop from running forever when nothing is held.
    while (heldButtons_ != 0 && (heldButtons_ & (1u << button)) == 0)
        ++button;
    GuiEvent event = GuiEvent::Mouse(heldButtons_ != 0 ? EventType::MouseDrag : EventType::MouseMove, position, button);
    // Has to be taken before mouse_ is overwritten on the next line, or the movement would be
    // zero.
    event.delta = position - mouse_;
    mouse_ = position;
    QueueInput(std::move(event));
}

void GuiSystem::PostScrollWheel(Vector2 position, Vector2 delta)
{
    mouse_ = position;
    QueueInput(GuiEvent::Wheel(position, delta));
}

void GuiSystem::PostKeyDown(KeyCode key, char32_t character)
{
    // The shortcut is looked up now, with the current modifiers, but only as a flag; RunQueued
    // decides later whether the key becomes a command.
    QueueInput(GuiEvent::Key(EventType::KeyDown, key, character),
               !GuiCommands::ForShortcut(key, control_, shift_).empty());
}

void GuiSystem::PostKeyUp(KeyCode key)
{
    QueueInput(GuiEvent::Key(EventType::KeyUp, key));
}

// Decodes UTF-8 and queues one key press without a key code per character. The bytes C3 A9 have
// length 2: the lead keeps 0x03, and (3 << 6) | 0x29 gives 0xE9.
void GuiSystem::PostText(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();)
    {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // A sequence cut off at the end of the text is shortened to the bytes that are there, so
        // the loop below never reads past it.
        const int length = std::min<int>(Detail::Utf8Length(lead), static_cast<int>(utf8.size() - i));
        char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        QueueInput(GuiEvent::Key(EventType::KeyDown, KeyCode::None, code));
        i += static_cast<std::size_t>(length);
    }
}

void GuiSystem::PostCommand(std::string name)
{
    QueueInput(GuiEvent::Command(EventType::ValidateCommand, std::move(name)));
}

// ---------------------------------------------------------------------------------------------
// Passes

void GuiSystem::RunFrame()
{
    // Swapping the lists means that events posted by a handler wait for the next frame instead of
    // growing the list being walked. Both lists keep their memory between frames.
    running_.clear();
    std::swap(running_, queue_);
    for (const QueuedEvent& queued : running_)
        RunQueued(queued);
    GuiEvent repaint;
    repaint.type = EventType::Repaint;
    RunAfterLayout(repaint);
}

void GuiSystem::RunQueued(const QueuedEvent& queued)
{
    const GuiEvent& event = queued.event;
    // Shortcuts without Control (Delete, F) belong to a focused text field rather than to a command.
    if (queued.shortcut && (event.control || keyboardControl_ == 0))
    {
        GuiEvent command =
            GuiEvent::Command(EventType::ValidateCommand,
                              std::string(GuiCommands::ForShortcut(event.keyCode, event.control, event.shift)));
        command.shift = event.shift;
        command.control = event.control;
        command.alt = event.alt;
        // When no handler accepts the command, the key is not lost: it goes on to be delivered
        // below as an ordinary key press.
        if (RunCommand(command))
            return;
    }
    if (event.type == EventType::ValidateCommand)
        RunCommand(event);
    else
        RunAfterLayout(event);
}

// Asks first and acts second: the command is executed only if something used the validate event.
// The flag tested is that of the validate pass, since RunAfterLayout runs it after the layout
// pass.
bool GuiSystem::RunCommand(const GuiEvent& validate)
{
    RunAfterLayout(validate);
    if (!lastPassUsed_)
        return false;
    GuiEvent execute = validate;
    execute.type = EventType::ExecuteCommand;
    RunAfterLayout(execute);
    return true;
}

void GuiSystem::RunAfterLayout(const GuiEvent& event)
{
    // The layout pass gets a copy of the event with only the type changed, so the event itself
    // arrives unused in the second pass.
    GuiEvent layout = event;
    layout.type = EventType::Layout;
    RunPass(layout);
    RunPass(event);
}

void GuiSystem::RunPass(const GuiEvent& event)
{
    BeginPass(event);
    // Index loop: handlers may be added during the pass (they run from this pass on).
    for (std::size_t i = 0; i < handlers_.size(); ++i)
    {
        // Handlers are held by pointer, so this reference stays valid when a handler adds another
        // and the list reallocates.
        Handler& handler = *handlers_[i];
        if (handler.removed || !handler.onGui || (handler.hasOwner && !handler.owner))
            continue;
        RunHandler(handler);
    }
    EndPass();
}

void GuiSystem::BeginPass(const GuiEvent& event)
{
    if (inPass_)
        throw InvalidOperationException("A GUI pass cannot start inside another GUI pass.");
    inPass_ = true;
    currentGui = this;
    ++passCount_;
    event_ = event;
    // Keeps the real type for the whole pass, whereas event_.type changes to Used or Ignore along
    // the way.
    passType_ = event.type;
    // Replayed events are tested at the position they were posted with, not where the mouse has
    // moved to since.
    if (event.IsMouse())
        mouse_ = event.mousePosition;
    event_.screenMousePosition_ = mouse_;
    event_.screenDelta_ = event.delta;
    mainDraw_.Clear();
    newWindows_.clear();
    scrollViews_.clear();
    nameCount_ = 0;
    hasPendingName_ = false;
    // Both stacks start with one entry, no offset and the whole screen, that stays for the whole
    // pass; code that reads back() relies on it.
    offsets_.assign(1, Vector2());
    clips_.assign(1, Rect(0.0f, 0.0f, static_cast<float>(world_.GetHeadset().ScreenWidth()),
                          static_cast<float>(world_.GetHeadset().ScreenHeight())));
    scope_ = &mainScope_;
    RouteMouse();
    // Code outside windows does not see a mouse event that belongs to a window. Window gives the
    // real type back while that window's function runs.
    if (IsMouseType(passType_) && mouseWindow_ != NoWindow)
        event_.type = EventType::Ignore;
}

// Picks the window that gets the mouse, using the rectangles from when the windows were last
// drawn. The order runs front to back, so the first hit is the topmost. From a press to the next
// release the mouse stays with the window that was pressed, even when the pointer leaves it.
void GuiSystem::RouteMouse()
{
    int under = NoWindow;
    for (const int id : zOrder_)
    {
        const WindowRecord* record = FindWindow(id);
        if (record != nullptr && record->screenRect.Contains(mouse_))
        {
            under = id;
            break;
        }
    }
    // The captured window's record may have been dropped in the meantime; the capture then falls
    // back to the area outside windows.
    if (mouseCaptured_ && captureWindow_ != NoWindow && FindWindow(captureWindow_) == nullptr)
        captureWindow_ = NoWindow;
    mouseWindow_ = mouseCaptured_ ? captureWindow_ : under;
    if (passType_ == EventType::MouseDown)
    {
        mouseCaptured_ = true;
        captureWindow_ = mouseWindow_;
        // A press outside all windows stores NoWindow here, so it also takes the focus away from
        // the focused window.
        focusedWindow_ = mouseWindow_;
        if (mouseWindow_ != NoWindow)
            frontRequests_.push_back(mouseWindow_);
    }
}

void GuiSystem::RunHandler(Handler& handler)
{
    // Resets everything a handler can change, so a colour, matrix or disabled state left behind by
    // one does not reach the next. Restarting the control count is what makes ids repeat from pass
    // to pass.
    mainScope_.key = handler.id;
    mainScope_.nextControl = 0;
    mainScope_.layout = &handler.layout;
    mainScope_.clipDepth = 0;
    scope_ = &mainScope_;
    color_ = Color::White();
    enabled_ = true;
    changed_ = false;
    skin_ = &GuiSkin::Default();
    SetMatrix(Matrix4x4::Identity());
    handler.layout.BeginPass(passType_ == EventType::Layout, clips_.front());
    try
    {
        handler.onGui();
        handler.layout.EndPass();
        // Thrown inside the try, so a forgotten end call is cleaned up and logged like any other
        // error and the remaining handlers still run.
        if (mainScope_.clipDepth != 0)
            throw InvalidOperationException("A GUI group or scroll view was begun and not ended in this GUI pass.");
    }
    catch (const std::exception& error)
    {
        UnwindAfterError();
        Log::Error(ExceptionTypeName(typeid(error)) + ": " + error.what() + std::string(NewLine) + StackTraceText(),
                   handler.owner.GetIfPresent());
    }
    catch (...)
    {
        UnwindAfterError();
        Log::Error("An unknown exception escaped a GUI pass." + std::string(NewLine) + StackTraceText(),
                   handler.owner.GetIfPresent());
    }
}

void GuiSystem::UnwindAfterError()
{
    // Window functions leave their window on the way out; what is left is the handler's own groups.
    for (; mainScope_.clipDepth > 0; --mainScope_.clipDepth)
        mainDraw_.Add(DrawKind::PopClip);
    offsets_.resize(1);
    clips_.resize(1);
    scrollViews_.clear();
    scope_ = &mainScope_;
    // Comes after the stacks are cut back, since it recomputes the mouse position from the top
    // offset.
    SetMatrix(Matrix4x4::Identity());
}

void GuiSystem::EndPass()
{
    // Drops windows that were not drawn in this pass, then puts new ones in front, then applies
    // the requests. With A, B in order, C new and B requested, the order becomes C, A, B and then
    // B, C, A. A request for a window that is not in the order is discarded.
    std::erase_if(zOrder_,
                  [this](int id)
                  {
                      WindowRecord* record = FindWindow(id);
                      const bool drawn = record != nullptr && record->drawnInPass == passCount_;
                      if (record != nullptr && !drawn)
                          record->ordered = false;
                      return !drawn;
                  });
    for (const int id : newWindows_)
    {
        zOrder_.insert(zOrder_.begin(), id);
        FindWindow(id)->ordered = true;
    }
    for (const int id : frontRequests_)
    {
        auto found = std::find(zOrder_.begin(), zOrder_.end(), id);
        if (found != zOrder_.end())
            std::rotate(zOrder_.begin(), found, found + 1);
    }
    frontRequests_.clear();

    drawList_.Clear();
    drawList_.Append(mainDraw_);
    // Walks from back to front, so the front window is recorded last and lies on top; everything
    // outside windows lies beneath them all.
    for (auto id = zOrder_.rbegin(); id != zOrder_.rend(); ++id)
        drawList_.Append(FindWindow(*id)->draw);

    // Released only after the handlers have run, so during the release pass the control that was
    // pressed still finds itself hot and can react.
    if (passType_ == EventType::MouseUp)
    {
        mouseCaptured_ = false;
        captureWindow_ = NoWindow;
        dragWindow_ = NoWindow;
        hotControl_ = 0;
    }
    if (passType_ == EventType::Repaint)
        ForgetOldWindows();
    // Keeps this pass's names for lookups made before a control has been reached again. Swapping
    // rather than copying reuses the strings' memory.
    std::swap(names_, lastNames_);
    lastNameCount_ = nameCount_;
    lastPassType_ = passType_;
    lastPassUsed_ = event_.type == EventType::Used;
    inPass_ = false;
    currentGui = nullptr;
    std::erase_if(handlers_, [](const auto& handler) { return handler->removed; });
}

void GuiSystem::ForgetOldWindows()
{
    // Records of windows not drawn for a while go (popups get a new id each time they open).
    std::erase_if(windowStore_,
                  [this](const std::unique_ptr<WindowRecord>& record)
                  {
                      // Windows still in the order have to stay, because EndPass dereferences
                      // their records without a check.
                      if (record->ordered || record->drawnInPass + ForgetWindowAfterPasses > passCount_)
                          return false;
                      // The map holds plain pointers into the store, so the entry has to go
                      // together with the record.
                      windowsById_.erase(record->id);
                      return true;
                  });
}

// Returns false and leaves the rectangle untouched for a window that is unknown or not in the
// current order.
bool GuiSystem::WindowScreenRect(int id, Rect& rect) const
{
    auto found = windowsById_.find(id);
    if (found == windowsById_.end() || !found->second->ordered)
        return false;
    rect = found->second->screenRect;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Controls

int GuiSystem::GetControlId(FocusType)
{
    // An id comes from the scope's key and the control's position in the call order, so it stays
    // the same between passes as long as the calls do. A control inserted earlier shifts the ids
    // of those after it.
    const std::uint64_t hash = Mix(scope_->key ^ Mix(static_cast<std::uint64_t>(++scope_->nextControl)));
    // The remainder plus 1 lies between 1 and 0x7FFFFFFE: always positive and never 0, which
    // stands for "no control".
    const int id = static_cast<int>(hash % 0x7FFFFFFEull) + 1;
    if (hasPendingName_)
    {
        if (nameCount_ == names_.size())
            names_.push_back({});
        names_[nameCount_].name.assign(pendingName_);
        names_[nameCount_].id = id;
        ++nameCount_;
        // A focus request for a name not yet known is fulfilled here, as soon as a control with
        // that name gets its id.
        if (hasFocusRequest_ && focusRequest_ == pendingName_)
        {
            SetKeyboardControl(id);
            hasFocusRequest_ = false;
        }
        hasPendingName_ = false;
    }
    return id;
}

void GuiSystem::SetNextControlName(std::string_view name)
{
    pendingName_.assign(name);
    hasPendingName_ = true;
}

// Looks at the controls reached so far in this pass and then at the previous pass, so the answer
// does not depend on whether the focused control has been called yet. The view points into stored
// names that later passes overwrite.
std::string_view GuiSystem::NameOfFocusedControl() const noexcept
{
    if (keyboardControl_ == 0)
        return {};
    for (std::size_t i = 0; i < nameCount_; ++i)
        if (names_[i].id == keyboardControl_)
            return names_[i].name;
    for (std::size_t i = 0; i < lastNameCount_; ++i)
        if (lastNames_[i].id == keyboardControl_)
            return lastNames_[i].name;
    return {};
}

void GuiSystem::FocusControl(std::string_view name)
{
    for (std::size_t i = 0; i < nameCount_; ++i)
        if (names_[i].name == name)
            return SetKeyboardControl(names_[i].id);
    for (std::size_t i = 0; i < lastNameCount_; ++i)
        if (lastNames_[i].name == name)
            return SetKeyboardControl(lastNames_[i].id);
    // Unknown names wait for GetControlId; a newer request replaces one still waiting.
    focusRequest_.assign(name);
    hasFocusRequest_ = true;
}

void GuiSystem::SetKeyboardControl(int id) noexcept
{
    keyboardControl_ = id;
}

// The mouse has to be routed to this scope's window, which keeps covered controls from reacting.
// The rectangle is tested in GUI space and the clip in screen space, so the part of a control
// scrolled out of view does not count.
bool GuiSystem::MouseOver(const Rect& rect) const noexcept
{
    if (scope_->windowId != mouseWindow_)
        return false;
    return rect.Contains(ScreenToGui(mouse_)) && clips_.back().Contains(mouse_);
}

// Hands the stored position over once: taking it removes the entry, so it does not override later
// scrolling.
bool GuiSystem::TakeScroll(int id, Vector2& scroll)
{
    for (std::size_t i = 0; i < scrolls_.size(); ++i)
        if (scrolls_[i].id == id)
        {
            scroll = scrolls_[i].scroll;
            scrolls_.erase(scrolls_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

void GuiSystem::SetScroll(int id, Vector2 scroll)
{
    Vector2 ignored;
    // Discards an earlier position for the same id, so each id has at most one entry and the last
    // call wins.
    TakeScroll(id, ignored);
    scrolls_.push_back({id, scroll});
}

// ---------------------------------------------------------------------------------------------
// GUI space

void GuiSystem::SetMatrix(const Matrix4x4& matrix)
{
    matrix_ = matrix;
    inverse_ = matrix.Inverse();
    // The length of the transformed x axis: a matrix that doubles gives 2, a pure rotation gives
    // 1.
    matrixScale_ = std::sqrt(matrix.elements[0] * matrix.elements[0] + matrix.elements[1] * matrix.elements[1]);
    RefreshMouse();
}

Vector2 GuiSystem::GuiToScreen(Vector2 point) const noexcept
{
    // The offset is added before the matrix, and ScreenToGui undoes the two in reverse order. With
    // scale 2 and offset 10, x = 5 goes to 30, and back to 30 / 2 - 10 = 5.
    return Affine(matrix_, point + offsets_.back());
}

Vector2 GuiSystem::ScreenToGui(Vector2 point) const noexcept
{
    return Affine(inverse_, point) - offsets_.back();
}

Rect GuiSystem::GuiToScreen(const Rect& rect) const noexcept
{
    const Vector2 a = GuiToScreen(rect.position());
    const Vector2 b = GuiToScreen(Vector2(rect.xMax(), rect.yMax()));
    // Sorting the two mapped corners keeps the size from going negative under a matrix that
    // mirrors.
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Recomputes from the stored screen values each time, so pushing and popping groups adds up no
// rounding error. It has to run after each change to the matrix or the offsets. In a wheel pass
// the delta is left as it was posted, since it is not a distance on the screen.
void GuiSystem::RefreshMouse() noexcept
{
    if (offsets_.empty())
        return;
    event_.mousePosition = ScreenToGui(event_.screenMousePosition_);
    if (passType_ != EventType::ScrollWheel)
        event_.delta = Linear(inverse_, event_.screenDelta_);
}

void GuiSystem::PushGroup(const Rect& rect, Vector2 scroll)
{
    // Mapped before the new offset is pushed, because the rectangle is given in the surrounding
    // group's coordinates. Intersecting with the current clip keeps a nested group from showing
    // outside its parent.
    const Rect clip = Intersection(clips_.back(), GuiToScreen(rect));
    clips_.push_back(clip);
    // With the group at (10, 20) and scroll (0, 50) the added offset is (10, -30), so content
    // point (0, 50) lands on the group's corner.
    offsets_.push_back(offsets_.back() + rect.position() - scroll);
    DrawCommand& command = Draw().Add(DrawKind::PushClip);
    command.rect = clip;
    ++scope_->clipDepth;
    RefreshMouse();
}

void GuiSystem::PopGroup()
{
    // The depth is counted per scope and leaves out the clip a window pushes for itself, so a
    // surplus end call inside a window cannot remove that one.
    if (scope_->clipDepth == 0)
        throw InvalidOperationException("A GUI group or scroll view was ended without being begun.");
    --scope_->clipDepth;
    clips_.pop_back();
    offsets_.pop_back();
    Draw().Add(DrawKind::PopClip);
    RefreshMouse();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void GuiSystem::DrawBox(const Rect& rect, const Texture* texture, const RectOffset& border, const Color& color)
{
    DrawCommand& command = Draw().Add(DrawKind::Box);
    // Converted while recording, so a later change of matrix or group does not move what is
    // already drawn. The border stays in GUI units, with the scale stored beside it.
    command.rect = GuiToScreen(rect);
    command.texture = texture;
    command.border = border;
    command.color = color;
    command.scale = matrixScale_;
}

void GuiSystem::DrawText(const Rect& rect, std::string_view text, const GuiStyle& style, const Color& color)
{
    if (text.empty())
        return;
    DrawCommand& command = Draw().Add(DrawKind::Text);
    command.rect = GuiToScreen(rect);
    command.alignment = style.alignment;
    command.wordWrap = style.wordWrap;
    command.clip = style.clipping == TextClipping::Clip;
    command.fontSize = style.fontSize;
    command.color = color;
    command.scale = matrixScale_;
    Draw().SetText(command, text);
}

void GuiSystem::DrawTexture(const Rect& rect, const Texture* texture, const Color& color)
{
    DrawCommand& command = Draw().Add(DrawKind::Texture);
    command.rect = GuiToScreen(rect);
    command.texture = texture;
    command.color = color;
    command.scale = matrixScale_;
}

void GuiSystem::DrawLine(Vector2 from, Vector2 to, const Color& color, bool screenSpace)
{
    DrawCommand& command = Draw().Add(DrawKind::Line);
    command.from = screenSpace ? from : GuiToScreen(from);
    command.to = screenSpace ? to : GuiToScreen(to);
    command.color = color;
    command.scale = matrixScale_;
}

void GuiStyle::Draw(const Rect& position, const GuiContent& content, bool isHover, bool isActive, bool on,
                    bool hasKeyboardFocus) const
{
    GuiSystem& gui = GuiSystem::Current();
    const GuiStyleState& state = StateFor(isHover, isActive, on, hasKeyboardFocus);
    Color tint = gui.Tint();
    if (!gui.Enabled())
        tint.a *= 0.5f;
    const Texture2D* background = state.background.GetIfPresent();
    // A state without a background of its own borrows the normal one, or the normal "on" one. If
    // the state's background is set but not present, nothing is borrowed and no box is drawn.
    if (!state.background.IsSet())
        background = (on ? onNormal : normal).background.GetIfPresent();
    if (background != nullptr)
        gui.DrawBox(position, background, border, tint);
    Rect inner = padding.Remove(position);
    if (content.image != nullptr)
    {
        const float width = static_cast<float>(content.image->Width());
        const float height = static_cast<float>(content.image->Height());
        // An image alone is centred; with text it stands at the left and the text gets the rest.
        // In an inner area at x = 10 and 100 wide, a 16 px image leaves the text 84 px from x =
        // 26.
        const float x = content.text.empty() ? inner.x + (inner.width - width) / 2.0f : inner.x;
        gui.DrawTexture(Rect(x, inner.y + (inner.height - height) / 2.0f, width, height), content.image, tint);
        inner.SetXMin(inner.x + (content.text.empty() ? inner.width : width));
    }
    gui.DrawText(inner, content.text, *this, Multiply(state.textColor, tint));
}

void GuiStyle::Draw(const Rect& position, const GuiContent& content, int controlId, bool on) const
{
    GuiSystem& gui = GuiSystem::Current();
    const bool enabled = gui.Enabled();
    // While one control is hot, no other shows hover, so dragging across controls does not light
    // them up. Id 0 is excluded from the active and focus tests below, because 0 there means that
    // no control is hot or focused.
    const bool hovered = enabled && (gui.HotControl() == 0 || gui.HotControl() == controlId) && gui.MouseOver(position);
    Draw(position, content, hovered, controlId != 0 && gui.HotControl() == controlId, on,
         controlId != 0 && gui.KeyboardControl() == controlId);
}

// ---------------------------------------------------------------------------------------------
// Windows

GuiSystem::WindowRecord* GuiSystem::FindWindow(int id) noexcept
{
    auto found = windowsById_.find(id);
    return found == windowsById_.end() ? nullptr : found->second;
}

GuiSystem::WindowRecord& GuiSystem::FindOrAddWindow(int id)
{
    if (WindowRecord* record = FindWindow(id))
        return *record;
    // The store owns the record and the map only points to it. Each record is allocated on its
    // own, so the pointer survives growth of the store.
    windowStore_.push_back(std::make_unique<WindowRecord>());
    WindowRecord& record = *windowStore_.back();
    record.id = id;
    windowsById_.emplace(id, &record);
    return record;
}

// Runs the window's function at once, in every pass, recording into the window's own draw list.
// The result is the given rectangle, moved if DragWindow was active; the caller has to pass it in
// again next time, because each call overwrites the stored one.
Rect GuiSystem::Window(int id, const Rect& rect, FunctionRef<void(int)> draw, std::string_view title,
                       const GuiStyle& style)
{
    if (scope_->windowId != NoWindow)
        throw InvalidOperationException("A window cannot be opened inside another window's function.");
    WindowRecord& record = FindOrAddWindow(id);
    // Only the first call for an id in a pass clears the list and registers a new window; a second
    // call adds to what is there. The pass number therefore has to be updated after this test.
    if (record.drawnInPass != passCount_)
    {
        record.draw.Clear();
        if (!record.ordered)
            newWindows_.push_back(id);
    }
    record.drawnInPass = passCount_;
    record.rect = rect;
    record.screenRect = GuiToScreen(rect);

    Scope* outer = scope_;
    windowScope_.windowId = id;
    // The cast keeps a negative id from sign-extending into the upper half of the constant, so
    // different window ids always give different keys.
    windowScope_.key = Mix(0x5749'4E44'0000'0000ull ^ static_cast<std::uint32_t>(id));
    windowScope_.nextControl = 0;
    windowScope_.draw = &record.draw;
    windowScope_.layout = &record.layout;
    windowScope_.clipDepth = 0;
    scope_ = &windowScope_;
    // The frame and title are drawn before the window's clip and offset are pushed, since their
    // rectangles are in the surrounding space.
    style.Draw(rect, GuiContent(), false, false, false, focusedWindow_ == id);
    if (!title.empty())
    {
        // The title area is at least one line high: a top border of 10 with a 16 px line gives 16.
        const float titleHeight =
            std::max(static_cast<float>(style.border.top), TextMetrics::Current().LineHeight(style.fontSize));
        Color tint = color_;
        if (!enabled_)
            tint.a *= 0.5f;
        DrawText(Rect(rect.x, rect.y, rect.width, titleHeight), title, style, Multiply(style.normal.textColor, tint));
    }

    // Taken before anything is pushed, so LeaveWindow can cut both stacks back to this depth
    // whatever the function left open.
    const std::size_t depth = offsets_.size();
    const EventType outsideType = event_.type;
    clips_.push_back(Intersection(clips_.back(), record.screenRect));
    offsets_.push_back(offsets_.back() + rect.position());
    record.draw.Add(DrawKind::PushClip).rect = clips_.back();
    if (IsMouseType(passType_))
        event_.type = mouseWindow_ == id ? passType_ : EventType::Ignore;
    RefreshMouse();

    // Leaves the window also when its function throws.
    struct Exit
    {
        GuiSystem& gui;
        WindowRecord& record;
        std::size_t depth;
        EventType outsideType;
        Scope* outer;
        ~Exit() { gui.LeaveWindow(record, depth, outsideType, outer); }
    } exit{*this, record, depth, outsideType, outer};

    // The layout area starts from (0, 0) because the offset pushed above already places the
    // window's corner.
    record.layout.BeginPass(passType_ == EventType::Layout, style.padding.Remove(Rect(0, 0, rect.width, rect.height)));
    draw(id);
    record.layout.EndPass();
    return record.rect;
}

void GuiSystem::LeaveWindow(WindowRecord& record, std::size_t depth, EventType outsideType, Scope* outer)
{
    // Groups the function left open are closed with it.
    for (; windowScope_.clipDepth > 0; --windowScope_.clipDepth)
        record.draw.Add(DrawKind::PopClip);
    // This pop belongs to the window's own clip, which clipDepth does not count.
    record.draw.Add(DrawKind::PopClip);
    offsets_.resize(depth);
    clips_.resize(depth);
    // Only mouse events get the outer type back. A key or command used inside a window stays Used,
    // and RunCommand depends on that to see that it was accepted.
    if (IsMouseType(passType_))
        event_.type = outsideType;
    // There is one window scope for all windows, so it has to be released here before the next
    // window can open.
    windowScope_.windowId = NoWindow;
    scope_ = outer;
    RefreshMouse();
}

// Switches on the current type, so a press already used by a control called earlier in the window
// function starts no drag. Calling it before those controls would take the press away from them
// wherever the handle covers them.
void GuiSystem::DragWindow(const Rect& handle)
{
    if (scope_->windowId == NoWindow)
        throw InvalidOperationException("DragWindow can only be called inside a window function.");
    WindowRecord& record = *FindWindow(scope_->windowId);
    switch (event_.type)
    {
    case EventType::MouseDown:
        if (event_.button == 0 && MouseOver(handle))
        {
            dragWindow_ = record.id;
            dragStartMouse_ = mouse_;
            dragStartPosition_ = record.rect.position();
            event_.Use();
        }
        break;
    case EventType::MouseDrag:
        if (dragWindow_ == record.id)
        {
            // Works from the start of the drag rather than adding up single movements, so no error
            // accumulates. The mouse distance is in screen units: at scale 2, moving 30 px shifts
            // the window by 15.
            record.rect.SetPosition(dragStartPosition_ + (mouse_ - dragStartMouse_) / matrixScale_);
            event_.Use();
        }
        break;
    case EventType::MouseUp:
        if (dragWindow_ == record.id)
        {
            dragWindow_ = NoWindow;
            event_.Use();
        }
        break;
    default:
        break;
    }
}

// Only a request: the order changes at the end of the current pass, or of the next one when called
// between passes.
void GuiSystem::BringWindowToFront(int id)
{
    frontRequests_.push_back(id);
}

void GuiSystem::FocusWindow(int id)
{
    focusedWindow_ = id;
    frontRequests_.push_back(id);
}

void GuiSystem::UnfocusWindow()
{
    focusedWindow_ = NoWindow;
    // Clears the keyboard control as well, so a text field in the window stops receiving keys.
    // FocusWindow leaves the keyboard control as it is.
    keyboardControl_ = 0;
}

} // namespace Engine
