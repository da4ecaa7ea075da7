#pragma once
// What `corvale play` reports besides the log: screenshots of the main camera after given frames
// (--screenshot), the debug overlays' texts at a fixed interval (--overlays), and the web addresses
// the experience would open in a browser.

#include "PlayCommand.h"

#include "platform/world/World.h"

namespace Corvale::Tools
{

class PlayCapture
{
public:
    explicit PlayCapture(const PlayOptions& options);
    ~PlayCapture();
    PlayCapture(const PlayCapture&) = delete;
    PlayCapture& operator=(const PlayCapture&) = delete;

    /// After frame `frame` (counted from 1) has run.
    void AfterFrame(Engine::World& world, std::int64_t frame);

private:
    void PrintOverlays(Engine::World& world);

    const PlayOptions& options_;
    double nextOverlayTime_;
};

} // namespace Corvale::Tools
