#pragma once
// PopupWindow: a small fixed window over the editor (header text, a close button "x", a scrolled
// content area). Draw() returns true once the close button was pressed; the owner then drops it.
// VignetteNodeHelpWindow shows the help text a node kind declares with NodeHelpAttribute.

#include "platform/core/TypeInfo.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

#include <string>
#include <string_view>

namespace Tarn::Plotweaver::Graph::Drawing
{

class PopupWindow
{
public:
    static constexpr float DEFAULT_WIDTH = 300.0f;
    static constexpr float DEFAULT_HEIGHT = 200.0f;

    PopupWindow(std::string headerText_, Engine::Vector2 position);
    virtual ~PopupWindow() = default;
    PopupWindow(const PopupWindow&) = delete;
    PopupWindow& operator=(const PopupWindow&) = delete;

    Engine::Vector2 scroll;
    Engine::Rect rect;
    /// The object's identity hash.
    int windowID;
    bool closePressed = false;
    std::string headerText;
    Engine::Color32 backgroundColor{50, 50, 50, 255};

    virtual bool forceToFront() const { return forceToFront_; }
    virtual void setForceToFront(bool value) { forceToFront_ = value; }
    /// Draws the window; true when it should close.
    virtual bool Draw();
    /// The window function.
    virtual void Draw(int id);
    virtual void DrawHeader();
    virtual void DrawContent() {}

    void SetRect(const Engine::Rect& r) { rect = r; }

private:
    bool forceToFront_ = false;
};

class VignetteNodeHelpWindow : public PopupWindow
{
public:
    static constexpr std::string_view TITLE_SUFFIX = " Node Help";
    static constexpr std::string_view NO_HELP_ATTRIB_ERROR =
        "No help information available. Add a NodeHelpAttribute to your VignetteNode class definition to add "
        "help text.";

    VignetteNodeHelpWindow(std::string_view nodeDisplayName, const Engine::TypeInfo& nodeType,
                           Engine::Vector2 position);

    std::string helpText;

    bool forceToFront() const override { return true; }
    void DrawContent() override;
};

} // namespace Tarn::Plotweaver::Graph::Drawing
