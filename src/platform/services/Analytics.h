#pragma once
// The analytics client: the component that reports screen views and events to a web analytics
// service. Hits are plain values, so a network back end can queue them while offline and send them
// in batches. The recording client keeps the most recent hits, counts all of them and writes a line
// for each to the engine log, for tests and the headless program, and hands each hit to the installed
// transport, when the program installed one (the HTTP back end under src/backends/http).

#include "platform/world/Component.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace Engine
{

/// A screen view with its custom dimensions (index to text).
class ScreenViewHit
{
public:
    void SetScreenName(std::string name) { screenName_ = std::move(name); }
    const std::string& ScreenName() const noexcept { return screenName_; }
    void SetCustomDimension(int index, std::string text) { dimensions_[index] = std::move(text); }
    void ClearCustomDimensions() noexcept { dimensions_.clear(); }
    const std::map<int, std::string>& CustomDimensions() const noexcept { return dimensions_; }

    /// "screen view 'Intro' [1=Cardboard]", the dimensions in index order.
    std::string ToString() const;

private:
    std::string screenName_;
    std::map<int, std::string> dimensions_;
};

class EventHit
{
public:
    EventHit& SetCategory(std::string text);
    EventHit& SetAction(std::string text);
    EventHit& SetLabel(std::string text);
    EventHit& SetValue(std::int64_t value) noexcept;
    const std::string& Category() const noexcept { return category_; }
    const std::string& Action() const noexcept { return action_; }
    const std::string& Label() const noexcept { return label_; }
    std::int64_t Value() const noexcept { return value_; }

    /// "event 'Category' 'Action' 'Label' 3".
    std::string ToString() const;

private:
    std::string category_;
    std::string action_;
    std::string label_;
    std::int64_t value_ = 0;
};

/// Where hits go over the network. One per process; the caller keeps it alive while installed.
class AnalyticsTransport
{
public:
    AnalyticsTransport() = default;
    AnalyticsTransport(const AnalyticsTransport&) = delete;
    AnalyticsTransport& operator=(const AnalyticsTransport&) = delete;
    virtual ~AnalyticsTransport() = default;

    /// The installed transport, or null.
    static AnalyticsTransport* Installed() noexcept;
    /// Installs `transport` (null uninstalls).
    static void Install(AnalyticsTransport* transport) noexcept;

    virtual void Send(const ScreenViewHit& hit) = 0;
    virtual void Send(const EventHit& hit) = 0;
};

class AnalyticsClient : public Component
{
    TARN_OBJECT(AnalyticsClient, Component, "HostkitEngine.AnalyticsClient")

public:
    /// The hit is copied: callers may reuse and change theirs afterwards.
    virtual void SendScreenView(const ScreenViewHit& hit) = 0;
    virtual void SendEvent(const EventHit& hit) = 0;
};

/// Keeps the last KeptHits hits of each kind in order, counts every hit, logs "Analytics: <hit>" at
/// information level for each and hands it to the installed transport. A story that loops forever
/// keeps a bounded record.
class RecordingAnalyticsClient : public AnalyticsClient
{
    TARN_OBJECT(RecordingAnalyticsClient, AnalyticsClient, "HostkitEngine.RecordingAnalyticsClient")

public:
    static constexpr std::size_t KeptHits = 256;

    void SendScreenView(const ScreenViewHit& hit) override;
    void SendEvent(const EventHit& hit) override;

    /// The most recent hits, oldest first.
    const std::deque<ScreenViewHit>& ScreenViews() const noexcept { return screenViews_; }
    const std::deque<EventHit>& Events() const noexcept { return events_; }
    /// Every hit sent, kept or not.
    std::uint64_t ScreenViewCount() const noexcept { return screenViewCount_; }
    std::uint64_t EventCount() const noexcept { return eventCount_; }

private:
    std::deque<ScreenViewHit> screenViews_;
    std::deque<EventHit> events_;
    std::uint64_t screenViewCount_ = 0;
    std::uint64_t eventCount_ = 0;
};

} // namespace Engine
