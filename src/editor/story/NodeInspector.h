#pragma once
// NodeInspector: a window that edits the selected story node's name and its plain fields (text,
// numbers, true/false) through the type registry's field descriptions. Each change is written into
// the node at once; the data controller takes it as an undo step when the editor next updates.

#include "editor/story/PlotweaverDataController.h"
#include "platform/math/Rect.h"

#include <string>
#include <unordered_map>

namespace Tarn::Plotweaver::PlotweaverCore
{

class NodeInspector
{
public:
    static constexpr int WINDOW_ID = 9777660;

    /// Draws the window at `rect` for `node` (nothing for none); `readOnly` shows the values only.
    void Draw(const Engine::Rect& rect, PlotweaverDataController& controller, Engine::Object* node, bool readOnly);

private:
    void DrawFields(PlotweaverDataController& controller, Engine::Object& node, bool readOnly);
    // The text being typed into a number field, by field, until it reads as a number.
    std::unordered_map<std::string, std::string> typing_;
    const Engine::Object* shown_ = nullptr;
};

} // namespace Tarn::Plotweaver::PlotweaverCore
