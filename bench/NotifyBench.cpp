// The cost of a log call: one that its logger's threshold filters out, and one that is formatted with three
// arguments and handed to an output that discards it.

#include "core/NotifyManager.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace Tarn::Core;

class NullOutput final : public INotifyLogger
{
public:
    void Log(const Engine::Object*, std::string_view msg) override { benchmark::DoNotOptimize(msg.data()); }
};

void FilteredWarning(benchmark::State& state)
{
    NotifyManager::ResetForTests();
    NotifyManager::SetMinimumSeverity("Bench.Filtered", NotifySeverity::Error);
    const Notify log = NotifyManager::GetInstance("Bench.Filtered");
    int value = 42;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(value);
        log.Warning("filtered {0}", value);
    }
}
BENCHMARK(FilteredWarning);

void EnabledWarningWithThreeArguments(benchmark::State& state)
{
    NotifyManager::ResetForTests();
    NotifyManager::ClearProcessors();
    NotifyManager::AddLogger(NotifySeverity::Warning, std::make_shared<NullOutput>());
    const Notify log = NotifyManager::GetInstance("Bench.Enabled");
    int clip = 12;
    float time = 3.5f;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(clip);
        log.Warning("Clip {0} at {1:F2}s on {2}", clip, time, "Track");
    }
}
BENCHMARK(EnabledWarningWithThreeArguments);

} // namespace
