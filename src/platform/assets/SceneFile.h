#pragma once
// SceneFile: loading scene documents (".scene" files) into a world, and writing live scenes back.
//
//   {"guid": "<the scene's GUID>", "objects": [ ...root scene object nodes... ]}
//
// The nodes are described in HierarchyDocument.h; {"id": n} references join objects and components
// of the same document, {"guid": ...} references name assets of the current project. A scene is
// named after its file ("Main" for "Assets/Scenes/Main.scene"), and may be asked for by its project
// path, its GUID text or that name (the first scene of the name in path order).
//
// Loading creates the scene's objects at once, inside one World::LifecycleBatch: every field and
// reference is set and Object::OnAfterLoad has run (assets first, then the scene's objects) before any
// created or enabled step, and those steps run before the load returns. Component types the registry
// does not know are kept as MissingComponent, with a warning. Background loads (SceneLoading.h) use
// the three steps on their own: Find on the frame thread, ReadDocument on a worker, Activate on the
// frame thread again.

#include "platform/core/TypeInfo.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

class Scene;
class World;

/// Where a scene of the project is: its project path, its name and its file on disk.
struct SceneSource
{
    std::string Path;
    std::string Name;
    std::filesystem::path File;
};

class SceneFile
{
public:
    /// The scene of the current project at a project path, with a GUID text, or of that name.
    /// Nothing (error logged) when no project is open or it has no such scene.
    static std::optional<SceneSource> Find(std::string_view pathGuidOrName);
    /// Reads and parses the scene's document. Nothing, and `error` set to a message naming the file
    /// and the place, when the file cannot be read or holds no scene document. Reads no engine
    /// state and logs nothing, so it may run on any thread.
    static std::optional<Json> ReadDocument(const SceneSource& source, std::string& error);
    /// Creates the scene of a document that ReadDocument gave, as LoadAdditive (or, `replacing`,
    /// LoadSingle) does once the document is read, and raises World::SceneLoaded. Frame thread.
    static Scene& Activate(World& world, const SceneSource& source, const Json& document, bool replacing);
    /// Activate without raising World::SceneLoaded: for loaders that raise it themselves.
    static Scene& Create(World& world, const SceneSource& source, const Json& document, bool replacing);

    /// Loads the scene at a project path, with a GUID text, or of that name, of the current project
    /// into a new scene beside the loaded ones. Null (error logged) when there is no such scene or its
    /// document cannot be read; the world is then unchanged.
    static Scene* LoadAdditive(World& world, std::string_view pathGuidOrName);
    /// Like LoadAdditive, but first unloads every other scene except the persistent one, and makes the
    /// new scene the active one. When the document cannot be read nothing is unloaded.
    static Scene* LoadSingle(World& world, std::string_view pathGuidOrName);
    /// Loads a document that is already in memory into a new scene; `fileName` names it in messages.
    /// Every load raises World::SceneLoaded once the scene's objects are live.
    static Scene& LoadDocument(World& world, const Json& document, std::string name, std::string fileName);

    /// The scene's root objects as a document. References to objects that are neither in the scene nor
    /// assets with a GUID are written as null, with a warning.
    static Json Write(const Scene& scene);
    /// Writes Write(scene) to `file`; the scene keeps the GUID of its own file when the project knows
    /// it, otherwise it gets a new one. False (error logged) when the file cannot be written.
    static bool Save(const Scene& scene, const std::filesystem::path& file);
};

} // namespace Engine
