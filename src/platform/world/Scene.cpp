/*
 * Numbers scenes from a process-wide counter that starts at 1, and lists their root objects,
 * skipping destroyed ones still held.
 */
#include "platform/world/Scene.h"

#include "platform/world/SceneObject.h"

namespace Engine
{

namespace
{
int nextHandle = 1;
}

Scene::Scene(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)), handle_(nextHandle++)
{
}

Scene::~Scene() = default;

std::vector<SceneObject*> Scene::GetRootObjects() const
{
    std::vector<SceneObject*> result;
    result.reserve(roots_.size());
    for (const auto& root : roots_)
        if (!root->IsDestroyed())
            result.push_back(root.get());
    return result;
}

// Defined here because the header's visitor template sees SceneObject only as a forward
// declaration.
bool Scene::IsLive(const SceneObject& root) noexcept
{
    return !root.IsDestroyed();
}

} // namespace Engine
