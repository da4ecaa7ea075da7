/*
 * Reports on a play run from outside the story, once per frame and through the engine log. While
 * an instance lives, the process-wide URL handler turns link openings into log lines. After each
 * frame it compares the frame number with the requested screenshots and the game clock with the
 * next overlay time. The options are held by reference, so they must outlive the instance.
 */
#include "PlayCapture.h"

#include "app/features/DebugOverlays.h"
#include "core/ScreenShot.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/services/Application.h"
#include "platform/world/Headset.h"
#include "platform/world/Scene.h"
#include "platform/world/SceneObject.h"

#include <exception>

namespace Corvale::Tools
{

PlayCapture::PlayCapture(const PlayOptions& options, bool standInScreenshots)
    : options_(options), standInScreenshots_(standInScreenshots), nextOverlayTime_(options.OverlaySeconds)
{
    Engine::Application::SetUrlHandler([](const std::string& url)
                                       { Engine::Log::Info(Engine::Format("corvale: would open '{0}'", url)); });
}

PlayCapture::~PlayCapture()
{
    // Installs an empty handler instead of restoring an earlier one, so two instances should not
    // overlap.
    Engine::Application::SetUrlHandler({});
}

void PlayCapture::AfterFrame(Engine::World& world, std::int64_t frame)
{
    for (const auto& [shotFrame, file] : options_.Outputs.Screenshots)
    {
        if (!standInScreenshots_ || shotFrame != frame)
            continue;
        // Caught per screenshot, so one that fails is logged and the remaining ones are still
        // tried.
        try
        {
            Tarn::Core::ScreenShot::Capture(Engine::Screen::Width(), Engine::Screen::Height(), file.string());
            Engine::Log::Info(Engine::Format("corvale: screenshot of frame {0} written to {1}", frame, file.string()));
        }
        catch (const std::exception& failure)
        {
            Engine::Log::Error(Engine::Format("corvale: no screenshot of frame {0}: {1}", frame, failure.what()));
        }
    }
    if (options_.OverlaySeconds > 0 && world.Clock().gameTime >= nextOverlayTime_)
    {
        // Advances from the due time, not from the current time, so late frames add no drift: with
        // an interval of 2, a print at 2.01 is followed by one due at 4.
        nextOverlayTime_ += options_.OverlaySeconds;
        PrintOverlays(world);
    }
}

void PlayCapture::PrintOverlays(Engine::World& world)
{
    for (const auto& scene : world.Scenes())
        for (const Engine::SceneObject* root : scene->GetRootObjects())
            for (const auto* overlay : root->GetComponentsInChildren<Tarn::Corvale::UI::DebugOverlay>())
            {
                const Engine::Text* text = overlay->OverlayText();
                if (!overlay->IsActiveAndEnabled() || text == nullptr)
                    continue;
                std::string shown = text->GetText();
                // Keeps each overlay on one log line: "a\nb" becomes "a / b".
                for (std::size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n', at))
                    shown.replace(at, 1, " / ");
                Engine::Log::Info(Engine::Format("overlay '{0}': {1}", overlay->GetSceneObject().Name(), shown));
            }
}

} // namespace Corvale::Tools
