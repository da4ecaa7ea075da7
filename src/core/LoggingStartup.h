#pragma once
// What a program does for logging when it starts: reads the logger thresholds a user stored.

namespace Tarn::Core
{

/// Applies the stored "NOTIFY_MinSeverity" and "NOTIFY_SeverityOverrides". A malformed overrides
/// text keeps the entries before the fault and is reported as an error; start-up goes on.
void ApplyStoredLoggerSettings();

} // namespace Tarn::Core
