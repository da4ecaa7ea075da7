/*
 * Keeps what the program asked of its host in one process-wide record: the URL handler, the
 * addresses that passed the scheme check and the movies requested. OpenURL filters an address,
 * records it, then calls the handler. The accessors return references into that record, so
 * ResetForTests empties what callers already hold.
 */
#include "platform/services/Application.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>

namespace Engine
{

namespace
{
struct ApplicationServices
{
    std::function<void(const std::string&)> urlHandler;
    std::vector<std::string> openedUrls;
    std::vector<FullScreenMovie> movies;
};

ApplicationServices& Services()
{
    static ApplicationServices services;
    return services;
}

bool IsWebAddress(const std::string& url)
{
    const auto colon = url.find("://");
    if (colon == std::string::npos || colon + 3 >= url.size())
        return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}
} // namespace

bool Application::OpenURL(const std::string& url)
{
    if (!IsWebAddress(url))
    {
        Log::Warning("Application.OpenURL: '" + url + "' is not an http or https address; it is not opened.");
        return false;
    }
    // Recorded before the handler runs, so the handler already finds the address in OpenedURLs.
    Services().openedUrls.push_back(url);
    if (Services().urlHandler)
        Services().urlHandler(url);
    return true;
}

void Application::SetUrlHandler(std::function<void(const std::string&)> handler)
{
    Services().urlHandler = std::move(handler);
}

const std::vector<std::string>& Application::OpenedURLs() noexcept
{
    return Services().openedUrls;
}

void Application::PlayFullScreenMovie(FullScreenMovie movie)
{
    Services().movies.push_back(std::move(movie));
}

const std::vector<FullScreenMovie>& Application::PlayedMovies() noexcept
{
    return Services().movies;
}

void Application::ResetForTests()
{
    Services() = {};
}

} // namespace Engine
