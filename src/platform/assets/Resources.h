#pragma once
// Resources: loading authored objects by resource path from the current project. A resource path is
// the project path after "Assets/Resources/" without the extension ("Config/App" for
// "Assets/Resources/Config/App.asset"). One path may hold several objects (an asset file's main
// object and its sub-objects, or files with the same name and different extensions).

#include "platform/core/Object.h"

#include <string_view>
#include <vector>

namespace Engine
{

class Resources
{
public:
    /// The first object at the path that is a T or derives from T: for each file at the path, its
    /// main object first, then its sub-objects. Null, without an error, when nothing of type T is
    /// there or no project is open.
    template <class T> static T* Load(std::string_view path)
    {
        for (Object* object : LoadAll(path))
            if (auto* match = dynamic_cast<T*>(object))
                return match;
        return nullptr;
    }

    /// Every object at the path, in the order Load looks at them.
    static std::vector<Object*> LoadAll(std::string_view path);
};

} // namespace Engine
