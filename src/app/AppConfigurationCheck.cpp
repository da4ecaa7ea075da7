/*
 * Explains why no application root is registered by searching the loaded scenes for one that
 * failed to register.
 */
#include "app/AppConfigurationCheck.h"

#include "app/CorvaleApp.h"
#include "platform/world/Scene.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

namespace Tarn::Corvale
{

std::optional<std::string> CheckAppConfiguration(const Engine::World& world)
{
    // A CorvaleApp registers only when its _data is set, so a registered root needs no separate
    // look at its configuration.
    if (CorvaleApp::App() != nullptr)
        return std::nullopt;
    for (const auto& scene : world.Scenes())
        for (const Engine::SceneObject* root : scene->GetRootObjects())
            if (!root->GetComponentsInChildren<CorvaleApp>(true).empty())
                return "the CorvaleApp of the start scene has no app configuration (_data): set it to a "
                       "CorvaleAppData asset";
    return "the start scene has no CorvaleApp: add one with an app configuration (CorvaleAppData)";
}

} // namespace Tarn::Corvale
