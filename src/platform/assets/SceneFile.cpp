/*
 * Loads scene documents into a world and writes live scenes back. A load by path, GUID or name
 * runs Find, ReadDocument and Activate in turn, so a missing scene or an unreadable document ends
 * it before the world is touched. Activate makes the scene through Create and then raises
 * SceneLoaded; Create and LoadDocument both leave the building of objects to Fill. In the other
 * direction, Write turns the root objects into a document and Save puts it on disk.
 */
#include "platform/assets/SceneFile.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/HierarchyDocument.h"
#include "platform/assets/Project.h"
#include "platform/core/Log.h"
#include "platform/world/Scene.h"
#include "platform/world/SceneObject.h"
#include "platform/world/World.h"

#include <fstream>
#include <optional>

namespace Engine
{

namespace
{
// Problems in the document are reported through the reader's context, not returned: a document
// that is not an object leaves the scene empty.
void Fill(World& world, Scene& scene, const Json& document, const std::string& fileName)
{
    Project* project = Project::CurrentOrNull();
    AssetDatabase* assets = project ? &project->Assets() : nullptr;
    HierarchyReader reader(fileName, assets);
    ReadContext& context = reader.Context();
    if (!document.is_object())
    {
        context.Error("expected a scene document object, found " + std::string(DescribeJsonKind(document)));
        return;
    }
    WarnUnknownKeys(document, {"guid", "objects"}, context, "a scene document");

    // Holds back created and enabled steps while objects are being made; otherwise a component
    // could start before its fields and references are set.
    World::LifecycleBatch lifecycle(world);
    // Declared after the lifecycle batch, so it ends first: after-load steps run before created steps.
    std::optional<AssetDatabase::LoadBatch> loads;
    if (assets != nullptr)
        loads.emplace(*assets);
    if (const auto objects = document.find("objects"); objects != document.end())
    {
        ReadContext::Scope scope(context, "objects");
        if (!objects->is_array())
            context.Error("expected an array of scene objects, found " + std::string(DescribeJsonKind(*objects)));
        else
            for (std::size_t i = 0; i < objects->size(); ++i)
            {
                // Puts the index into the place that messages name, so a problem in one node can
                // be found in the document.
                ReadContext::Scope nodeScope(context, i);
                reader.Create((*objects)[i], nullptr, &scene);
            }
    }
    // Runs once after all roots are made, so a component in the first root can refer to an object
    // in the last.
    reader.ReadFields();
    const std::vector<Object*> loaded = reader.LoadedObjects();
    // With a project, the batch runs the after-load steps, those of assets first; without one
    // there are no assets to wait for.
    if (loads)
        loads->AddLoaded(loaded);
    else
        RunAfterLoad(loaded);
}
} // namespace

std::optional<SceneSource> SceneFile::Find(std::string_view pathGuidOrName)
{
    Project* project = Project::CurrentOrNull();
    if (project == nullptr)
    {
        Log::Error("Cannot load the scene " + std::string(pathGuidOrName) + ": no project is open.");
        return std::nullopt;
    }
    AssetDatabase& assets = project->Assets();
    std::string path(pathGuidOrName);
    // Text that parses as a GUID but belongs to no asset stays as it is and is still tried as a
    // path and then as a name.
    if (const auto guid = Guid::Parse(pathGuidOrName))
        if (std::string found = assets.PathOfGuid(*guid); !found.empty())
            path = std::move(found);
    if (assets.KindAtPath(path) != AssetKind::Scene)
    {
        // Not a path or GUID: a scene name, as the file name without folder and extension.
        path.clear();
        // "Main" matches "Assets/Scenes/Main.scene" by its stem. The first match ends the search,
        // so a later scene with the same name can be reached only by path or GUID.
        for (std::string& candidate : assets.AllAssetPaths())
            if (assets.KindAtPath(candidate) == AssetKind::Scene &&
                std::filesystem::path(candidate).stem().string() == pathGuidOrName)
            {
                path = std::move(candidate);
                break;
            }
        if (path.empty())
        {
            Log::Error("Cannot load the scene " + std::string(pathGuidOrName) + ": the project has no such scene.");
            return std::nullopt;
        }
    }
    // The name comes from the path found, not from the text asked for, so a lookup by GUID gives
    // the same scene name as one by path.
    return SceneSource{path, std::filesystem::path(path).stem().string(), assets.FilePathOf(path)};
}

std::optional<Json> SceneFile::ReadDocument(const SceneSource& source, std::string& error)
{
    auto document = ParseDocumentFile(source.File.string(), source.Path, error);
    // A failed parse has already filled `error`; only a document of the wrong kind needs its
    // message made here.
    if (document && !document->is_object())
    {
        error = source.Path + ": expected a scene document object, found " + std::string(DescribeJsonKind(*document));
        return std::nullopt;
    }
    return document;
}

Scene& SceneFile::Activate(World& world, const SceneSource& source, const Json& document, bool replacing)
{
    Scene& scene = Create(world, source, document, replacing);
    // Raised after Create has returned and the batch in Fill has closed, so listeners find the
    // scene's objects in place.
    world.SceneLoaded.Invoke(scene, replacing);
    return scene;
}

Scene& SceneFile::Create(World& world, const SceneSource& source, const Json& document, bool replacing)
{
    // The new scene exists (and is active) before the others go, so the world never falls back to an
    // empty stand-in scene.
    Scene& scene = world.CreateScene(source.Name, source.Path);
    if (replacing)
    {
        world.SetActiveScene(scene);
        const Scene* persistent = world.PersistentSceneOrNull();
        // Collected first, because unloading changes the world's scenes and must not happen while
        // they are being walked.
        std::vector<Scene*> others;
        for (const auto& loaded : world.Scenes())
            if (loaded.get() != &scene && loaded.get() != persistent)
                others.push_back(loaded.get());
        for (Scene* other : others)
            world.UnloadScene(*other);
    }
    Fill(world, scene, document, source.Path);
    return scene;
}

namespace
{
// Finds and reads before it activates, so both null returns come before any scene is created or
// unloaded.
Scene* LoadNow(World& world, std::string_view pathGuidOrName, bool replacing)
{
    const auto source = SceneFile::Find(pathGuidOrName);
    if (!source)
        return nullptr;
    std::string error;
    const auto document = SceneFile::ReadDocument(*source, error);
    if (!document)
    {
        Log::Error(error);
        return nullptr;
    }
    return &SceneFile::Activate(world, *source, *document, replacing);
}
} // namespace

Scene* SceneFile::LoadAdditive(World& world, std::string_view pathGuidOrName)
{
    return LoadNow(world, pathGuidOrName, false);
}

Scene* SceneFile::LoadSingle(World& world, std::string_view pathGuidOrName)
{
    return LoadNow(world, pathGuidOrName, true);
}

// Leaves the other scenes loaded. SceneLoaded is raised even when Fill reported a bad document and
// the scene stayed empty.
Scene& SceneFile::LoadDocument(World& world, const Json& document, std::string name, std::string fileName)
{
    Scene& scene = world.CreateScene(std::move(name));
    Fill(world, scene, document, fileName);
    world.SceneLoaded.Invoke(scene, false);
    return scene;
}

Json SceneFile::Write(const Scene& scene)
{
    Project* project = Project::CurrentOrNull();
    AssetDatabase* assets = project ? &project->Assets() : nullptr;
    // The false makes outside references without a GUID come out as null, since an index into live
    // objects would mean nothing in a file.
    HierarchyWriter writer(assets, false);
    const std::vector<SceneObject*> roots = scene.GetRootObjects();
    // Every root gets its ids before the first is written; otherwise a reference from the first
    // root to a later one would find no id.
    for (const SceneObject* root : roots)
        writer.Collect(*root);
    Json objects = Json::array();
    for (const SceneObject* root : roots)
        objects.push_back(writer.Write(*root));
    Json document;
    // The key is left out when the scene has no path or the project knows no GUID for it.
    if (assets != nullptr && !scene.Path().empty())
        if (const auto guid = assets->GuidAtPath(scene.Path()))
            document["guid"] = guid->ToString();
    document["objects"] = std::move(objects);
    return document;
}

bool SceneFile::Save(const Scene& scene, const std::filesystem::path& file)
{
    Json document = Write(scene);
    // The new GUID goes into the document only; the scene itself is not changed.
    if (!document.contains("guid"))
        document["guid"] = Guid::NewGuid().ToString();
    // Text that is not UTF-8 is replaced rather than failing the whole save.
    const std::string problem =
        WriteFileAtomically(file, document.dump(2, ' ', false, Json::error_handler_t::replace) + '\n');
    if (!problem.empty())
    {
        Log::Error(EscapedName(file.string()) + ": the scene cannot be written: " + problem);
        return false;
    }
    return true;
}

} // namespace Engine
