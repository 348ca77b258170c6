#include <benchmark/benchmark.h>

#include <string>

#include "network/conversions.h"

namespace {

void BM_ParseRealTypedVoltage(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(adc::parseReal("3.3000000000000003"));
    }
}
BENCHMARK(BM_ParseRealTypedVoltage);

void BM_FormatRealCode(benchmark::State& state) {
    double code = 77.57575757575758;
    for (auto _ : state) {
        benchmark::DoNotOptimize(adc::formatReal(code));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FormatRealCode);

// The worst case: the smallest denormal is scaled up one step at a time.
void BM_FormatRealSmallestDenormal(benchmark::State& state) {
    double tiny = 4.9406564584124654e-324;
    for (auto _ : state) {
        benchmark::DoNotOptimize(adc::formatReal(tiny));
    }
}
BENCHMARK(BM_FormatRealSmallestDenormal);

// A text of many fraction digits, to show the scan stays linear in the text's length.
void BM_ParseRealLongText(benchmark::State& state) {
    std::string text = "1.";
    text.append(static_cast<std::size_t>(state.range(0)) - text.size(), '7');
    for (auto _ : state) {
        benchmark::DoNotOptimize(adc::parseReal(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseRealLongText)
    ->RangeMultiplier(8)
    ->Range(1 << 10, 1 << 20)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
