// The carrier chord as `zindle-host carrier` makes it, a block at a time, beside the whole-buffer
// sum it replaced (each partial added into a buffer of doubles as long as the chord), in turns
// within one benchmark so that both see the same machine. Each iteration makes the whole chord
// once each way. "ns_per_frame" is the streaming chord's process CPU time per frame,
// "whole_ns_per_frame" the whole-buffer sum's, "ratio" the first over the second (below 1:
// faster than the design it replaced); "MB" and "whole_MB" are how far each raised the
// process's peak resident memory, measured once after the turns (none under AddressSanitizer).

#include "tools/zindle-host/CarrierGenerator.h"
#include "tools/zindle-host/tests/WholeBufferChord.h"

#include "testing/PeakMemory.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <vector>

namespace {

using namespace zindlehost;

// Streams the chord through one block, as the command does before it writes each.
void streamChord(double rate, double seconds)
{
    CarrierChord chord(rate, seconds);
    chord.findLevel();
    std::vector<float> block(8192);
    float* const channels[] = {block.data()};
    while (chord.read(channels, block.size()) > 0)
        benchmark::DoNotOptimize(block.data());
}

void wholeChord(double rate, double seconds)
{
    const AudioData chord = test::wholeBufferChord(rate, seconds);
    benchmark::DoNotOptimize(chord.channels.front().data());
}

template <typename Body>
double cpuSeconds(const Body& body)
{
    const std::clock_t start = std::clock();
    body();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

void carrierChord(benchmark::State& state)
{
    const auto rate = static_cast<double>(state.range(0));
    const double seconds = static_cast<double>(state.range(1)) / 1000.0;
    double streaming = 0.0, whole = 0.0;
    for (auto _ : state) {
        const double turn = cpuSeconds([&] { streamChord(rate, seconds); });
        state.SetIterationTime(turn);
        streaming += turn;
        whole += cpuSeconds([&] { wholeChord(rate, seconds); });
    }
    const double frames = static_cast<double>(state.iterations()) * rate * seconds;
    state.counters["ns_per_frame"] = streaming * 1e9 / frames;
    state.counters["whole_ns_per_frame"] = whole * 1e9 / frames;
    state.counters["ratio"] = streaming / whole;
    const auto megabytes = [](const std::optional<long long>& bytes) { return bytes ? double(*bytes) / 1e6 : -1.0; };
    state.counters["MB"] = megabytes(testing_support::peakMemoryGrowth([&] { streamChord(rate, seconds); }));
    state.counters["whole_MB"] = megabytes(testing_support::peakMemoryGrowth([&] { wholeChord(rate, seconds); }));
}

// The example's 4 s at 44.1 kHz, and the largest rate the command takes; seconds in thousandths.
BENCHMARK(carrierChord)
    ->ArgNames({"rate", "ms"})
    ->Args({44100, 4000})
    ->Args({96000, 4000})
    ->Args({384000, 2000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
