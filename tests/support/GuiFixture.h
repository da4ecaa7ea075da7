#pragma once
// A scene fixture whose world has a GUI with one handler that runs `onGui` in every pass, and
// helpers that click, drag and type through the GUI's input queue (each helper runs one frame).

#include "support/SceneFixture.h"

#include "platform/gui/GuiSystem.h"

#include <functional>

namespace Testing
{

class GuiFixture : public SceneFixture
{
protected:
    GuiFixture()
    {
        gui.AddHandler(nullptr,
                       [this]
                       {
                           if (onGui)
                               onGui();
                       });
    }

    void Click(Engine::Vector2 at, int button = 0)
    {
        gui.PostMouseDown(at, button);
        gui.PostMouseUp(at, button);
        Step();
    }
    /// Press at `from`, drag to `to` in one move, release there.
    void Drag(Engine::Vector2 from, Engine::Vector2 to)
    {
        gui.PostMouseDown(from);
        gui.PostMouseMove(to);
        gui.PostMouseUp(to);
        Step();
    }
    void Type(std::string_view text)
    {
        gui.PostText(text);
        Step();
    }
    void Key(Engine::KeyCode key)
    {
        gui.PostKeyDown(key);
        Step();
    }
    const Engine::GuiDrawList& Drawn() const { return gui.DrawList(); }

    Engine::GuiSystem& gui = Engine::GuiSystem::Of(world);
    std::function<void()> onGui;
};

} // namespace Testing
