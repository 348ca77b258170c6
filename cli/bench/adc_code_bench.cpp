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

void convertVoltages(benchmark::State& state, const adc::cli::Options& options) {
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

// The window's code and lamp only.
void BM_AdcCode(benchmark::State& state) {
    convertVoltages(state, {.umax = "3.3", .bits = "12"});
}
BENCHMARK(BM_AdcCode)->Unit(benchmark::kMillisecond);

// Beside them, every exact extra.
void BM_AdcCodeDetails(benchmark::State& state) {
    convertVoltages(state, {.umax = "3.3", .bits = "12", .details = true});
}
BENCHMARK(BM_AdcCodeDetails)->Unit(benchmark::kMillisecond);

// A converter of its own: every column exact, the window's chain not run.
void BM_AdcCodeBipolarDetails(benchmark::State& state) {
    convertVoltages(
        state,
        {.umax = "3.3", .bits = "12", .umin = "-3.3", .converterGiven = true, .details = true});
}
BENCHMARK(BM_AdcCodeBipolarDetails)->Unit(benchmark::kMillisecond);

// A capture's words to voltages, exactly.
void BM_AdcCodeCaptureS16(benchmark::State& state) {
    const adc::cli::Options options{.umax = "2.048",
                                    .bits = "16",
                                    .umin = "-2.048",
                                    .converterGiven = true,
                                    .fromCode = true,
                                    .inputFormat = adc::cli::WordFormat{}};
    adc::cli::Converter converter(options, adc::cli::Language::English, nullDevice(), nullDevice());
    std::mt19937 random(42);
    std::string words(2 * kLines, '\0');
    for (char& byte : words) {
        byte = static_cast<char>(random());
    }
    for (auto _ : state) {
        for (std::size_t at = 0; at < words.size(); at += 2) {
            converter.convertWord(reinterpret_cast<const unsigned char*>(words.data() + at));
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_AdcCodeCaptureS16)->Unit(benchmark::kMillisecond);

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
