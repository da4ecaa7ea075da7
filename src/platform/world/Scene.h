#pragma once
// Scene: a named set of root scene objects, in order. The world keeps every loaded scene; one of
// them is active and receives new objects.

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class SceneObject;

class Scene
{
public:
    explicit Scene(std::string name, std::string path = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const noexcept { return name_; }
    // Where the scene was loaded from; empty for a scene made in code.
    const std::string& Path() const noexcept { return path_; }
    int Handle() const noexcept { return handle_; }
    bool IsLoaded() const noexcept { return loaded_; }

    int RootCount() const noexcept { return static_cast<int>(roots_.size()); }
    std::vector<SceneObject*> GetRootObjects() const;
    /// Calls `visit` with each root object that is not destroyed, in order, without allocating.
    template <class Visitor> void VisitRootObjects(Visitor&& visit) const
    {
        for (const auto& root : roots_)
            if (IsLive(*root))
                visit(*root);
    }

private:
    friend class World;
    friend class SceneObject;
    friend class Transform;

    std::string name_;
    std::string path_;
    int handle_;
    bool loaded_ = true;
    static bool IsLive(const SceneObject& root) noexcept;

    std::vector<std::unique_ptr<SceneObject>> roots_;
};

} // namespace Engine
