#pragma once
// A world with the presentation types registered and, on request, the small project
// tests/data/presentation-audio open (clips, banks, a mixer, an audio-source template, fade assets
// and a scene wiring the application root, a pool manager and two fade controllers).

#include "support/SceneFixture.h"

#include "platform/assets/Project.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <string_view>

namespace PresentationTests
{

class PresentationFixture : public Testing::SceneFixture
{
protected:
    PresentationFixture();

    /// Opens the test project (once per test).
    Engine::Project& OpenProject();
    /// Loads an asset of the test project by its path under Assets/Resources/ ("Audio/Steps").
    template <class T> T& Load(std::string_view resource)
    {
        auto* asset = dynamic_cast<T*>(LoadObject(resource));
        if (asset == nullptr)
            throw std::runtime_error("the test project has no such asset: " + std::string(resource));
        return *asset;
    }
    /// Lines of the log at one level that contain `text`.
    int CountLines(Engine::LogLevel level, std::string_view text) const;

private:
    Engine::Object* LoadObject(std::string_view resource);

    std::unique_ptr<Engine::Project> project_;
};

} // namespace PresentationTests
