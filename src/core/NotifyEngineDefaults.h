#pragma once
// The start-up wiring of the logger: the engine's log as the output of every severity.

namespace Tarn::Core
{

class NotifyEngineDefaults
{
public:
    NotifyEngineDefaults() = delete;

    /// Replaces every processor with the defaults: "Standard" (a RawFormat) formatting for one
    /// EngineLogOutput at Trace and Debug, an EngineWarningOutput at Warning and an EngineErrorOutput at
    /// Error. With the default threshold, Trace is filtered out.
    static void DefaultEngineSetup();
};

} // namespace Tarn::Core
