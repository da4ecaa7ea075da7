/*
 * Prepares the shared state for the presentation tests and gives them access to the test project
 * and the log. The constructor registers the types and resets the global services before each
 * test, so that no test depends on what ran before it.
 */
#include "presentation/PresentationFixture.h"

#include "presentation/PresentationTypes.h"

#include "platform/assets/AssetDatabase.h"
#include "platform/audio/Audio.h"
#include "platform/math/Random.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/SystemInfo.h"

#include <filesystem>
#include <stdexcept>

namespace PresentationTests
{

PresentationFixture::PresentationFixture()
{
    Engine::RegisterRenderTypes();
    Engine::RegisterAudioTypes();
    Tarn::Corvale::RegisterPresentationTypes();
    Engine::SystemInfo::ResetForTests();
    Engine::Random::ClearScript();
    Engine::Random::InitState(Engine::Random::DefaultSeed);
}

Engine::Project& PresentationFixture::OpenProject()
{
    // The project is opened on first use and then kept, so tests that need no files do not pay for
    // it.
    if (!project_)
    {
        project_ = Engine::Project::Open(std::filesystem::path(CORVALE_TEST_DATA) / "presentation-audio");
        if (!project_)
            throw std::runtime_error("the presentation test project does not open");
    }
    return *project_;
}

Engine::Object* PresentationFixture::LoadObject(std::string_view resource)
{
    // Callers pass a name such as Audio/Steps; the folder and the extension are added here.
    return OpenProject().Assets().LoadAtPath("Assets/Resources/" + std::string(resource) + ".asset");
}

int PresentationFixture::CountLines(Engine::LogLevel level, std::string_view text) const
{
    // Counts lines, not matches: a line that holds the text twice adds 1.
    int count = 0;
    for (const std::string& line : log.Texts(level))
        if (line.find(text) != std::string::npos)
            ++count;
    return count;
}

} // namespace PresentationTests
