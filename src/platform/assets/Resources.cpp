/*
 * Gathers the objects of each asset file at a resource path into one list, file by file, which is
 * empty when no project is open.
 */
#include "platform/assets/Resources.h"

#include "platform/assets/Project.h"

namespace Engine
{

std::vector<Object*> Resources::LoadAll(std::string_view path)
{
    std::vector<Object*> objects;
    Project* project = Project::CurrentOrNull();
    if (project == nullptr)
        return objects;
    for (const std::string& assetPath : project->Assets().PathsAtResourcePath(path))
        for (Object* object : project->Assets().LoadAllAtPath(assetPath))
            objects.push_back(object);
    return objects;
}

} // namespace Engine
