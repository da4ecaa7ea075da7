#pragma once
// What `corvale play` reports besides the log: screenshots of the main camera after given frames
// (--screenshot) when no renderer draws them (the render stand-in's picture; PlayOutputs writes the
// real frame when the build draws), the debug overlays' texts at a fixed interval (--overlays), and the web addresses
// the experience would open in a browser.

#include "PlayCommand.h"

#include "platform/world/World.h"

namespace Corvale::Tools
{

class PlayCapture
{
public:
    /// `standInScreenshots`: write the screenshots of the options from the render stand-in.
    PlayCapture(const PlayOptions& options, bool standInScreenshots);
    ~PlayCapture();
    PlayCapture(const PlayCapture&) = delete;
    PlayCapture& operator=(const PlayCapture&) = delete;

    /// After frame `frame` (counted from 1) has run.
    void AfterFrame(Engine::World& world, std::int64_t frame);

private:
    void PrintOverlays(Engine::World& world);

    const PlayOptions& options_;
    bool standInScreenshots_;
    double nextOverlayTime_;
};

} // namespace Corvale::Tools
