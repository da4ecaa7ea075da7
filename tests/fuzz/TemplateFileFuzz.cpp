// An object template file: loaded, then instantiated into a world.

#include "FuzzSupport.h"

#include "platform/assets/Instantiate.h"
#include "platform/assets/Project.h"
#include "platform/world/ObjectTemplate.h"
#include "platform/world/World.h"

// Stores the input as a template asset, opens the project around it, instantiates the result if it
// is a template, and runs one frame.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::Prepare();
    const std::filesystem::path& folder = Fuzzing::ScratchFolder("template");
    Fuzzing::WriteBytes(folder / "Assets/Resources/Fuzz.template", data, size);
    auto project = Engine::Project::Open(folder);
    if (!project)
        return 0;
    Engine::World world;
    // The cast gives null for an asset of another type, so instantiation is skipped but the frame
    // still runs.
    if (auto* source =
            dynamic_cast<Engine::ObjectTemplate*>(project->Assets().LoadAtPath("Assets/Resources/Fuzz.template")))
        Engine::Instantiate(*source);
    world.Step(1.0 / 60.0);
    return 0;
}
