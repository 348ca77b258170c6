// adc-code's throughput against the plainest loop that does the same job less carefully:
// each line read with strtold, divided in long double, printed with printf("%.15Lg").
// Both take the same lines from memory and write to the null device through stdio, so that
// only the work per line differs. Run with --benchmark_enable_random_interleaving=true and
// repetitions for a paired comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "cli/converter.h"
#include "cli/line_splitter.h"

namespace {

constexpr int kLines = 100000;

// Voltages as a logger writes them: 0 to 3.3 V with up to six decimals.
const std::string& voltages() {
    static const std::string text = [] {
        std::mt19937 random(42);
        std::uniform_int_distribution<int> microvolts(0, 3300000);
        std::string lines;
        for (int i = 0; i < kLines; ++i) {
            const int uv = microvolts(random);
            lines += std::to_string(uv / 1000000) + "." +
                     std::to_string(1000000 + uv % 1000000).substr(1) + "\n";
        }
        return lines;
    }();
    return text;
}

std::FILE* nullDevice() {
    static std::FILE* device = std::fopen("/dev/null", "w");
    return device;
}

void BM_AdcCode(benchmark::State& state) {
    adc::cli::Options options{.umax = "3.3", .bits = "12"};
    adc::cli::Converter converter(options, adc::cli::Language::English, nullDevice(), nullDevice());
    for (auto _ : state) {
        adc::cli::LineSplitter lines;
        const auto onLine = [&converter](std::string_view line, bool cut) {
            converter.convert(line, cut);
        };
        lines.feed(voltages(), onLine);
        lines.finish(onLine);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_AdcCode)->Unit(benchmark::kMillisecond);

void BM_BareStrtoldLoop(benchmark::State& state) {
    const long double step = 3.3L / 4096;
    std::FILE* out = nullDevice();
    for (auto _ : state) {
        const char* at = voltages().c_str();
        for (char* end; *at != '\0'; at = end + 1) {
            const long double u = std::strtold(at, &end);
            std::fprintf(out, "%.15Lg\n", u / step);
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BareStrtoldLoop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
