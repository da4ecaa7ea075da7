#pragma once
// HttpAnalytics: the analytics transport (platform/services/Analytics.h) that posts hits to a web
// endpoint with libcurl. docs/ANALYTICS.md describes it; in short:
//
// - Every hit is first appended to an on-disk queue (one JSON object a line), so a crash loses none;
//   the queue is trimmed only after the server took the hits (any 2xx answer). A hit may therefore
//   arrive twice after a crash, never not at all.
// - A worker thread posts them in order, in batches of `batchSize`, as {"hits": [...]}; a failed
//   or timed-out post is retried after a delay that doubles from `retrySeconds` up to
//   `maxRetrySeconds`. Sending never waits on the network.
// - On start the hits left in the queue are sent; on exit what is pending is sent for at most
//   `exitWaitSeconds`, and whatever the server did not take stays queued for the next start.

#include "platform/core/TypeInfo.h"
#include "platform/services/Analytics.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Engine::Http
{

struct AnalyticsSettings
{
    /// An http:// or https:// address.
    std::string endpoint;
    int batchSize = 20;
    std::filesystem::path queueFile;
    double retrySeconds = 1;
    double maxRetrySeconds = 60;
    double timeoutSeconds = 5;
    double exitWaitSeconds = 3;

    /// Reads project.json's "analytics" object: "endpoint" (required), "batchSize" (1 to 1000); none
    /// with `error` naming the key that is wrong. `queueFile` is left for the caller.
    static std::optional<AnalyticsSettings> FromProject(const Json& analytics, std::string& error);
};

class HttpAnalytics final : public AnalyticsTransport
{
public:
    /// Reads the queue left by earlier runs, starts sending and installs itself.
    explicit HttpAnalytics(AnalyticsSettings settings);
    /// Sends what it can within the exit wait, then stops; the rest stays queued.
    ~HttpAnalytics() override;

    void Send(const ScreenViewHit& hit) override;
    void Send(const EventHit& hit) override;

    /// Hits queued and not yet taken by the server.
    std::size_t Pending() const;

private:
    void Queue(const Json& hit);
    void Run(bool leftFromEarlierRuns);
    // Posts one batch; true when the server took it.
    bool Post(const std::string& body);
    void RewriteQueue();

    AnalyticsSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> pending_;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace Engine::Http
