// The asset index: a GUID lookup in a built index of 10,000 entries (by text in two spellings and by
// value, hits and misses), and building the lookup tables of such an index.

#include "assets/Index.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{

using Tarn::AssetManagement::Index;
using Tarn::AssetManagement::IndexEntry;

// Also the first number without an entry: the misses look up GuidText(EntryCount + i).
constexpr int EntryCount = 10'000;

// Gives 32 hex digits: 8 that vary widely with i, 8 fixed, and i + 1 padded to 16, which keeps
// every text distinct. For i = 1 the first part is 9e3779b1 and the last ends in 2. The buffer's
// 33rd byte holds the terminator.
std::string GuidText(int i)
{
    char text[33];
    std::snprintf(text, sizeof text, "%08x5a5a4b4b%016x", i * 2654435761u, i + 1);
    return text;
}

std::vector<IndexEntry> MakeEntries()
{
    std::vector<IndexEntry> entries;
    entries.reserve(EntryCount);
    for (int i = 0; i < EntryCount; ++i)
        entries.push_back(
            {"Assets/Resources/Story/Chapter" + std::to_string(i / 100) + "/Asset" + std::to_string(i) + ".asset",
             GuidText(i), i % 13});
    return entries;
}

const Index& BuiltIndex()
{
    // Built on the first call, before the caller's timed loop, then shared by all the lookups. It
    // is never deleted, so no teardown runs at exit.
    static Index* index = []
    {
        auto* built = new Index();
        built->SetEntries(MakeEntries());
        return built;
    }();
    return *index;
}

// Cycles through a spread of entries so that the lookups do not all hit one cached bucket.
void LookupByText(benchmark::State& state, bool hyphenated, bool hit)
{
    const Index& index = BuiltIndex();
    std::vector<std::string> queries;
    for (int i = 0; i < 256; ++i)
    {
        // Hits take every 37th entry, from 0 to 255 * 37 = 9435, so the 256 queries are distinct.
        std::string text = hit ? GuidText(i * 37 % EntryCount) : GuidText(EntryCount + i);
        if (hyphenated)
            text = Engine::Guid::Parse(text)->ToString('D');
        queries.push_back(text);
    }
    std::size_t next = 0;
    for (auto _ : state)
    {
        const IndexEntry* entry = nullptr;
        // The mask wraps 255 back to 0. It works only while the number of queries is a power of
        // two and the mask is one less.
        benchmark::DoNotOptimize(index.TryGuidToIndexEntry(queries[next++ & 255], entry));
        benchmark::DoNotOptimize(entry);
    }
}

void LookupByValue(benchmark::State& state)
{
    const Index& index = BuiltIndex();
    std::vector<Engine::Guid> queries;
    // Parsed ahead of the loop, so that the timing leaves out the reading of text that
    // LookupByText includes.
    for (int i = 0; i < 256; ++i)
        queries.push_back(*Engine::Guid::Parse(GuidText(i * 37 % EntryCount)));
    std::size_t next = 0;
    for (auto _ : state)
    {
        const IndexEntry* entry = nullptr;
        benchmark::DoNotOptimize(index.TryGuidToIndexEntry(queries[next++ & 255], entry));
        benchmark::DoNotOptimize(entry);
    }
}

void BuildTables(benchmark::State& state)
{
    const std::vector<IndexEntry> entries = MakeEntries();
    Index index;
    for (auto _ : state)
    {
        state.PauseTiming();
        // SetEntries is given the vector to consume, so each iteration needs a fresh copy, made
        // while the clock is stopped.
        std::vector<IndexEntry> copy = entries;
        state.ResumeTiming();
        index.SetEntries(std::move(copy));
        benchmark::DoNotOptimize(index.GuidToEntry().Size());
    }
}

BENCHMARK_CAPTURE(LookupByText, Digits, false, true);
BENCHMARK_CAPTURE(LookupByText, Hyphenated, true, true);
BENCHMARK_CAPTURE(LookupByText, Miss, false, false);
BENCHMARK(LookupByValue);
BENCHMARK(BuildTables)->Unit(benchmark::kMillisecond);

} // namespace
