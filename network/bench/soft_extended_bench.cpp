/*
 * Times three arithmetic operations in software and on the x87 unit over the same operands, so
 * that the paired figures compare directly. The first benchmark to run builds both operand sets
 * and the later ones share them. Each benchmark passes its operator as a lambda to one of two
 * runners, which picks a set by the benchmark's argument and applies the operator pair by pair.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "network/soft_extended.h"
#include "network/tests/x87_bits.h"
#include "network/x87_mode.h"

// adc::Extended's add, multiply and divide against the x87 unit's, on the same operands: 1024
// pairs of normal numbers around one (argument 0), or of subnormal numbers, where the x87 unit
// takes its slow path (argument 1).

namespace {

struct Operands {
    std::vector<adc::Extended> a, b;
    std::vector<long double> x87a, x87b;
};

using adc::testing::toLongDouble;

const Operands& operands(bool subnormal) {
    // Built once, on the first call, which the runners make before their timed loop, so generation
    // stays out of the measurement. The fixed seed repeats the same operands in every run.
    static const std::array<Operands, 2> sets = [] {
        Operands made[2];
        std::mt19937_64 rng(42);
        for (int set = 0; set < 2; ++set) {
            for (int i = 0; i < 1024; ++i) {
                for (auto* side : {&made[set].a, &made[set].b}) {
                    const std::uint64_t significand = rng() | std::uint64_t{1} << 63;
                    // Biased exponents run from 16351 to 16414, so magnitudes go from 2^-32 to
                    // just under 2^32 and no sum, product or quotient leaves the normal range.
                    const auto exponent =
                        static_cast<std::uint16_t>(16383 - 32 + static_cast<int>(rng() % 64));
                    // The shift clears bit 63 and leaves bit 62 set, so a subnormal operand is
                    // never zero and no division is by zero.
                    side->push_back(set == 0 ? adc::Extended::fromBits(exponent, significand)
                                             : adc::Extended::fromBits(0, significand >> 1));
                }
            }
            for (std::size_t i = 0; i < made[set].a.size(); ++i) {
                made[set].x87a.push_back(toLongDouble(made[set].a[i]));
                made[set].x87b.push_back(toLongDouble(made[set].b[i]));
            }
        }
        return std::to_array(made);
    }();
    return sets[subnormal ? 1 : 0];
}

template <class Op>
void runExtended(benchmark::State& state, Op op) {
    const Operands& set = operands(state.range(0) != 0);
    for (auto _ : state) {
        for (std::size_t i = 0; i < set.a.size(); ++i) {
            adc::Extended result = op(set.a[i], set.b[i]);
            benchmark::DoNotOptimize(result);
        }
    }
    // One iteration covers the whole set, so the count is multiplied by its size to give a rate
    // per operation.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set.a.size()));
}

template <class Op>
void runX87(benchmark::State& state, Op op) {
    const Operands& set = operands(state.range(0) != 0);
    // Declared ahead of the loop so that it stays alive until the last timed operation.
    adc::X87ModeScope scope;
    for (auto _ : state) {
        for (std::size_t i = 0; i < set.x87a.size(); ++i) {
            long double result = op(set.x87a[i], set.x87b[i]);
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(set.x87a.size()));
}

void BM_ExtendedAdd(benchmark::State& state) {
    runExtended(state, [](adc::Extended a, adc::Extended b) { return a + b; });
}
void BM_LongDoubleAdd(benchmark::State& state) {
    runX87(state, [](long double a, long double b) { return a + b; });
}
void BM_ExtendedMultiply(benchmark::State& state) {
    runExtended(state, [](adc::Extended a, adc::Extended b) { return a * b; });
}
void BM_LongDoubleMultiply(benchmark::State& state) {
    runX87(state, [](long double a, long double b) { return a * b; });
}
void BM_ExtendedDivide(benchmark::State& state) {
    runExtended(state, [](adc::Extended a, adc::Extended b) { return a / b; });
}
void BM_LongDoubleDivide(benchmark::State& state) {
    runX87(state, [](long double a, long double b) { return a / b; });
}

BENCHMARK(BM_ExtendedAdd)->Arg(0)->Arg(1);
BENCHMARK(BM_LongDoubleAdd)->Arg(0)->Arg(1);
BENCHMARK(BM_ExtendedMultiply)->Arg(0)->Arg(1);
BENCHMARK(BM_LongDoubleMultiply)->Arg(0)->Arg(1);
BENCHMARK(BM_ExtendedDivide)->Arg(0)->Arg(1);
BENCHMARK(BM_LongDoubleDivide)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
