// A scene document: parsed, its objects created in a world, and one frame run.

#include "FuzzSupport.h"

#include "platform/assets/Project.h"
#include "platform/assets/SceneFile.h"
#include "platform/serialization/Serialization.h"
#include "platform/world/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::Prepare();
    static const auto project = Engine::Project::Open(Fuzzing::ScratchFolder("scene"));
    std::string error;
    const auto document = Engine::ParseDocument(Fuzzing::Text(data, size), "Fuzz.scene", error);
    if (!document)
        return 0;
    Engine::World world;
    Engine::SceneFile::LoadDocument(world, *document, "Fuzz", "Assets/Scenes/Fuzz.scene");
    world.Step(1.0 / 60.0);
    return 0;
}
