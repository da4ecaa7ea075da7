/*
 * Builds input events from plain values: a factory starts from a default GuiEvent and sets what
 * its kind of event needs, so modifier flags and click count stay at their defaults until the
 * caller fills them in.
 */
#include "platform/gui/GuiEvent.h"

#include <utility>

namespace Engine
{

GuiEvent GuiEvent::Mouse(EventType type, Vector2 screenPosition, int button)
{
    GuiEvent event;
    event.type = type;
    event.button = button;
    event.mousePosition = screenPosition;
    return event;
}

GuiEvent GuiEvent::Wheel(Vector2 screenPosition, Vector2 delta)
{
    GuiEvent event = Mouse(EventType::ScrollWheel, screenPosition);
    event.delta = delta;
    return event;
}

GuiEvent GuiEvent::Key(EventType type, KeyCode key, char32_t character)
{
    GuiEvent event;
    event.type = type;
    event.keyCode = key;
    event.character = character;
    return event;
}

GuiEvent GuiEvent::Command(EventType type, std::string name)
{
    GuiEvent event;
    event.type = type;
    event.commandName = std::move(name);
    return event;
}

} // namespace Engine
