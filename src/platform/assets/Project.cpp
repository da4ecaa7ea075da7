/*
 * Opens a folder as the current project and reads its settings. The constructor remembers the
 * project that was current before, and the destructor puts that one back, so nested projects must
 * be destroyed in the reverse order of opening. Trouble with the settings is logged and leaves the
 * defaults in place, and Open still returns the project.
 */
#include "platform/assets/Project.h"

#include "platform/core/Log.h"
#include "platform/serialization/FieldCodecs.h"

namespace Engine
{

namespace
{
// Does not own the project; the caller of Open does.
Project* currentProject = nullptr;
constexpr const char* SettingsFile = "project.json";
} // namespace

std::unique_ptr<Project> Project::Open(const std::filesystem::path& root)
{
    std::error_code error;
    // With an error code, a failed file system check counts as "no" here instead of throwing.
    if (!std::filesystem::is_directory(root, error))
    {
        Log::Error(root.string() + ": not a project folder");
        return nullptr;
    }
    // Checked before anything is scanned, so a large unrelated folder is refused at once.
    if (!std::filesystem::is_regular_file(root / "project.json", error) &&
        !std::filesystem::is_directory(root / "Assets", error))
    {
        Log::Error(root.string() +
                   ": not a project folder: a project folder holds a project.json file (naming the start scene) "
                   "and an Assets folder with the project's scenes and assets");
        return nullptr;
    }
    return std::unique_ptr<Project>(new Project(root));
}

Project::Project(const std::filesystem::path& root)
    : assets_(root), name_(root.filename().string()), settings_(std::make_unique<Json>(Json::object())),
      previous_(currentProject)
{
    // A path with a trailing separator has an empty file name: for "Games/Demo/" the parent path
    // is "Games/Demo", which gives "Demo".
    if (name_.empty())
        name_ = root.parent_path().filename().string();
    ReadSettings();
    // Set last, because a constructor that throws runs no destructor, and the pointer would be
    // left on a dead object.
    currentProject = this;
}

Project::~Project()
{
    // Objects loaded from the project go before it stops being current.
    assets_.UnloadAll();
    if (currentProject == this)
        currentProject = previous_;
}

Project& Project::Current()
{
    if (currentProject == nullptr)
        throw InvalidOperationException("No project is open.");
    return *currentProject;
}

Project* Project::CurrentOrNull() noexcept
{
    return currentProject;
}

void Project::ReadSettings()
{
    const std::filesystem::path file = Root() / SettingsFile;
    std::error_code error;
    // Only a file known to be absent returns quietly. When the check itself fails, reading goes on
    // so that the problem can be reported.
    if (!std::filesystem::exists(file, error) && !error)
        return;
    // A looping link is reported by the reader; a link out of the project is not followed.
    if (WhyNotARegularFile(file).empty() && !assets_.IsInsideProject(file))
    {
        Log::Warning(std::string(SettingsFile) + ": not read: the link leads outside the project folder");
        return;
    }
    std::string parseError;
    auto document = ParseDocumentFile(file.string(), SettingsFile, parseError, MaxSmallFileBytes);
    if (!document)
    {
        Log::Error(parseError);
        return;
    }
    ReadContext context(SettingsFile, nullptr);
    if (!document->is_object())
    {
        context.Error("expected an object of settings, found " + std::string(DescribeJsonKind(*document)));
        return;
    }
    *settings_ = std::move(*document);
    // `name_` already holds the folder's name, which stays when the key is absent.
    if (const auto name = settings_->find("name"); name != settings_->end())
    {
        ReadContext::Scope scope(context, "name");
        FieldCodec<std::string>::Read(name_, *name, context);
    }
    if (const auto start = settings_->find("startScene"); start != settings_->end())
    {
        ReadContext::Scope scope(context, "startScene");
        FieldCodec<std::string>::Read(startScene_, *start, context);
        // A wrong path only brings a warning; StartScene() still returns it.
        if (!startScene_.empty() && assets_.KindAtPath(startScene_) != AssetKind::Scene)
            context.Warn("no scene document at " + startScene_);
    }
}

} // namespace Engine
