/*
 * Registers the threshold fields with the engine's reflection under fixed names and orders the
 * per-logger entries.
 */
#include "core/NotifySettings.h"

#include "platform/world/Reflect.h"

#include <algorithm>

namespace Tarn::Core
{

void NotifyOverrideData::DescribeRecord(Engine::RecordBuilder<NotifyOverrideData>& record)
{
    record.Field("NotifyName", &NotifyOverrideData::NotifyName)
        .Field("MinimumSeverity", &NotifyOverrideData::MinimumSeverity);
}

TARN_DEFINE_TYPE(NotifySettings)
{
    type.Field("GlobalMinimumSeverity", &NotifySettings::GlobalMinimumSeverity)
        .Field("InstanceSettings", &NotifySettings::InstanceSettings);
}

void NotifySettings::Sort()
{
    // Entries with equal names end up adjacent, lowest threshold first: ("A", Error), ("A", Debug)
    // becomes Debug, Error.
    std::sort(InstanceSettings.begin(), InstanceSettings.end());
}

} // namespace Tarn::Core
