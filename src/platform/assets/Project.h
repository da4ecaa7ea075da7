#pragma once
// Project: an experience's folder of authored files, with its asset database and its settings. One
// project is current at a time, like the current world: opening one makes it current until it is
// destroyed, when the one before it is current again (tests open their own).
//
// The optional "project.json" at the folder's top holds the project settings:
//   "name"        the experience's name (default: the folder's name)
//   "startScene"  the project path of the scene the player loads first ("Assets/Scenes/Main.scene")
// Other keys are kept for the parts that define them (Settings()).

#include "platform/assets/AssetDatabase.h"
#include "platform/core/TypeInfo.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine
{

class Project
{
public:
    /// Opens the folder; null (error logged) when it is not a folder, or holds neither a project.json
    /// nor an Assets folder.
    static std::unique_ptr<Project> Open(const std::filesystem::path& root);

    ~Project();
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    /// The current project; throws InvalidOperationException when none is open.
    static Project& Current();
    static Project* CurrentOrNull() noexcept;

    const std::filesystem::path& Root() const noexcept { return assets_.Root(); }
    const std::string& Name() const noexcept { return name_; }
    /// Empty when the settings name no start scene.
    const std::string& StartScene() const noexcept { return startScene_; }
    /// The whole of project.json (an empty object when there is none).
    const Json& Settings() const noexcept { return *settings_; }

    AssetDatabase& Assets() noexcept { return assets_; }

private:
    explicit Project(const std::filesystem::path& root);
    void ReadSettings();

    AssetDatabase assets_;
    std::string name_;
    std::string startScene_;
    // Behind a pointer, so that users of the header need not see the JSON library.
    std::unique_ptr<Json> settings_;
    Project* previous_;
};

} // namespace Engine
