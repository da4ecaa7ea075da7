#include "core/NotifySettings.h"

#include "platform/world/Reflect.h"

#include <algorithm>

namespace Tarn::Core
{

TARN_DEFINE_TYPE(NotifySettings)
{
    type.Field("GlobalMinimumSeverity", &NotifySettings::GlobalMinimumSeverity)
        .Field("InstanceSettings", &NotifySettings::InstanceSettings);
}

void NotifySettings::Sort()
{
    std::sort(InstanceSettings.begin(), InstanceSettings.end());
}

} // namespace Tarn::Core
