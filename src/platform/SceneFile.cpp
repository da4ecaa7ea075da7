/*
 * Loads scene documents into a world and writes scenes back as JSON. The loads by path or GUID
 * need an open project; they read and check the document, create the scene, let Fill build its
 * objects, and raise SceneLoaded last, once objects and fields are in place. LoadSingle also
 * unloads the other scenes before filling, and LoadDocument takes JSON already in memory. Save
 * adds a GUID where Write found none and puts the text in a file.
 */
#include "platform/SceneFile.h"

#include "platform/AssetDatabase.h"
#include "platform/HierarchyDocument.h"
#include "platform/Log.h"
#include "platform/Project.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/World.h"

#include <fstream>
#include <optional>

namespace Engine
{

namespace
{
struct SceneDocument
{
    Json document;
    std::string name;
    std::string path;
};

std::optional<SceneDocument> ReadSceneDocument(std::string_view pathOrGuid)
{
    Project* project = Project::CurrentOrNull();
    if (project == nullptr)
    {
        Log::Error("Cannot load the scene " + std::string(pathOrGuid) + ": no project is open.");
        return std::nullopt;
    }
    AssetDatabase& assets = project->Assets();
    std::string path(pathOrGuid);
    // Text that parses as a GUID but is unknown to the project stays as the path, and then fails
    // the scene check below.
    if (const auto guid = Guid::Parse(pathOrGuid))
        if (std::string found = assets.PathOfGuid(*guid); !found.empty())
            path = std::move(found);
    if (assets.KindAtPath(path) != AssetKind::Scene)
    {
        Log::Error("Cannot load the scene " + std::string(pathOrGuid) + ": the project has no such scene.");
        return std::nullopt;
    }
    std::string error;
    auto document = ParseDocumentFile(assets.FilePathOf(path).string(), path, error);
    if (!document)
    {
        Log::Error(error);
        return std::nullopt;
    }
    if (!document->is_object())
    {
        Log::Error(path + ": expected a scene document object, found " + std::string(DescribeJsonKind(*document)));
        return std::nullopt;
    }
    return SceneDocument{std::move(*document), std::filesystem::path(path).stem().string(), path};
}

// Works in three passes: create the objects, read their fields, run the after-load steps. An
// unusable document is logged and leaves the scene empty.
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
    // `guid` is listed so that it draws no warning; nothing in this function reads it.
    WarnUnknownKeys(document, {"guid", "objects"}, context, "a scene document");

    World::LifecycleBatch lifecycle(world);
    // Declared after the lifecycle batch, so it ends first: after-load steps run before created steps.
    std::optional<AssetDatabase::LoadBatch> loads;
    if (assets != nullptr)
        loads.emplace(*assets);
    // A document without `objects` is accepted and gives an empty scene.
    if (const auto objects = document.find("objects"); objects != document.end())
    {
        ReadContext::Scope scope(context, "objects");
        if (!objects->is_array())
            context.Error("expected an array of scene objects, found " + std::string(DescribeJsonKind(*objects)));
        else
            for (std::size_t i = 0; i < objects->size(); ++i)
            {
                ReadContext::Scope nodeScope(context, i);
                reader.Create((*objects)[i], nullptr, &scene);
            }
    }
    // Fields wait until the whole hierarchy exists, so a field of objects[0] can refer to
    // something inside objects[3].
    reader.ReadFields();
    const std::vector<Object*> loaded = reader.LoadedObjects();
    // With a project the after-load steps belong to the load batch; without one there is no batch,
    // and they run here directly.
    if (loads)
        loads->AddLoaded(loaded);
    else
        RunAfterLoad(loaded);
}
} // namespace

Scene* SceneFile::LoadAdditive(World& world, std::string_view pathOrGuid)
{
    // Reading comes before any change to the world, so a failed load returns null and leaves the
    // world as it was.
    auto stored = ReadSceneDocument(pathOrGuid);
    if (!stored)
        return nullptr;
    Scene& scene = world.CreateScene(stored->name, stored->path);
    Fill(world, scene, stored->document, stored->path);
    world.SceneLoaded.Invoke(scene, false);
    return &scene;
}

Scene* SceneFile::LoadSingle(World& world, std::string_view pathOrGuid)
{
    auto stored = ReadSceneDocument(pathOrGuid);
    if (!stored)
        return nullptr;
    // The new scene exists (and is active) before the others go, so the world never falls back to an
    // empty stand-in scene.
    Scene& scene = world.CreateScene(stored->name, stored->path);
    world.SetActiveScene(scene);
    const Scene* persistent = world.PersistentSceneOrNull();
    // The scenes to unload are gathered first, so that UnloadScene is not called while the world's
    // own list is being walked. The persistent scene is kept.
    std::vector<Scene*> others;
    for (const auto& loaded : world.Scenes())
        if (loaded.get() != &scene && loaded.get() != persistent)
            others.push_back(loaded.get());
    for (Scene* other : others)
        world.UnloadScene(*other);
    Fill(world, scene, stored->document, stored->path);
    world.SceneLoaded.Invoke(scene, true);
    return &scene;
}

// Always returns a scene, even when Fill rejects the document; SceneLoaded is raised in that case
// too.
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
    HierarchyWriter writer(assets, false);
    const std::vector<SceneObject*> roots = scene.GetRootObjects();
    // Every root is collected before the first is written, so a reference can point forward into a
    // later root.
    for (const SceneObject* root : roots)
        writer.Collect(*root);
    Json objects = Json::array();
    for (const SceneObject* root : roots)
        objects.push_back(writer.Write(*root));
    Json document;
    // The GUID is written only when a project is open and knows the scene's path.
    if (assets != nullptr && !scene.Path().empty())
        if (const auto guid = assets->GuidAtPath(scene.Path()))
            document["guid"] = guid->ToString();
    document["objects"] = std::move(objects);
    return document;
}

bool SceneFile::Save(const Scene& scene, const std::filesystem::path& file)
{
    Json document = Write(scene);
    // A scene without a known GUID gets a fresh one at each save, and the scene itself does not
    // keep it.
    if (!document.contains("guid"))
        document["guid"] = Guid::NewGuid().ToString();
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    // Text that is not UTF-8 is replaced rather than failing the whole save.
    stream << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    // Closing flushes the buffered text, so the test below also catches a write that fails at the
    // very end.
    stream.close();
    if (!stream)
    {
        Log::Error(file.string() + ": the scene cannot be written");
        return false;
    }
    return true;
}

} // namespace Engine
