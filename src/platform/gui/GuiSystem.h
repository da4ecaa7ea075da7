#pragma once
// GuiSystem: the immediate-mode GUI of one world. Code that draws registers a GUI handler (or derives
// from GuiBehaviour); in the world's Gui phase, after the update steps, routines, late steps and
// cameras, the system runs its passes, calling every handler once per pass:
//   - a layout pass (automatic layout measures its controls),
//   - one pass per input event queued since the last frame, each after a layout pass of its own
//     (so a control that an event added or removed is measured before the next event),
//   - a repaint pass, after a layout pass.
// A ValidateCommand event that some code uses is followed by its ExecuteCommand event.
//
// Windows (Gui::Window) have ids. Their z-order is the one the last pass left: windows drawn for the
// first time go to the front, a click in a window brings it to the front and focuses it, and
// BringWindowToFront takes effect at the end of the pass. A mouse event goes to the topmost window
// under the mouse (by the rectangles of the last pass); a press claims the mouse, so the drag and the
// release that follow go where the press went, inside or outside windows. Code outside windows sees
// a claimed mouse event as `Ignore`; key and command events reach every window and the code outside.
//
// Every pass records draw commands: the code outside windows first, then each window from back to
// front. An exception escaping a handler is caught and logged at error level with its message and
// the stack, the GUI state the handler left is unwound, and the next handler and pass run.

#include "platform/core/Object.h"
#include "platform/gui/FunctionRef.h"
#include "platform/gui/GuiDrawList.h"
#include "platform/gui/GuiEvent.h"
#include "platform/gui/GuiLayoutCache.h"
#include "platform/gui/GuiStyle.h"
#include "platform/math/Matrix4x4.h"
#include "platform/world/World.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{

class GuiSystem : public WorldService
{
public:
    static constexpr int NoWindow = -2147483647 - 1;
    /// Seconds and pixels within which a second press counts as a double click (GuiEvent::clickCount).
    static constexpr double DoubleClickSeconds = 0.3;
    static constexpr float DoubleClickTravel = 4.0f;

    explicit GuiSystem(World& world);
    ~GuiSystem() override;

    /// The world's GUI, made on first use.
    static GuiSystem& Of(World& world) { return world.Service<GuiSystem>(); }
    /// The GUI whose pass is running; throws InvalidOperationException outside a GUI pass.
    static GuiSystem& Current();
    static GuiSystem* CurrentOrNull() noexcept;

    // -- Code that draws --------------------------------------------------------------------------
    using HandlerId = std::uint64_t;
    /// `onGui` runs once per pass, after the handlers added before it; `owner` (may be null) is the
    /// context of the error logged when it throws. Handlers may be added or removed during a pass.
    HandlerId AddHandler(const Object* owner, std::function<void()> onGui);
    void RemoveHandler(HandlerId id);

    // -- Input (screen pixels, y down; taken in the next frame's Gui phase) -----------------------
    void PostEvent(const GuiEvent& event);
    /// The modifier keys held from now on; every posted event carries them.
    void SetModifiers(bool shift, bool control, bool alt) noexcept;
    void PostMouseDown(Vector2 position, int button = 0);
    void PostMouseUp(Vector2 position, int button = 0);
    /// A MouseDrag while a button is held (delta from the last mouse position), else a MouseMove.
    void PostMouseMove(Vector2 position);
    void PostScrollWheel(Vector2 position, Vector2 delta);
    /// A key press. With a command shortcut (GuiCommands::ForShortcut) the command is validated
    /// first; when nothing takes it, the key press is posted as such.
    void PostKeyDown(KeyCode key, char32_t character = 0);
    void PostKeyUp(KeyCode key);
    /// One KeyDown event per character of the UTF-8 text (text input from the window).
    void PostText(std::string_view utf8);
    /// A ValidateCommand event, followed by ExecuteCommand when some code used it.
    void PostCommand(std::string name);

    // -- The passes -------------------------------------------------------------------------------
    /// What the Gui phase runs: the passes for the queued events and the repaint.
    void RunFrame();
    /// Runs one pass of `event` now (tests drive single passes with it).
    void RunPass(const GuiEvent& event);
    /// The draw commands of the last pass.
    const GuiDrawList& DrawList() const noexcept { return drawList_; }
    EventType LastPassType() const noexcept { return lastPassType_; }
    std::uint64_t PassCount() const noexcept { return passCount_; }

    // -- State that outlives a pass ---------------------------------------------------------------
    /// Window ids, front first, as the last pass left them.
    const std::vector<int>& WindowOrder() const noexcept { return zOrder_; }
    /// The window's rectangle on the screen in the last pass it was drawn, or false.
    bool WindowScreenRect(int id, Rect& rect) const;
    /// The window that has focus, or NoWindow.
    int FocusedWindow() const noexcept { return focusedWindow_; }
    int HotControl() const noexcept { return hotControl_; }
    /// Whether a mouse button is held, after the input posted so far.
    bool ButtonsHeld() const noexcept { return heldButtons_ != 0; }
    void SetHotControl(int id) noexcept { hotControl_ = id; }
    int KeyboardControl() const noexcept { return keyboardControl_; }
    void SetKeyboardControl(int id) noexcept;
    /// The text that Copy and Paste use.
    const std::string& Clipboard() const noexcept { return clipboard_; }
    void SetClipboard(std::string text) { clipboard_ = std::move(text); }

    // -- Used by the Gui and GuiLayout functions during a pass ------------------------------------
    GuiEvent& CurrentEvent() noexcept { return event_; }
    EventType PassType() const noexcept { return passType_; }
    int GetControlId(FocusType focus);
    void SetNextControlName(std::string_view name);
    std::string_view NameOfFocusedControl() const noexcept;
    void FocusControl(std::string_view name);
    /// Whether the mouse is over `rect` (current GUI space) in the scope that gets the mouse, inside
    /// the current clip.
    bool MouseOver(const Rect& rect) const noexcept;
    Vector2 GuiToScreen(Vector2 point) const noexcept;
    Vector2 ScreenToGui(Vector2 point) const noexcept;
    Rect GuiToScreen(const Rect& rect) const noexcept;

    Color& Tint() noexcept { return color_; }
    bool& Enabled() noexcept { return enabled_; }
    bool& Changed() noexcept { return changed_; }
    GuiSkin& Skin() noexcept { return *skin_; }
    void SetSkin(GuiSkin* skin) noexcept { skin_ = skin != nullptr ? skin : &GuiSkin::Default(); }
    const Matrix4x4& Matrix() const noexcept { return matrix_; }
    void SetMatrix(const Matrix4x4& matrix);

    /// Recording into the current scope's list, in the current GUI space.
    GuiDrawList& Draw() noexcept { return *scope_->draw; }
    void DrawBox(const Rect& rect, const Texture* texture, const RectOffset& border, const Color& color);
    void DrawText(const Rect& rect, std::string_view text, const GuiStyle& style, const Color& color);
    void DrawTexture(const Rect& rect, const Texture* texture, const Color& color);
    void DrawLine(Vector2 from, Vector2 to, const Color& color, bool screenSpace);
    /// Clips and shifts the GUI space to `rect` moved by `-scroll` (groups and scroll views).
    void PushGroup(const Rect& rect, Vector2 scroll = {});
    void PopGroup();

    LayoutCache& Layout() noexcept { return *scope_->layout; }

    Rect Window(int id, const Rect& rect, FunctionRef<void(int)> draw, std::string_view title, const GuiStyle& style);
    void DragWindow(const Rect& handle);
    void BringWindowToFront(int id);
    void FocusWindow(int id);
    void UnfocusWindow();
    /// The scroll position a scroll view's EndScrollView asked for (after a wheel), taken once.
    bool TakeScroll(int id, Vector2& scroll);
    void SetScroll(int id, Vector2 scroll);

    /// The scroll views begun and not yet ended in this pass.
    struct OpenScrollView
    {
        int id;
        Rect position;
        Vector2 scroll;
        Vector2 maxScroll;
    };
    std::vector<OpenScrollView>& ScrollViews() noexcept { return scrollViews_; }

    /// Text editing of the focused field: the cursor (a byte index) and whether all is selected.
    std::size_t& EditCursor() noexcept { return editCursor_; }
    bool& EditSelectsAll() noexcept { return editSelectsAll_; }
    int& EditControl() noexcept { return editControl_; }

private:
    struct Scope
    {
        int windowId = NoWindow;
        std::uint64_t key = 0;
        int nextControl = 0;
        GuiDrawList* draw = nullptr;
        LayoutCache* layout = nullptr;
        int clipDepth = 0;
    };
    struct WindowRecord
    {
        int id = 0;
        Rect rect;
        Rect screenRect;
        std::uint64_t drawnInPass = 0;
        /// Listed in zOrder_.
        bool ordered = false;
        GuiDrawList draw;
        LayoutCache layout;
    };
    struct Handler
    {
        HandlerId id;
        Ref<Object> owner;
        bool hasOwner;
        /// Removed handlers stay listed (and are skipped) until the pass ends: one may remove
        /// itself while it runs.
        bool removed = false;
        std::function<void()> onGui;
        LayoutCache layout;
    };
    struct NamedControl
    {
        std::string name;
        int id;
    };
    struct QueuedEvent
    {
        GuiEvent event;
        /// A key press whose shortcut command is tried first.
        bool shortcut = false;
    };
    struct PendingScroll
    {
        int id;
        Vector2 scroll;
    };

    void BeginPass(const GuiEvent& event);
    void EndPass();
    void RunHandler(Handler& handler);
    void UnwindAfterError();
    void LeaveWindow(WindowRecord& record, std::size_t depth, EventType outsideType, Scope* outer);
    void RunAfterLayout(const GuiEvent& event);
    void ForgetOldWindows();
    /// A window's record (its draw list and layout) is kept this many passes after it was last drawn.
    static constexpr std::uint64_t ForgetWindowAfterPasses = 600;
    void RouteMouse();
    void RefreshMouse() noexcept;
    WindowRecord& FindOrAddWindow(int id);
    WindowRecord* FindWindow(int id) noexcept;
    void QueueInput(GuiEvent event, bool shortcut = false);
    void RunQueued(const QueuedEvent& queued);
    bool RunCommand(const GuiEvent& validate);

    World& world_;
    World::HandlerId phaseHandler_;
    std::vector<std::unique_ptr<Handler>> handlers_;
    HandlerId nextHandlerId_ = 1;

    std::vector<QueuedEvent> queue_;
    std::vector<QueuedEvent> running_;
    bool shift_ = false;
    bool control_ = false;
    bool alt_ = false;
    Vector2 mouse_;
    unsigned heldButtons_ = 0;
    double lastPressTime_ = -1.0;
    Vector2 lastPressPosition_;

    GuiEvent event_;
    EventType passType_ = EventType::Layout;
    EventType lastPassType_ = EventType::Layout;
    bool lastPassUsed_ = false;
    std::uint64_t passCount_ = 0;
    bool inPass_ = false;

    // Mouse routing: the window that gets the mouse in this pass (NoWindow: the code outside), and the
    // one a press claimed until its release.
    int mouseWindow_ = NoWindow;
    bool mouseCaptured_ = false;
    int captureWindow_ = NoWindow;
    int dragWindow_ = NoWindow;
    Vector2 dragStartMouse_;
    Vector2 dragStartPosition_;

    Scope mainScope_;
    Scope windowScope_;
    Scope* scope_ = &mainScope_;
    GuiDrawList mainDraw_;
    GuiDrawList drawList_;
    std::vector<std::unique_ptr<WindowRecord>> windowStore_;
    std::vector<int> newWindows_;
    std::unordered_map<int, WindowRecord*> windowsById_;
    std::vector<int> zOrder_;
    std::vector<int> frontRequests_;
    int focusedWindow_ = NoWindow;

    Matrix4x4 matrix_ = Matrix4x4::Identity();
    Matrix4x4 inverse_ = Matrix4x4::Identity();
    float matrixScale_ = 1.0f;
    std::vector<Vector2> offsets_;
    std::vector<Rect> clips_;
    Color color_ = Color::White();
    bool enabled_ = true;
    bool changed_ = false;
    GuiSkin* skin_;

    int hotControl_ = 0;
    int keyboardControl_ = 0;
    std::string pendingName_;
    bool hasPendingName_ = false;
    std::vector<NamedControl> names_;
    std::size_t nameCount_ = 0;
    std::vector<NamedControl> lastNames_;
    std::size_t lastNameCount_ = 0;
    std::string focusRequest_;
    bool hasFocusRequest_ = false;
    std::vector<PendingScroll> scrolls_;
    std::vector<OpenScrollView> scrollViews_;
    std::size_t editCursor_ = 0;
    bool editSelectsAll_ = false;
    int editControl_ = 0;
    std::string clipboard_;
};

} // namespace Engine
