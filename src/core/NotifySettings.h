#pragma once
// NotifySettings: an authored data asset with the logger's thresholds, applied by
// NotifyManager::InitFromLocalSettings or InitFromSettingsAsset.

#include "core/NotifySeverity.h"
#include "platform/core/TypeInfo.h"
#include "platform/serialization/RecordBuilderFwd.h"

#include <compare>
#include <string>
#include <vector>

namespace Tarn::Core
{

/// The threshold of one logger. Ordered by NotifyName (ordinal), then by MinimumSeverity ascending.
struct NotifyOverrideData
{
    std::string NotifyName;
    NotifySeverity MinimumSeverity = NotifySeverity::Trace;

    static void DescribeRecord(Engine::RecordBuilder<NotifyOverrideData>& record);

    friend auto operator<=>(const NotifyOverrideData&, const NotifyOverrideData&) = default;
};

class NotifySettings : public Engine::Object
{
    TARN_OBJECT(NotifySettings, Engine::Object, "Tarn.Core.NotifySettings")

public:
    NotifySeverity GlobalMinimumSeverity = NotifySeverity::Debug;
    std::vector<NotifyOverrideData> InstanceSettings;

    /// Sorts InstanceSettings by their order.
    void Sort();
};

} // namespace Tarn::Core
