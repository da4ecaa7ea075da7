/*
 * Shows one node's name and simple fields as GUI controls and writes changes back through the type
 * registry. Each field is turned into JSON, the kind of JSON value picks the control, and an
 * edited value goes back the same way after an undo step is registered. Number text lives in
 * typing_ between passes, because it may not be a valid number while it is being typed.
 */
#include "editor/story/NodeInspector.h"

#include "platform/gui/Gui.h"
#include "platform/gui/GuiLayout.h"
#include "platform/serialization/Serialization.h"

#include <nlohmann/json.hpp>

namespace Tarn::Plotweaver::PlotweaverCore
{

using Engine::Gui;
using Engine::GuiLayout;

void NodeInspector::Draw(const Engine::Rect& rect, PlotweaverDataController& controller, Engine::Object* node,
                         bool readOnly)
{
    // Half-typed text is stored by field name alone, so it must go when another node is shown or
    // it would appear in that node's field of the same name.
    if (node != shown_)
    {
        typing_.clear();
        shown_ = node;
    }
    if (node == nullptr)
        return;
    Gui::Window(
        WINDOW_ID, rect, [&](int) { DrawFields(controller, *node, readOnly); }, node->GetType().Name());
}

void NodeInspector::DrawFields(PlotweaverDataController& controller, Engine::Object& node, bool readOnly)
{
    const bool enabled = Gui::Enabled();
    Gui::SetEnabled(enabled && !readOnly);
    GuiLayout::Label("Name");
    std::string name = node.Name();
    if (GuiLayout::EditTextField(name))
        controller.RenameNode(&node, name);
    Engine::WriteContext writing(nullptr);
    Engine::ReadContext reading("inspector", nullptr);
    reading.SetQuiet(true);
    for (const Engine::FieldInfo* field : node.GetType().AllFields())
    {
        // The editor's views are bound by NodeID: it is not edited by hand.
        if (field->Name == "NodeID")
            continue;
        // Lists, objects and null values match none of the branches below and get no control.
        const Engine::Json value = field->Write(node, writing);
        if (value.is_string())
        {
            GuiLayout::Label(field->Name);
            std::string text = value.get<std::string>();
            if (GuiLayout::EditTextField(text))
            {
                controller.RegisterUndo({&node}, "Edit " + field->Name);
                field->Read(node, Engine::Json(text), reading);
            }
        }
        else if (value.is_boolean())
        {
            const bool now = GuiLayout::Toggle(value.get<bool>(), field->Name);
            if (now != value.get<bool>())
            {
                controller.RegisterUndo({&node}, "Edit " + field->Name);
                field->Read(node, Engine::Json(now), reading);
            }
        }
        else if (value.is_number())
        {
            GuiLayout::Label(field->Name);
            const auto typed = typing_.find(field->Name);
            std::string text = typed != typing_.end() ? typed->second : value.dump();
            if (!GuiLayout::EditTextField(text))
                continue;
            typing_[field->Name] = text;
            // Written once the text reads as a whole number (or any number, for a decimal field).
            const Engine::Json parsed = Engine::Json::parse(text, nullptr, false);
            // In a whole-number field "-" does not parse and "1.5" is refused, so both stay as
            // typed text; "15" is written. A decimal field takes "2" as well.
            if (!parsed.is_discarded() && parsed.is_number() &&
                (!value.is_number_integer() || parsed.is_number_integer()))
            {
                controller.RegisterUndo({&node}, "Edit " + field->Name);
                field->Read(node, parsed, reading);
            }
        }
    }
    Gui::SetEnabled(enabled);
}

} // namespace Tarn::Plotweaver::PlotweaverCore
