// A data asset file: scanned, parsed, its objects created and their fields read. The flat document
// the loader reads from must hold what the general parser makes of the same text.

#include "FuzzSupport.h"

#include "platform/assets/Project.h"
#include "platform/serialization/FlatDocument.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzzing::Prepare();
    std::string text(Fuzzing::Text(data, size));
    if (const auto flat = Engine::FlatDocument::Parse(text))
    {
        // Accepted texts are well formed and within the nesting limit, so the general parser takes them too.
        if (flat->Root().ToJson() != Engine::Json::parse(Fuzzing::Text(data, size)))
            std::abort();
    }
    const std::filesystem::path& folder = Fuzzing::ScratchFolder("asset");
    Fuzzing::WriteBytes(folder / "Assets/Resources/Fuzz.asset", data, size);
    if (auto project = Engine::Project::Open(folder))
        project->Assets().LoadAllAtPath("Assets/Resources/Fuzz.asset");
    return 0;
}
