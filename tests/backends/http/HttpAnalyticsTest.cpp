// The HTTP analytics transport against a local server on 127.0.0.1 that takes hits, fails, hangs
// and comes back: every hit arrives, in order, and none is lost across a crash.

#include "backends/http/HttpAnalytics.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace
{
using namespace std::chrono_literals;

// How the server answers a post: Takes records its hits and returns 200, Fails returns 500 at
// once, and Hangs sleeps first and then returns 500 as well.
enum class ServerMood
{
    Takes,
    Fails,
    Hangs,
};

// A server that records the hits of the posts it takes.
class HitServer
{
public:
    HitServer()
    {
        // The handler runs on the server's own threads while the test body reads the results and
        // changes the mood, which is why the counters are atomic and the lists sit behind the
        // mutex.
        server_.Post("/hits",
                     [this](const httplib::Request& request, httplib::Response& response)
                     {
                         // Counted before the mood is looked at, so failed and hung posts count
                         // too; the retry test tells retries by this number.
                         ++posts;
                         // A hanging server fails the post it hung on, after the client gave up on it.
                         const ServerMood now = mood;
                         // The mood was read once, before the sleep. If the test switches to Takes
                         // meanwhile, the hung post still fails and records nothing, so a hit that
                         // the client sends again is not listed twice.
                         if (now == ServerMood::Hangs)
                             std::this_thread::sleep_for(400ms);
                         if (now != ServerMood::Takes)
                         {
                             response.status = 500;
                             return;
                         }
                         // One lock covers both lists, so a post's batch size and its hits are
                         // added together.
                         std::lock_guard lock(mutex_);
                         const auto body = Engine::Json::parse(request.body);
                         batches_.push_back(body["hits"].size());
                         for (const auto& hit : body["hits"])
                             hits_.push_back(hit.value("screen", hit.value("action", "")));
                         response.status = 200;
                     });
        // The port is bound before the thread starts, so Endpoint() is right as soon as the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits for the listening loop to run, so a test can post at once and stop() in the
        // destructor has a running server to end.
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~HitServer()
    {
        // stop() makes the listening call return, and only then can the join finish. Destroying a
        // thread that is still joinable would end the program.
        server_.stop();
        thread_.join();
    }

    std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/hits"; }
    std::vector<std::string> Hits() const
    {
        std::lock_guard lock(mutex_);
        return hits_;
    }
    std::vector<std::size_t> Batches() const
    {
        std::lock_guard lock(mutex_);
        return batches_;
    }

    // May be changed in the middle of a test; a post already being handled keeps the mood it began
    // with.
    std::atomic<ServerMood> mood = ServerMood::Takes;
    std::atomic<int> posts = 0;

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> hits_;
    std::vector<std::size_t> batches_;
};

class HttpAnalyticsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run side by side out of each other's
        // queue. A leftover file is removed, since its hits would be sent at the next start.
        queue_ = std::filesystem::temp_directory_path() /
                 ("corvale-analytics-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl");
        std::filesystem::remove(queue_);
    }
    void TearDown() override { std::filesystem::remove(queue_); }

    // Times short enough for a test: retries start at 20 ms and are capped at 100 ms, and the 0.2
    // s timeout is half of the 400 ms a hanging server sleeps.
    Engine::Http::AnalyticsSettings Settings(int batchSize = 2) const
    {
        Engine::Http::AnalyticsSettings settings;
        settings.endpoint = server.Endpoint();
        settings.batchSize = batchSize;
        settings.queueFile = queue_;
        settings.retrySeconds = 0.02;
        settings.maxRetrySeconds = 0.1;
        settings.timeoutSeconds = 0.2;
        settings.exitWaitSeconds = 2;
        return settings;
    }

    static void SendViews(Engine::Http::HttpAnalytics& analytics, std::initializer_list<const char*> names)
    {
        for (const char* name : names)
        {
            Engine::ScreenViewHit hit;
            hit.SetScreenName(name);
            analytics.Send(hit);
        }
    }

    // Polls every 10 ms for about 3 s at most. The condition is asked once more after the loop, so
    // one that comes true during the last sleep still counts.
    template <class Condition> static bool Eventually(Condition condition)
    {
        for (int i = 0; i < 300 && !condition(); ++i)
            std::this_thread::sleep_for(10ms);
        return condition();
    }

    // A member of the fixture, so it outlives the analytics objects local to a test body, whose
    // destructors may still be posting to it.
    HitServer server;
    std::filesystem::path queue_;
};

TEST_F(HttpAnalyticsTest, HitsGoInBatchesAndTheRestOnExit)
{
    {
        Engine::Http::HttpAnalytics analytics(Settings(2));
        SendViews(analytics, {"A", "B", "C", "D"});
        Engine::EventHit event;
        event.SetCategory("Story").SetAction("E");
        analytics.Send(event);
        // Waits for the two full batches while the object lives. The fifth hit fills no batch and
        // is left for the destructor at the end of this scope, which gives batches of 2, 2 and 1.
        EXPECT_TRUE(Eventually([&] { return server.Hits().size() >= 4; }));
    }
    EXPECT_EQ(server.Hits(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(server.Batches(), (std::vector<std::size_t>{2, 2, 1}));
}

TEST_F(HttpAnalyticsTest, AFailingOrHangingServerGetsEveryHitWhenItComesBack)
{
    // Both rounds use the same queue file and server, so each must end with nothing pending. The
    // server's list keeps growing, hence A, B twice at the end.
    for (const ServerMood mood : {ServerMood::Fails, ServerMood::Hangs})
    {
        server.mood = mood;
        // The server's count runs on across the rounds, so retries are measured from here.
        const int postsBefore = server.posts;
        Engine::Http::HttpAnalytics analytics(Settings(1));
        const auto started = std::chrono::steady_clock::now();
        SendViews(analytics, {"A", "B"});
        EXPECT_LT(std::chrono::steady_clock::now() - started, 100ms) << "sending never waits on the network";
        EXPECT_TRUE(Eventually([&] { return server.posts >= postsBefore + 3; })) << "retried";
        // Three failed tries later both hits are still counted: a failed post does not take its
        // hit off the queue.
        EXPECT_EQ(analytics.Pending(), 2u);
        server.mood = ServerMood::Takes;
        EXPECT_TRUE(Eventually([&] { return analytics.Pending() == 0; }));
    }
    EXPECT_EQ(server.Hits(), (std::vector<std::string>{"A", "B", "A", "B"}));
}

TEST_F(HttpAnalyticsTest, TheQueueOnDiskOutlivesACrashAndIsSentOnTheNextStart)
{
    server.mood = ServerMood::Fails;
    {
        // The run ends without the server taking anything, as a crash would leave it.
        auto settings = Settings(1);
        // With no wait on exit the destructor leaves the three hits in the queue file for the next
        // object to find.
        settings.exitWaitSeconds = 0;
        Engine::Http::HttpAnalytics analytics(settings);
        SendViews(analytics, {"A", "B", "C"});
    }
    server.mood = ServerMood::Takes;
    // Three hits are far short of a batch of ten, so this would stall if the old hits waited for a
    // full batch.
    Engine::Http::HttpAnalytics next(Settings(10));
    EXPECT_TRUE(Eventually([&] { return next.Pending() == 0; })) << "a part batch left from before goes at start";
    EXPECT_EQ(server.Hits(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(AnalyticsSettingsTest, ProjectSettingsAreChecked)
{
    const struct
    {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"batchSize": 5})", "\"analytics\".\"endpoint\": expected an http:// or https:// address"},
        {R"({"endpoint": "file:///etc/passwd"})",
         "\"analytics\".\"endpoint\": expected an http:// or https:// address"},
        {R"({"endpoint": "https://example.org/c", "batchSize": 0})",
         "\"analytics\".\"batchSize\": expected a whole number from 1 to 1000"},
        {R"([1])", "\"analytics\": expected an object"},
    };
    for (const auto& bad : cases)
    {
        std::string error;
        EXPECT_FALSE(Engine::Http::AnalyticsSettings::FromProject(Engine::Json::parse(bad.json), error));
        EXPECT_EQ(error, bad.error);
    }
    std::string error;
    const auto good = Engine::Http::AnalyticsSettings::FromProject(
        Engine::Json::parse(R"({"endpoint": "http://h/c", "batchSize": 7})"), error);
    // Stops the test here on failure, because the next line dereferences the result.
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->batchSize, 7);
}

} // namespace
