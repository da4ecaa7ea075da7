#pragma once
// What the host program tells the run time about itself. The headless program and the tests run as
// a player; an authoring host that runs experiences inside its editor says so at start-up.

namespace Engine
{

struct Application
{
    Application() = delete;
    static bool IsEditor() noexcept { return editor; }
    static void SetEditor(bool isEditor) noexcept { editor = isEditor; }

private:
    static inline bool editor = false;
};

} // namespace Engine
