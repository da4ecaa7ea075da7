#pragma once
// What the host program tells the run time about itself, and the application services it offers.
// The headless program and the tests run as a player; an authoring host that runs experiences inside
// its editor says so at start-up.
//
// OpenURL hands a web address to the host's browser handler. Only http and https addresses are handed
// over: anything else (a file, an intent, a script) is refused with a warning, since addresses come
// from authored data. Without a handler the address is only kept in OpenedURLs.
//
// PlayFullScreenMovie plays a movie file over the whole screen; on a device the call returns when
// the movie has ended. The headless host shows nothing and returns at once; the request is kept.

#include "platform/math/Color.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine
{

struct FullScreenMovie
{
    std::string path;
    Color background;
    bool controlsHidden = false;
    /// Scaled to fit inside the screen, keeping its aspect ratio.
    bool aspectFit = false;
};

struct Application
{
    Application() = delete;
    static bool IsEditor() noexcept { return editor; }
    static void SetEditor(bool isEditor) noexcept { editor = isEditor; }

    /// True when the address was handed over.
    static bool OpenURL(const std::string& url);
    static void SetUrlHandler(std::function<void(const std::string&)> handler);
    /// The addresses handed over, in order.
    static const std::vector<std::string>& OpenedURLs() noexcept;

    static void PlayFullScreenMovie(FullScreenMovie movie);
    static const std::vector<FullScreenMovie>& PlayedMovies() noexcept;

    /// Forgets the handler, the opened addresses and the movies.
    static void ResetForTests();

private:
    static inline bool editor = false;
};

} // namespace Engine
