/*
 * Builds analytics hits, describes them as text and records them. A recording client keeps the
 * latest hits of each kind, counts and logs each one, then forwards it to the process-wide
 * transport if one is installed.
 */
#include "platform/services/Analytics.h"

#include "platform/core/Log.h"
#include "platform/world/Reflect.h"

namespace Engine
{

TARN_DEFINE_TYPE(AnalyticsClient) {}
TARN_DEFINE_TYPE(RecordingAnalyticsClient) {}

std::string ScreenViewHit::ToString() const
{
    std::string text = "screen view '" + screenName_ + "'";
    if (dimensions_.empty())
        return text;
    text += " [";
    for (const auto& [index, value] : dimensions_)
    {
        if (text.back() != '[')
            text += ", ";
        text += std::to_string(index) + "=" + value;
    }
    return text + "]";
}

// Returns the hit itself, as the other setters do, so calls can be chained.
EventHit& EventHit::SetCategory(std::string text)
{
    category_ = std::move(text);
    return *this;
}

EventHit& EventHit::SetAction(std::string text)
{
    action_ = std::move(text);
    return *this;
}

EventHit& EventHit::SetLabel(std::string text)
{
    label_ = std::move(text);
    return *this;
}

EventHit& EventHit::SetValue(std::int64_t value) noexcept
{
    value_ = value;
    return *this;
}

std::string EventHit::ToString() const
{
    return "event '" + category_ + "' '" + action_ + "' '" + label_ + "' " + std::to_string(value_);
}

namespace
{
// Drops the oldest hit before adding, so the queue stays at KeptHits once full. The clients'
// counters keep rising, so they can exceed the number of hits held.
template <class Hit> void KeepRecent(std::deque<Hit>& kept, const Hit& hit)
{
    if (kept.size() == RecordingAnalyticsClient::KeptHits)
        kept.pop_front();
    kept.push_back(hit);
}

// Returns a reference to the pointer so that Install can assign through it. Nothing here deletes
// the transport: it must outlive its installation, and installing nullptr stops the forwarding.
AnalyticsTransport*& InstalledAnalyticsTransport() noexcept
{
    static AnalyticsTransport* transport = nullptr;
    return transport;
}
} // namespace

AnalyticsTransport* AnalyticsTransport::Installed() noexcept
{
    return InstalledAnalyticsTransport();
}

void AnalyticsTransport::Install(AnalyticsTransport* transport) noexcept
{
    InstalledAnalyticsTransport() = transport;
}

// The hit is recorded and logged first, so both happen with or without a transport.
void RecordingAnalyticsClient::SendScreenView(const ScreenViewHit& hit)
{
    KeepRecent(screenViews_, hit);
    ++screenViewCount_;
    Log::Info("Analytics: " + hit.ToString(), this);
    if (AnalyticsTransport* transport = AnalyticsTransport::Installed())
        transport->Send(hit);
}

void RecordingAnalyticsClient::SendEvent(const EventHit& hit)
{
    KeepRecent(events_, hit);
    ++eventCount_;
    Log::Info("Analytics: " + hit.ToString(), this);
    if (AnalyticsTransport* transport = AnalyticsTransport::Installed())
        transport->Send(hit);
}

} // namespace Engine
