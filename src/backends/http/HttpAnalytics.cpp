/*
 * Delivers analytics hits to a web endpoint in batches, keeping them in a file until they are
 * taken. Send encodes a hit as one line of JSON, appends it to the queue file and to pending_, and
 * wakes a worker thread. The worker posts the oldest hits together, and only after a 2xx answer
 * removes them from memory and rewrites the file. The mutex guards both pending_ and the file, so
 * the two change together; it is released during the network call.
 */
#include "backends/http/HttpAnalytics.h"

#include "platform/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>

namespace Engine::Http
{

namespace
{
Json EncodeHit(const ScreenViewHit& hit)
{
    Json dimensions = Json::object();
    // JSON object keys are strings, so the numeric index becomes text.
    for (const auto& [index, text] : hit.CustomDimensions())
        dimensions[std::to_string(index)] = text;
    return {{"type", "screenview"}, {"screen", hit.ScreenName()}, {"dimensions", dimensions}};
}

Json EncodeHit(const EventHit& hit)
{
    return {{"type", "event"},
            {"category", hit.Category()},
            {"action", hit.Action()},
            {"label", hit.Label()},
            {"value", hit.Value()}};
}

void InitialiseCurlOnce()
{
    // curl's global set-up belongs to the process, not to one object, and must come before the
    // worker uses curl.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Claims every byte as handled: a smaller count makes curl fail the transfer, and without a
// callback curl would write the answer to standard output.
size_t DiscardAnswer(char*, size_t size, size_t count, void*)
{
    return size * count;
}
} // namespace

std::optional<AnalyticsSettings> AnalyticsSettings::FromProject(const Json& analytics, std::string& error)
{
    AnalyticsSettings settings;
    if (!analytics.is_object())
    {
        error = "\"analytics\": expected an object";
        return std::nullopt;
    }
    const auto endpoint = analytics.find("endpoint");
    if (endpoint == analytics.end() || !endpoint->is_string() ||
        !(endpoint->get<std::string>().starts_with("http://") || endpoint->get<std::string>().starts_with("https://")))
    {
        error = "\"analytics\".\"endpoint\": expected an http:// or https:// address";
        return std::nullopt;
    }
    settings.endpoint = endpoint->get<std::string>();
    if (const auto batch = analytics.find("batchSize"); batch != analytics.end())
    {
        // The type is tested before the value is read. A number written as 20.0 is a float in JSON
        // terms and is refused.
        if (!batch->is_number_integer() || batch->get<std::int64_t>() < 1 || batch->get<std::int64_t>() > 1000)
        {
            error = "\"analytics\".\"batchSize\": expected a whole number from 1 to 1000";
            return std::nullopt;
        }
        settings.batchSize = batch->get<int>();
    }
    return settings;
}

// The order matters: the queue is read before the thread exists, so it needs no lock, and the
// transport is installed last, when there is a worker to take the hits.
HttpAnalytics::HttpAnalytics(AnalyticsSettings settings) : settings_(std::move(settings))
{
    InitialiseCurlOnce();
    std::ifstream queued(settings_.queueFile);
    for (std::string line; std::getline(queued, line);)
        if (!line.empty() && Json::accept(line))
            pending_.push_back(line);
    // Decided here, not when the thread starts: hits sent before then are not left from earlier runs.
    const bool leftFromEarlierRuns = !pending_.empty();
    worker_ = std::thread([this, leftFromEarlierRuns] { Run(leftFromEarlierRuns); });
    AnalyticsTransport::Install(this);
}

HttpAnalytics::~HttpAnalytics()
{
    // Uninstalled first, so no new hits are routed here during shutdown, and only if another
    // transport has not taken its place.
    if (AnalyticsTransport::Installed() == this)
        AnalyticsTransport::Install(nullptr);
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing the flag and going to
        // sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    // A request already under way is not interrupted; the join waits until it ends or times out.
    worker_.join();
}

void HttpAnalytics::Send(const ScreenViewHit& hit)
{
    Queue(EncodeHit(hit));
}

void HttpAnalytics::Send(const EventHit& hit)
{
    Queue(EncodeHit(hit));
}

std::size_t HttpAnalytics::Pending() const
{
    std::lock_guard lock(mutex_);
    // Includes the hits of a batch being posted, which stay in the list until they are taken.
    return pending_.size();
}

void HttpAnalytics::Queue(const Json& hit)
{
    // dump without an indent escapes line breaks, so a hit is exactly one line of the file.
    const std::string line = hit.dump();
    {
        std::lock_guard lock(mutex_);
        // On disk before anything else: a crash from here on loses nothing.
        std::ofstream queue(settings_.queueFile, std::ios::app);
        queue << line << '\n';
        queue.flush();
        if (!queue)
            Log::Error("Analytics: cannot write the queue " + settings_.queueFile.string() +
                       ": hits are kept in memory only");
        pending_.push_back(line);
    }
    wake_.notify_all();
}

void HttpAnalytics::Run(bool leftFromEarlierRuns)
{
    using Clock = std::chrono::steady_clock;
    // Held throughout, except while waiting and while posting.
    std::unique_lock lock(mutex_);
    // What is left from earlier runs goes out at start, even a part batch.
    bool flush = leftFromEarlierRuns;
    int failures = 0;
    Clock::time_point retryAt = Clock::now();
    std::optional<Clock::time_point> exitBy;
    for (;;)
    {
        // The deadline is fixed once, on the first pass that sees the stop, so later wake-ups do
        // not extend it.
        if (stopping_ && !exitBy)
            exitBy = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(settings_.exitWaitSeconds));
        if (pending_.empty() && stopping_)
            return;
        if (exitBy && Clock::now() >= *exitBy)
            return;
        // Stopping makes a part batch due as well, so the last few hits get their chance before
        // exit.
        const bool due = flush || stopping_ || pending_.size() >= static_cast<std::size_t>(settings_.batchSize);
        if (!due || pending_.empty() || Clock::now() < retryAt)
        {
            const auto until = exitBy ? std::min(retryAt, *exitBy) : retryAt;
            // Hits that are due but held back by a failure wait for the retry time or the exit
            // deadline. Otherwise only a new hit or the stop can change anything, so no time limit
            // is needed. Each wake-up tests everything again.
            if (due && !pending_.empty())
                wake_.wait_until(lock, until);
            else
                wake_.wait(lock);
            continue;
        }
        const std::size_t count = std::min(pending_.size(), static_cast<std::size_t>(settings_.batchSize));
        std::string body = "{\"hits\":[";
        for (std::size_t i = 0; i < count; ++i)
            body += (i == 0 ? "" : ",") + pending_[i];
        body += "]}";
        // Queue can append meanwhile, but only this thread erases, so the first count entries are
        // still the posted ones afterwards.
        lock.unlock();
        const bool taken = Post(body);
        lock.lock();
        if (taken)
        {
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
            RewriteQueue();
            failures = 0;
            retryAt = Clock::now();
            // Stays set until the list is empty: 45 old hits with a batch size of 20 go out as 20,
            // 20 and 5.
            flush = flush && !pending_.empty();
        }
        else
        {
            // Doubles with each failure in a row: with retrySeconds 5 and maxRetrySeconds 60 the
            // waits are 5, 10, 20, 40, then 60.
            const double delay = std::min(settings_.maxRetrySeconds, settings_.retrySeconds * std::pow(2.0, failures));
            ++failures;
            retryAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delay));
        }
    }
}

bool HttpAnalytics::Post(const std::string& body)
{
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return false;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, settings_.endpoint.c_str());
    // Only the web protocols, also after a redirect: the address comes from a project file.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // curl keeps the pointer without copying, so body must live until the transfer is done.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.timeoutSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.timeoutSeconds * 1000));
    // Keeps curl from using signals for its timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardAnswer);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The list is not copied by curl either, so it is freed only after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    // curl reports success for an answer such as 404 too, so the status decides. Without an answer
    // it stays 0.
    return result == CURLE_OK && status >= 200 && status < 300;
}

// Called with the mutex held, so no hit can be appended to the old file while it is being
// replaced.
void HttpAnalytics::RewriteQueue()
{
    // Written beside and renamed over, so a crash leaves the old queue or the new one, never half.
    const auto temporary = std::filesystem::path(settings_.queueFile).concat(".new");
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const std::string& line : pending_)
            out << line << '\n';
        // The old file then stays, still listing hits already taken; they may be sent again after
        // a restart, but none are lost.
        if (!out)
            return;
    }
    std::error_code failure;
    std::filesystem::rename(temporary, settings_.queueFile, failure);
}

} // namespace Engine::Http
