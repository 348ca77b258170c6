// adc::Extended against the x87 unit itself, bit for bit: the same operands go through
// long double inside an X87ModeScope (64-bit significand, round to nearest, every
// exception masked) and through Extended, and every result must match in sign, exponent and
// significand, NaNs included.
//
// Operands are drawn to reach what rounding gets wrong: subnormals, exact ties, carries into the
// next binade, the overflow edge, the smallest and largest exponents, zeros of both signs,
// infinities and NaNs. How many of each operation run is set by the environment:
//   ADC_EXTENDED_OPS=10000000 soft_extended_test    # default 100000
//   ADC_EXTENDED_SEED=7 soft_extended_test          # another sequence of operands

#include "network/soft_extended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "network/bit_cast.h"
#include "network/decimal_steps.h"
#include "network/integer_power.h"
#include "network/tests/x87_bits.h"
#include "network/x87_mode.h"

static_assert(
    std::numeric_limits<long double>::digits == 64,
    "the reference is the x87 format; CMake builds this test only where long double is it");

namespace adc {
namespace {

using Rng = std::mt19937_64;
using testing::fromLongDouble;
using testing::toLongDouble;

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr int kBias = 16383;

// --- settings --------------------------------------------------------------------------------

std::uint64_t environmentNumber(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return *end == '\0' ? value : fallback;
}

std::uint64_t operationCount() {
    return environmentNumber("ADC_EXTENDED_OPS", 100'000);
}

std::uint64_t baseSeed() {
    return environmentNumber("ADC_EXTENDED_SEED", 20240611);
}

// --- the two sides' bits ---------------------------------------------------------------------

std::uint64_t bitsOf(double x) {
    return adc::bitCast<std::uint64_t>(x);
}

bool sameBits(Extended a, Extended b) {
    return a.signAndExponent() == b.signAndExponent() && a.significand() == b.significand();
}
bool sameBits(double a, double b) {
    return bitsOf(a) == bitsOf(b);
}
template <class T>
bool sameBits(const T& a, const T& b) {
    return a == b;
}

std::string show(Extended x) {
    char text[48];
    std::snprintf(text, sizeof text, "%04X:%016" PRIX64, x.signAndExponent(), x.significand());
    return text;
}
std::string show(double x) {
    char text[48];
    std::snprintf(text, sizeof text, "%016" PRIX64 " (%.17g)", bitsOf(x), x);
    return text;
}
std::string show(std::int64_t n) {
    return std::to_string(n);
}
std::string show(std::uint64_t n) {
    return std::to_string(n);
}
std::string show(std::int32_t n) {
    return std::to_string(n);
}
std::string show(std::uint8_t bits) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", bits);
    return text;
}

// --- what the results were -------------------------------------------------------------------

enum Class { Zero, Subnormal, Normal, Infinite, NaN, kClassCount };
constexpr std::array<const char*, kClassCount> kClassNames = {"zero", "subnormal", "normal",
                                                              "infinite", "NaN"};

int classOf(Extended x) {
    const int exponent = x.signAndExponent() & 0x7FFF;
    if (x.isNaN()) {
        return NaN;
    }
    if (x.isInf()) {
        return Infinite;
    }
    if (x.isZero()) {
        return Zero;
    }
    return exponent == 0 ? Subnormal : Normal;
}
int classOf(double x) {
    switch (std::fpclassify(x)) {
        case FP_ZERO:
            return Zero;
        case FP_SUBNORMAL:
            return Subnormal;
        case FP_INFINITE:
            return Infinite;
        case FP_NAN:
            return NaN;
        default:
            return Normal;
    }
}
template <class T>
int classOf(const T&) {
    return -1;
}

struct Tally {
    std::uint64_t cases = 0;
    std::uint64_t mismatches = 0;
    std::array<std::uint64_t, kClassCount> classes{};
};

// Results of every class listed must have come up: the operands reached them.
void expectClasses(const Tally& tally, std::initializer_list<Class> wanted) {
    for (const Class c : wanted) {
        EXPECT_GT(tally.classes[c], 0u) << "no " << kClassNames[c] << " result was drawn";
    }
}

// --- drawing operands ------------------------------------------------------------------------

// One of 0 .. n-1.
unsigned pick(Rng& rng, unsigned n) {
    return static_cast<unsigned>(rng() % n);
}

bool chance(Rng& rng, unsigned percent) {
    return pick(rng, 100) < percent;
}

int uniform(Rng& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// n random bits, 0 <= n <= 64.
std::uint64_t randomBits(Rng& rng, int n) {
    return n == 0 ? 0 : rng() >> (64 - n);
}

// A significand with the integer bit set, in the shapes that stress rounding.
std::uint64_t randomSignificand(Rng& rng) {
    switch (rng() % 8) {
        case 0:
            return kTop;  // a power of two
        case 1:
            return ~std::uint64_t{0};  // all ones: rounding up carries out
        case 2:
            return ~std::uint64_t{0} << uniform(rng, 0, 63);  // ones, then zeros
        case 3:
            return kTop | randomBits(rng, uniform(rng, 0, 63));  // zeros, then random
        case 4:
            return kTop | (rng() << uniform(rng, 0, 63) >> 1);  // random, then zeros
        case 5:
            return ~randomBits(rng, uniform(rng, 0, 63));  // ones, then random
        default:
            return kTop | rng();
    }
}

// value = significand * 2^(exponent - 63), significand's top bit set; below the normal range it
// becomes subnormal (bits falling off the bottom are dropped, and the smallest subnormal stands
// for anything smaller), above it the largest exponent stands in.
Extended finite(bool negative, int exponent, std::uint64_t significand) {
    const std::uint16_t sign = negative ? 0x8000 : 0;
    int biased = exponent + kBias;
    if (biased > 0x7FFE) {
        biased = 0x7FFE;
    }
    if (biased < 1) {
        const int shift = 1 - biased;
        significand = shift >= 64 ? 0 : significand >> shift;
        if (significand == 0) {
            significand = 1;
        }
        biased = 0;
    }
    return Extended::fromBits(static_cast<std::uint16_t>(sign | biased), significand);
}

// n * 2^power, exactly: the caller keeps it in range.
Extended scaled(bool negative, std::uint64_t n, int power) {
    const int leadingZeros = std::countl_zero(n);
    return finite(negative, power + 63 - leadingZeros, n << leadingZeros);
}

// The exponent (of the leading bit) of a finite non-zero value.
int exponentOf(Extended x) {
    const int biased = x.signAndExponent() & 0x7FFF;
    return biased == 0 ? 1 - kBias - std::countl_zero(x.significand()) : biased - kBias;
}

Extended special(Rng& rng) {
    const bool negative = (rng() & 1) != 0;
    const std::uint16_t top = negative ? 0xFFFF : 0x7FFF;
    switch (rng() % 4) {
        case 0:
            return Extended::fromBits(negative ? 0x8000 : 0, 0);
        case 1:
            return Extended::fromBits(top, kTop);
        case 2:  // quiet NaN, sometimes without payload
            return Extended::fromBits(top, kTop | (kTop >> 1) | (chance(rng, 50) ? 0 : rng() >> 2));
        default: {  // signalling NaN: some payload below the quiet bit
            const std::uint64_t payload = rng() >> 2;
            return Extended::fromBits(top, kTop | (payload == 0 ? 1 : payload));
        }
    }
}

// An operand from anywhere in the format, weighted to its edges.
Extended randomOperand(Rng& rng) {
    const bool negative = (rng() & 1) != 0;
    const unsigned which = pick(rng, 100);
    if (which < 5) {
        return special(rng);
    }
    if (which < 20) {  // subnormal
        const std::uint64_t significand = randomBits(rng, uniform(rng, 1, 63));
        return Extended::fromBits(negative ? 0x8000 : 0, significand == 0 ? 1 : significand);
    }
    int exponent = 0;
    if (which < 32) {
        exponent = uniform(rng, 1 - kBias, 1 - kBias + 70);  // just above the subnormals
    } else if (which < 44) {
        exponent = uniform(rng, kBias - 70, kBias);  // up to the largest finite numbers
    } else if (which < 64) {
        exponent = uniform(rng, -70, 70);
    } else {
        exponent = uniform(rng, 1 - kBias, kBias);
    }
    return finite(negative, exponent, randomSignificand(rng));
}

// A finite non-zero operand, for the constructions that scale one operand against the other.
Extended randomFinite(Rng& rng) {
    for (;;) {
        const Extended x = randomOperand(rng);
        if (x.isFinite() && !x.isZero()) {
            return x;
        }
    }
}

// An exponent for a result, weighted to where rounding changes character: subnormal results,
// the overflow edge, or anywhere.
int targetExponent(Rng& rng) {
    switch (rng() % 4) {
        case 0:
            return uniform(rng, 1 - kBias - 66, 1 - kBias + 2);
        case 1:
            return uniform(rng, kBias - 2, kBias + 1);
        case 2:
            return uniform(rng, -70, 70);
        default:
            return uniform(rng, -kBias - 70, kBias + 2);
    }
}

struct Pair {
    Extended a;
    Extended b;
};

// Two NaNs, or a NaN and anything: which NaN comes out is decided by their kinds (quiet or
// signalling), their significands and, when those are equal, their signs.
Pair drawNaNs(Rng& rng) {
    Extended a = special(rng);
    while (!a.isNaN()) {
        a = special(rng);
    }
    switch (pick(rng, 4)) {
        case 0:  // the same significand, either sign
            return {a, Extended::fromBits(a.signAndExponent() ^ ((rng() & 1) != 0 ? 0x8000 : 0),
                                          a.significand())};
        case 1:  // the same payload, the other kind
            return {a, Extended::fromBits(a.signAndExponent(), a.significand() ^ (kTop >> 1))};
        case 2:
            return {randomOperand(rng), a};
        default:
            return {a, randomOperand(rng)};
    }
}

// The operands that decide by themselves: NaNs, and zeros and infinities (0 * inf, inf - inf,
// 0 / 0, x / 0 and the signs of zero results).
Pair drawSpecials(Rng& rng) {
    if (chance(rng, 50)) {
        return drawNaNs(rng);
    }
    Extended a = special(rng);
    Extended b = special(rng);
    return {chance(rng, 20) ? randomOperand(rng) : a, chance(rng, 20) ? randomOperand(rng) : b};
}

// For a + b and a - b alike: b's sign is random, so each construction adds and cancels.
Pair drawSum(Rng& rng) {
    if (chance(rng, 4)) {
        return drawSpecials(rng);
    }
    const unsigned which = pick(rng, 10);
    if (which < 3) {
        return {randomOperand(rng), randomOperand(rng)};
    }
    const Extended a = randomFinite(rng);
    const bool negative = (rng() & 1) != 0;
    const int exponent = exponentOf(a);
    if (which < 5) {  // every alignment distance, and past the point where b only sets a sticky bit
        return {a, finite(negative, exponent - uniform(rng, 0, 130), randomSignificand(rng))};
    }
    if (which < 6) {
        // At the top of the range, leading bits all ones: rounding up carries and overflows.
        const Extended top = finite(a.signBit(), kBias, ~randomBits(rng, uniform(rng, 0, 12)));
        return {top, finite(negative, kBias - uniform(rng, 0, 66), randomSignificand(rng))};
    }
    if (which < 8) {
        // An exact tie: b's bits below a's last bit are 1000...0, so a + b or a - b lies
        // half-way between two neighbours of a.
        const int distance = uniform(rng, 1, 64);
        const std::uint64_t half = std::uint64_t{1} << (distance - 1);
        const std::uint64_t above = distance == 64 ? 0 : rng() & ~(2 * half - 1);
        return {a, finite(negative, exponent - distance, kTop | above | half)};
    }
    // Near cancellation: b is a with its low bits changed, at the same or the next exponent.
    const std::uint64_t significand = a.significand() ^ randomBits(rng, uniform(rng, 0, 64));
    return {a, finite(negative, exponent - uniform(rng, 0, 1), significand | kTop)};
}

Pair drawProduct(Rng& rng) {
    if (chance(rng, 4)) {
        return drawSpecials(rng);
    }
    const unsigned which = pick(rng, 10);
    if (which < 3) {
        return {randomOperand(rng), randomOperand(rng)};
    }
    const int target = targetExponent(rng);
    if (which < 5) {
        const Extended a = randomFinite(rng);
        return {a, finite((rng() & 1) != 0, target - exponentOf(a), randomSignificand(rng))};
    }
    const int aExponent =
        uniform(rng, std::max(-kBias, target - kBias), std::min(kBias, target + kBias));
    if (which < 7) {
        // Just below a power of two: (2^63 + k)(2^64 - 2k) = 2^127 - 2k^2, whose leading 64 bits
        // are all ones and round up into the next binade, into the smallest normal number from
        // below, or into infinity at the top.
        const std::uint64_t k = randomBits(rng, uniform(rng, 1, 30)) | 1;
        const std::uint64_t below =
            (std::uint64_t{0} - 2 * k) + static_cast<std::uint64_t>(uniform(rng, -2, 2));
        const bool swap = chance(rng, 50);
        const Extended x = finite((rng() & 1) != 0, aExponent, kTop + k);
        const Extended y = finite((rng() & 1) != 0, target - aExponent, below | kTop);
        return swap ? Pair{y, x} : Pair{x, y};
    }
    // An exact tie: odd p and q whose product is exactly one bit longer than the result keeps,
    // where the result keeps 64 bits less `shift` for a subnormal one.
    const int shift = target < 1 - kBias ? std::min(1 - kBias - target, 63) : 0;
    const int lengths = 65 - shift + uniform(rng, 0, 1);
    const int pLength = uniform(rng, std::max(1, lengths - 64), std::min(64, lengths - 1));
    const int qLength = lengths - pLength;
    const std::uint64_t p = (std::uint64_t{1} << (pLength - 1)) | randomBits(rng, pLength - 1) | 1;
    const std::uint64_t q = (std::uint64_t{1} << (qLength - 1)) | randomBits(rng, qLength - 1) | 1;
    return {finite((rng() & 1) != 0, aExponent, p << (64 - pLength)),
            finite((rng() & 1) != 0, target - aExponent, q << (64 - qLength))};
}

Pair drawQuotient(Rng& rng) {
    if (chance(rng, 4)) {
        return drawSpecials(rng);
    }
    const unsigned which = pick(rng, 10);
    if (which < 4) {
        return {randomOperand(rng), randomOperand(rng)};
    }
    if (which < 6) {
        const Extended a = randomFinite(rng);
        return {a, finite((rng() & 1) != 0, exponentOf(a) - targetExponent(rng),
                          randomSignificand(rng))};
    }
    if (which < 7) {
        // Quotients whose leading bits are all ones, just below a subnormal power of two, so
        // that rounding carries: x / y just below one, or ones over a power of two, which alone
        // reaches the smallest normal number (no quotient of 64-bit significands rounds up to a
        // power of two unless it is exact).
        const bool overPowerOfTwo = chance(rng, 50);
        const std::uint64_t y = overPowerOfTwo ? kTop : randomSignificand(rng);
        const std::uint64_t d = static_cast<std::uint64_t>(uniform(rng, 1, 4));
        const std::uint64_t x =
            overPowerOfTwo ? ~randomBits(rng, uniform(rng, 0, 3)) : (y - d >= kTop ? y - d : y);
        const int target = uniform(rng, 1 - kBias - 4, 1 - kBias);  // x / y's exponent
        const int shift = x >= y ? 0 : 1;
        const int bExponent = uniform(rng, std::max(1 - kBias, 1 - kBias - target - shift),
                                      std::min(kBias, kBias - target - shift));
        return {finite((rng() & 1) != 0, target + bExponent + shift, x),
                finite((rng() & 1) != 0, bExponent, y)};
    }
    // A quotient is half-way between neighbours only when it is subnormal: a / b =
    // m * 2^-16446 with m odd, from b = q * 2^j and a = q * m * 2^(j - 16446).
    const int qLength = uniform(rng, 1, 63);
    const int mLength = uniform(rng, 1, 64 - qLength);
    const std::uint64_t q = (std::uint64_t{1} << (qLength - 1)) | randomBits(rng, qLength - 1) | 1;
    const std::uint64_t m = (std::uint64_t{1} << (mLength - 1)) | randomBits(rng, mLength - 1) | 1;
    const int j = uniform(rng, 1, kBias - qLength);
    return {scaled((rng() & 1) != 0, q * m, j - 16446), scaled((rng() & 1) != 0, q, j)};
}

Pair drawComparison(Rng& rng) {
    const Extended a = randomOperand(rng);
    switch (rng() % 8) {
        case 0:
        case 1:
            return {a, randomOperand(rng)};
        case 2:
            return {a, a};
        case 3:  // the same magnitude with the other sign: ±0, ±inf, ±x
            return {a, Extended::fromBits(a.signAndExponent() ^ 0x8000, a.significand())};
        case 4:
            return {Extended::fromBits((rng() & 1) != 0 ? 0x8000 : 0, 0),
                    Extended::fromBits((rng() & 1) != 0 ? 0x8000 : 0, 0)};
        default:
            if (a.isFinite() && !a.isZero()) {
                // A neighbour in the same binade (or the same value when none is there).
                const std::uint64_t next =
                    (rng() & 1) != 0 ? a.significand() + 1 : a.significand() - 1;
                const bool sameClass = (a.signAndExponent() & 0x7FFF) == 0
                                           ? next != 0 && (next & kTop) == 0
                                           : (next & kTop) != 0;
                return {a, sameClass ? Extended::fromBits(a.signAndExponent(), next) : a};
            }
            return {a, randomOperand(rng)};
    }
}

// Around the integers: the exponents where floor and the halves matter, exact halves included.
Extended drawNearInteger(Rng& rng) {
    if (chance(rng, 10)) {
        return randomOperand(rng);
    }
    const bool negative = (rng() & 1) != 0;
    const int exponent = uniform(rng, -3, 66);
    std::uint64_t significand = randomSignificand(rng);
    if (exponent >= 0 && exponent < 63 && chance(rng, 40)) {
        // k + 1/2 exactly: the bit below the units set, the ones below it clear.
        const int unit = 63 - exponent;
        significand = (significand >> unit << unit) | (std::uint64_t{1} << (unit - 1));
    }
    return finite(negative, exponent, significand);
}

// Values around the double range: its subnormals, its overflow edge, and ties of its rounding.
Extended drawForDouble(Rng& rng) {
    const bool negative = (rng() & 1) != 0;
    const unsigned which = pick(rng, 10);
    if (which < 1) {
        return randomOperand(rng);
    }
    int exponent = 0;
    if (which < 4) {
        exponent = uniform(rng, -1022 - 55, -1022);  // subnormal doubles and below
    } else if (which < 6) {
        exponent = uniform(rng, 1022, 1024);  // the overflow edge
    } else {
        exponent = uniform(rng, -1100, 1100);
    }
    std::uint64_t significand = randomSignificand(rng);
    if (chance(rng, 40)) {
        // A tie: the bits rounded away are 1000...0 (11 of them, more for subnormal doubles).
        const int dropped = std::min(63, exponent >= -1022 ? 11 : 11 + (-1022 - exponent));
        significand = (significand >> dropped << dropped) | (std::uint64_t{1} << (dropped - 1));
        significand |= kTop;
    }
    return finite(negative, exponent, significand);
}

double drawDouble(Rng& rng) {
    switch (rng() % 6) {
        case 0: {  // subnormal
            const std::uint64_t fraction = randomBits(rng, uniform(rng, 1, 52));
            return adc::bitCast<double>(((rng() & 1) << 63) | (fraction == 0 ? 1 : fraction));
        }
        case 1: {  // zero, infinity or NaN of either sign
            const std::uint64_t sign = (rng() & 1) << 63;
            const std::uint64_t fraction = rng() % 3 == 0 ? 0 : randomBits(rng, 52);
            return adc::bitCast<double>(sign | (rng() % 2 == 0 ? 0 : std::uint64_t{0x7FF} << 52) |
                                        fraction);
        }
        default:
            return adc::bitCast<double>(rng());
    }
}

// An integer of a random length, so that every normalisation shift comes up.
std::uint64_t drawMagnitude(Rng& rng) {
    switch (rng() % 8) {
        case 0:
            return 0;
        case 1:
            return kTop;
        case 2:
            return ~std::uint64_t{0};
        default:
            return randomBits(rng, uniform(rng, 1, 64));
    }
}

// --- the harness -----------------------------------------------------------------------------

// One kind of operation: its operands, the x87 side (an out-of-line ADC_OPAQUE batch run
// inside an X87ModeScope) and Extended's side.
template <class In, class Out>
struct Operation {
    const char* name;
    In (*draw)(Rng&);
    void (*x87)(const In*, Out*, std::size_t);
    Out (*extended)(const In&);
    std::string (*describe)(const In&);
};

template <class In, class Out>
Tally compare(const Operation<In, Out>& operation, std::uint64_t count, unsigned stream) {
    constexpr std::size_t kBatch = 1 << 14;
    constexpr std::uint64_t kReported = 10;
    Rng rng(baseSeed() * 0x9E3779B97F4A7C15u + stream);
    std::vector<In> operands(kBatch);
    std::vector<Out> expected(kBatch);
    Tally tally;
    while (tally.cases < count) {
        const auto n =
            static_cast<std::size_t>(std::min<std::uint64_t>(kBatch, count - tally.cases));
        for (std::size_t i = 0; i < n; ++i) {
            operands[i] = operation.draw(rng);
        }
        inExtendedPrecision(operation.x87, operands.data(), expected.data(), n);
        for (std::size_t i = 0; i < n; ++i) {
            const Out ours = operation.extended(operands[i]);
            const int c = classOf(expected[i]);
            if (c >= 0) {
                ++tally.classes[static_cast<std::size_t>(c)];
            }
            if (!sameBits(ours, expected[i]) && ++tally.mismatches <= kReported) {
                ADD_FAILURE() << operation.name << " " << operation.describe(operands[i])
                              << ": x87 " << show(expected[i]) << ", Extended " << show(ours);
            }
        }
        tally.cases += n;
    }
    std::string classes;
    for (std::size_t c = 0; c < kClassCount; ++c) {
        if (tally.classes[c] != 0) {
            classes.append(" ").append(kClassNames[c]).append(" ");
            classes.append(std::to_string(tally.classes[c]));
        }
    }
    std::printf("%-18s %" PRIu64 " cases, %" PRIu64 " mismatches;%s\n", operation.name, tally.cases,
                tally.mismatches, classes.c_str());
    EXPECT_EQ(tally.mismatches, 0u) << operation.name;
    return tally;
}

template <class In, class Out>
Tally compare(const Operation<In, Out>& operation, unsigned stream) {
    return compare(operation, operationCount(), stream);
}

std::string describePair(const Pair& p) {
    return show(p.a) + ", " + show(p.b);
}
std::string describeOne(const Extended& x) {
    return show(x);
}

// --- the x87 side ----------------------------------------------------------------------------

ADC_OPAQUE void x87Add(const Pair* in, Extended* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = fromLongDouble(toLongDouble(in[i].a) + toLongDouble(in[i].b));
    }
}
ADC_OPAQUE void x87Subtract(const Pair* in, Extended* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = fromLongDouble(toLongDouble(in[i].a) - toLongDouble(in[i].b));
    }
}
ADC_OPAQUE void x87Multiply(const Pair* in, Extended* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = fromLongDouble(toLongDouble(in[i].a) * toLongDouble(in[i].b));
    }
}
ADC_OPAQUE void x87Divide(const Pair* in, Extended* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = fromLongDouble(toLongDouble(in[i].a) / toLongDouble(in[i].b));
    }
}

// The six relations as bits: == != < <= > >=.
template <class T>
std::uint8_t relations(const T& a, const T& b) {
    return static_cast<std::uint8_t>((a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 |
                                     (a > b) << 4 | (a >= b) << 5);
}
ADC_OPAQUE void x87Compare(const Pair* in, std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = relations(toLongDouble(in[i].a), toLongDouble(in[i].b));
    }
}

ADC_OPAQUE void x87FromDouble(const double* in, Extended* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = fromLongDouble(static_cast<long double>(in[i]));
    }
}
ADC_OPAQUE void x87ToDouble(const Extended* in, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<double>(toLongDouble(in[i]));
    }
}
template <class Integer>
ADC_OPAQUE void x87FromInteger(const Integer* in, Extended* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = fromLongDouble(static_cast<long double>(in[i]));
    }
}
ADC_OPAQUE void x87Floor(const Extended* in, Extended* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = fromLongDouble(std::floor(toLongDouble(in[i])));
    }
}
ADC_OPAQUE void x87RoundHalfEven(const Extended* in, Extended* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = fromLongDouble(roundHalfEven(toLongDouble(in[i])));
    }
}
// The parity test roundHalfEven makes of its floor.
ADC_OPAQUE void x87FloorIsOdd(const Extended* in, std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = std::fmod(std::floor(toLongDouble(in[i])), 2.0L) != 0.0L;
    }
}
ADC_OPAQUE void x87ToInt64(const Extended* in, std::int64_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<std::int64_t>(toLongDouble(in[i]));
    }
}
ADC_OPAQUE void x87ToUint64(const Extended* in, std::uint64_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = static_cast<std::uint64_t>(toLongDouble(in[i]));
    }
}

// --- the basic operations --------------------------------------------------------------------

TEST(ExtendedMatchesX87, Addition) {
    const Tally tally = compare<Pair, Extended>(
        {"add", drawSum, x87Add, [](const Pair& p) { return p.a + p.b; }, describePair}, 1);
    expectClasses(tally, {Zero, Subnormal, Normal, Infinite, NaN});
}

TEST(ExtendedMatchesX87, Subtraction) {
    const Tally tally = compare<Pair, Extended>(
        {"subtract", drawSum, x87Subtract, [](const Pair& p) { return p.a - p.b; }, describePair},
        2);
    expectClasses(tally, {Zero, Subnormal, Normal, Infinite, NaN});
}

TEST(ExtendedMatchesX87, Multiplication) {
    const Tally tally =
        compare<Pair, Extended>({"multiply", drawProduct, x87Multiply,
                                 [](const Pair& p) { return p.a * p.b; }, describePair},
                                3);
    expectClasses(tally, {Zero, Subnormal, Normal, Infinite, NaN});
}

TEST(ExtendedMatchesX87, Division) {
    const Tally tally = compare<Pair, Extended>(
        {"divide", drawQuotient, x87Divide, [](const Pair& p) { return p.a / p.b; }, describePair},
        4);
    expectClasses(tally, {Zero, Subnormal, Normal, Infinite, NaN});
}

TEST(ExtendedMatchesX87, Comparisons) {
    compare<Pair, std::uint8_t>({"compare", drawComparison, x87Compare,
                                 [](const Pair& p) { return relations(p.a, p.b); }, describePair},
                                5);
}

TEST(ExtendedMatchesX87, FromDouble) {
    const Tally tally = compare<double, Extended>(
        {"from double", drawDouble, x87FromDouble, [](const double& x) { return Extended(x); },
         [](const double& x) { return show(x); }},
        6);
    expectClasses(tally, {Zero, Normal, Infinite, NaN});
}

TEST(ExtendedMatchesX87, ToDouble) {
    const Tally tally =
        compare<Extended, double>({"to double", drawForDouble, x87ToDouble,
                                   [](const Extended& x) { return x.toDouble(); }, describeOne},
                                  7);
    expectClasses(tally, {Zero, Subnormal, Normal, Infinite, NaN});
}

TEST(ExtendedMatchesX87, FromIntegers) {
    compare<std::int64_t, Extended>(
        {"from int64",
         [](Rng& rng) {
             const std::uint64_t magnitude = drawMagnitude(rng);
             return static_cast<std::int64_t>((rng() & 1) != 0 ? 0 - magnitude : magnitude);
         },
         x87FromInteger<std::int64_t>, [](const std::int64_t& n) { return Extended(n); },
         [](const std::int64_t& n) { return show(n); }},
        8);
    compare<std::uint64_t, Extended>({"from uint64", drawMagnitude, x87FromInteger<std::uint64_t>,
                                      [](const std::uint64_t& n) { return Extended(n); },
                                      [](const std::uint64_t& n) { return show(n); }},
                                     9);
    compare<std::int32_t, Extended>(
        {"from int32",
         [](Rng& rng) {
             return static_cast<std::int32_t>(static_cast<std::uint32_t>(drawMagnitude(rng)));
         },
         x87FromInteger<std::int32_t>, [](const std::int32_t& n) { return Extended(n); },
         [](const std::int32_t& n) { return show(n); }},
        10);
}

// floor, its parity and roundHalfEven, which is made of them, and the truncations its results
// go through.
TEST(ExtendedMatchesX87, IntegerParts) {
    compare<Extended, Extended>({"floor", drawNearInteger, x87Floor,
                                 [](const Extended& x) { return floor(x); }, describeOne},
                                11);
    compare<Extended, std::uint8_t>(
        {"floor is odd",
         [](Rng& rng) {
             for (;;) {
                 const Extended x = drawNearInteger(rng);
                 if (x.isFinite()) {
                     return x;
                 }
             }
         },
         x87FloorIsOdd,
         [](const Extended& x) { return static_cast<std::uint8_t>(isOddInteger(floor(x))); },
         describeOne},
        12);
    compare<Extended, Extended>({"round half even", drawNearInteger, x87RoundHalfEven,
                                 [](const Extended& x) { return roundHalfEven(x); }, describeOne},
                                13);
    // The truncations only where the integer part fits, as the network uses them.
    compare<Extended, std::int64_t>(
        {"to int64",
         [](Rng& rng) {
             if (chance(rng, 1)) {
                 return Extended::fromBits(0xC03E, kTop);  // -2^63
             }
             return finite((rng() & 1) != 0, uniform(rng, -3, 62), randomSignificand(rng));
         },
         x87ToInt64, [](const Extended& x) { return x.toInt64(); }, describeOne},
        14);
    compare<Extended, std::uint64_t>(
        {"to uint64",
         [](Rng& rng) { return finite(false, uniform(rng, -3, 63), randomSignificand(rng)); },
         x87ToUint64, [](const Extended& x) { return x.toUint64(); }, describeOne},
        15);
}

// --- the network's sequences of operations ---------------------------------------------------
// Written once for both types, as the network writes them.

double narrowed(long double x) {
    return static_cast<double>(x);
}
double narrowed(Extended x) {
    return x.toDouble();
}
std::uint64_t truncated(long double x) {
    return static_cast<std::uint64_t>(x);
}
std::uint64_t truncated(Extended x) {
    return x.toUint64();
}

// 0.1 rounded to the extended format.
template <class T>
T tenth() {
    if constexpr (std::is_same_v<T, long double>) {
        return 0.1L;
    } else {
        return Extended::fromBits(0x3FFB, 0xCCCC'CCCC'CCCC'CCCD);
    }
}

// The digits of text being read: integer digits, fraction digits and an exponent.
struct Decimal {
    std::array<std::uint8_t, 24> integerDigits;
    std::array<std::uint8_t, 24> fractionDigits;
    std::uint8_t integerCount;
    std::uint8_t fractionCount;
    std::int32_t exponent;
};

template <class T>
T powerOfTen(std::int32_t e) {
    return decimal::powerOfTen<T>(e, decimal::unchecked<T>);
}

// The reading of a decimal text with the network's own steps.
template <class T>
double readDecimal(const Decimal& d) {
    const auto narrow = [](T x) { return narrowed(x); };
    double r = 0.0;
    double weight = 1.0;
    for (std::size_t i = 0; i < d.integerCount; ++i) {
        r = decimal::appendIntegerDigit<T>(r, static_cast<unsigned char>(d.integerDigits[i] + '0'),
                                           narrow);
    }
    for (std::size_t i = 0; i < d.fractionCount; ++i) {
        r = decimal::appendFractionDigit<T>(r, weight, d.fractionDigits[i], tenth<T>(), narrow);
    }
    return d.exponent == 0
               ? r
               : decimal::scaleByPowerOfTen<T>(r, d.exponent, narrow, decimal::unchecked<T>);
}

// The scaling of a real to 15 significant digits with the network's own steps.
struct Digits {
    std::uint64_t digits;
    int pointPosition;
    bool operator==(const Digits&) const = default;
};
std::string show(const Digits& d) {
    return std::to_string(d.digits) + " e" + std::to_string(d.pointPosition);
}

template <class T>
Digits scaleToFifteenDigits(T x) {
    const decimal::ScaledDigits scaled =
        decimal::scaleToFifteenDigits(x, [](T y) { return truncated(y); });
    return {scaled.digits, scaled.pointPosition};
}

struct PowerCase {
    Extended base;
    std::uint32_t exponent;
};

ADC_OPAQUE void x87IntegerPower(const PowerCase* in, Extended* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = fromLongDouble(integerPower(toLongDouble(in[i].base), in[i].exponent));
    }
}
ADC_OPAQUE void x87PowerOfTen(const std::int32_t* in, Extended* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = fromLongDouble(powerOfTen<long double>(in[i]));
    }
}
ADC_OPAQUE void x87ReadDecimal(const Decimal* in, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = readDecimal<long double>(in[i]);
    }
}
ADC_OPAQUE void x87ScaleToFifteenDigits(const double* in, Digits* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = scaleToFifteenDigits(std::fabs(static_cast<long double>(in[i])));
    }
}

TEST(ExtendedMatchesX87, TenthIsTheExtendedRounding) {
    EXPECT_TRUE(sameBits(tenth<Extended>(), fromLongDouble(0.1L)));
}

TEST(ExtendedMatchesX87, PowerRule) {
    const Tally tally = compare<PowerCase, Extended>(
        {"integer power",
         [](Rng& rng) {
             Extended base;
             switch (rng() % 4) {
                 case 0:  // near one, for long runs of squaring
                     base = finite((rng() & 1) != 0, uniform(rng, -1, 0),
                                   kTop | randomBits(rng, uniform(rng, 0, 20)));
                     break;
                 case 1:  // the reciprocal of a real, as for a negative exponent
                     base = Extended(1) / Extended(drawDouble(rng));
                     break;
                 case 2:
                     base = Extended(drawDouble(rng));
                     break;
                 default:
                     base = randomOperand(rng);
             }
             const auto exponent = static_cast<std::uint32_t>(
                 chance(rng, 70) ? rng() % 65 : randomBits(rng, uniform(rng, 7, 31)));
             return PowerCase{base, exponent};
         },
         x87IntegerPower, [](const PowerCase& c) { return integerPower(c.base, c.exponent); },
         [](const PowerCase& c) { return show(c.base) + " ^ " + std::to_string(c.exponent); }},
        16);
    expectClasses(tally, {Zero, Subnormal, Normal, Infinite});
}

// Every exponent a text can give a finite power of ten, and the first few beyond, both ways.
TEST(ExtendedMatchesX87, PowersOfTen) {
    std::vector<std::int32_t> exponents;
    for (std::int32_t e = -5000; e <= 5000; ++e) {
        exponents.push_back(e);
    }
    std::vector<Extended> expected(exponents.size());
    inExtendedPrecision(x87PowerOfTen, exponents.data(), expected.data(), exponents.size());
    std::uint64_t mismatches = 0;
    std::array<std::uint64_t, kClassCount> classes{};
    for (std::size_t i = 0; i < exponents.size(); ++i) {
        const Extended ours = powerOfTen<Extended>(exponents[i]);
        ++classes[static_cast<std::size_t>(classOf(expected[i]))];
        if (!sameBits(ours, expected[i]) && ++mismatches <= 10) {
            ADD_FAILURE() << "10^" << exponents[i] << ": x87 " << show(expected[i]) << ", Extended "
                          << show(ours);
        }
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_GT(classes[Infinite], 0u);  // 10^4933 and beyond
    EXPECT_GT(classes[Zero], 0u);      // 1/10^4933 and beyond
}

TEST(ExtendedMatchesX87, ReadingDecimals) {
    compare<Decimal, double>(
        {"read decimal",
         [](Rng& rng) {
             Decimal d{};
             d.integerCount = static_cast<std::uint8_t>(rng() % 25);
             d.fractionCount = static_cast<std::uint8_t>(rng() % 25);
             for (auto& digit : d.integerDigits) {
                 digit = static_cast<std::uint8_t>(rng() % 10);
             }
             for (auto& digit : d.fractionDigits) {
                 digit = static_cast<std::uint8_t>(rng() % 10);
             }
             d.exponent = chance(rng, 30) ? 0 : uniform(rng, -400, 400);
             return d;
         },
         x87ReadDecimal, [](const Decimal& d) { return readDecimal<Extended>(d); },
         [](const Decimal& d) {
             std::string text;
             for (std::size_t i = 0; i < d.integerCount; ++i) {
                 text += static_cast<char>('0' + d.integerDigits[i]);
             }
             text += '.';
             for (std::size_t i = 0; i < d.fractionCount; ++i) {
                 text += static_cast<char>('0' + d.fractionDigits[i]);
             }
             return text + "e" + std::to_string(d.exponent);
         }},
        18);
}

TEST(ExtendedMatchesX87, ScalingToFifteenDigits) {
    compare<double, Digits>({"scale to 15 digits",
                             [](Rng& rng) {
                                 for (;;) {
                                     const double x = drawDouble(rng);
                                     if (std::isfinite(x) && x != 0.0) {
                                         return x;
                                     }
                                 }
                             },
                             x87ScaleToFifteenDigits,
                             [](const double& x) { return scaleToFifteenDigits(abs(Extended(x))); },
                             [](const double& x) { return show(x); }},
                            19);
}

// Worked by hand, on both types: the digits and the point's place of values that take few
// steps of ten, so that the exact decimal is the answer. Just below a power of ten the value
// keeps its fifteenth digit; only 10^15 - 1/2 and above carries into a sixteenth.
TEST(ExtendedMatchesX87, ScalingToFifteenDigitsByHand) {
    const struct {
        double x;
        Digits expected;
    } cases[] = {
        {1.0, {100'000'000'000'000, 1}},
        {0.5, {500'000'000'000'000, 0}},
        {51.2, {512'000'000'000'000, 2}},  // 51.2000000000000028...
        {999.999999999996, {999'999'999'999'996, 3}},
        {0.0999999999999999, {999'999'999'999'999, -1}},
        {999'999'999'999'999.9, {100'000'000'000'000, 16}},
        {123'456'789'012'345'678.0, {123'456'789'012'346, 18}},  // ...345680 as a real
    };
    for (const auto& c : cases) {
        Digits x87{};
        inExtendedPrecision(x87ScaleToFifteenDigits, &c.x, &x87, std::size_t{1});
        EXPECT_EQ(show(x87), show(c.expected)) << show(c.x);
        EXPECT_EQ(show(scaleToFifteenDigits(abs(Extended(c.x)))), show(c.expected)) << show(c.x);
    }
}

// --- ties, by hand -----------------------------------------------------------------------------

// Exact half-way cases whose outcome is worked out here, not only taken from the x87.
TEST(ExtendedTies, GoToTheEvenNeighbour) {
    const Extended one = Extended(1);
    const Extended halfUlpOfOne = Extended::fromBits(kBias - 64, kTop);  // 2^-64
    const Extended oneAndUlp = Extended::fromBits(kBias, kTop | 1);      // 1 + 2^-63
    const Extended largest = Extended::fromBits(0x7FFE, ~std::uint64_t{0});
    const Extended halfUlpOfLargest = Extended::fromBits(0x7FFE - 64, kTop);
    const Extended smallestNormal = Extended::fromBits(1, kTop);
    const Extended smallestSubnormal = Extended::fromBits(0, 1);
    const Extended twoTo64 = Extended::fromBits(kBias + 64, kTop);
    struct Case {
        const char* what;
        Extended result;
        std::uint16_t signAndExponent;
        std::uint64_t significand;
    };
    const Case cases[] = {
        {"1 + 2^-64 stays 1 (even)", one + halfUlpOfOne, kBias, kTop},
        {"(1 + 2^-63) + 2^-64 goes up to 1 + 2^-62", oneAndUlp + halfUlpOfOne, kBias, kTop | 2},
        {"(1 + 2^-63) - 2^-64 goes down to 1", oneAndUlp - halfUlpOfOne, kBias, kTop},
        {"(2 - 2^-63) + 2^-64 carries to 2",
         Extended::fromBits(kBias, ~std::uint64_t{0}) + halfUlpOfOne, kBias + 1, kTop},
        {"largest + half its last bit overflows", largest + halfUlpOfLargest, 0x7FFF, kTop},
        {"(1 + 2^-63) * 1.5 goes up", oneAndUlp * Extended(1.5), kBias, 3 * (kTop >> 1) + 2},
        {"smallest normal / 2^64 is half the smallest subnormal: 0", smallestNormal / twoTo64, 0,
         0},
        {"3 * smallest subnormal / 2 goes up to 2", Extended(3) * smallestSubnormal / Extended(2),
         0, 2},
        {"-(5 * smallest subnormal) / 2 goes down to -2",
         Extended(-5) * smallestSubnormal / Extended(2), 0x8000, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(show(c.result), show(Extended::fromBits(c.signAndExponent, c.significand)))
            << c.what;
    }
    struct DoubleCase {
        const char* what;
        Extended value;
        double expected;
    };
    const DoubleCase doubles[] = {
        {"1 + 2^-53 to 1", Extended::fromBits(kBias, kTop | 1u << 10), 1.0},
        {"1 + 3 * 2^-53 to 1 + 2^-51", Extended::fromBits(kBias, kTop | 3u << 10), 1.0 + 0x1p-51},
        {"largest double + half its last bit to infinity",
         Extended::fromBits(kBias + 1023, ~std::uint64_t{0} << 10),
         std::numeric_limits<double>::infinity()},
        {"2^-1075 to 0", Extended::fromBits(kBias - 1075, kTop), 0.0},
        {"3 * 2^-1075 to 2^-1073", Extended::fromBits(kBias - 1074, 3 * (kTop >> 1)), 0x1p-1073},
        {"-(2^-1022 - 2^-1075) to -2^-1022",
         Extended::fromBits(0x8000 | (kBias - 1023), ~std::uint64_t{0} << 11), -0x1p-1022},
    };
    for (const DoubleCase& c : doubles) {
        EXPECT_EQ(show(c.value.toDouble()), show(c.expected)) << c.what;
    }
}

// isOddInteger says "an odd integer", which the parity of a floor (all roundHalfEven asks of it)
// does not pin down on its own.
TEST(ExtendedIntegers, OddMeansAnOddInteger) {
    const struct {
        double x;
        bool odd;
    } cases[] = {{1.0, true},
                 {-3.0, true},
                 {2.0, false},
                 {0.0, false},
                 {2.5, false},
                 {3.5, false},
                 {0.5, false},
                 {-1.5, false},
                 {0x1p63, false},
                 {0x1p63 + 0x1p11, false},
                 {9007199254740991.0, true},
                 {std::numeric_limits<double>::infinity(), false},
                 {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const auto& c : cases) {
        EXPECT_EQ(isOddInteger(Extended(c.x)), c.odd) << c.x;
    }
    // Above 2^53 through the integer constructor: 2^63 + 1 is odd, 2^64 - 2 even.
    EXPECT_TRUE(isOddInteger(Extended(std::uint64_t{0x8000'0000'0000'0001})));
    EXPECT_FALSE(isOddInteger(Extended(~std::uint64_t{1})));
}

// --- the wide helpers ------------------------------------------------------------------------

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 Native;

// The portable 64x64 and 128/64 steps against the compiler's 128-bit integers.
TEST(ExtendedWideHelpers, PortableMatchesNative) {
    Rng rng(baseSeed() + 99);
    const std::uint64_t edges[] = {
        0,        1,    2,        3,         0xFFFF'FFFF, 1ull << 32, (1ull << 32) + 1,
        kTop - 1, kTop, kTop + 1, ~0ull - 1, ~0ull};
    auto wideValue = [](Rng& r, const std::uint64_t* edge, std::size_t edgeCount) {
        return r() % 4 == 0 ? edge[r() % edgeCount] : randomBits(r, uniform(r, 1, 64));
    };
    std::uint64_t mismatches = 0;
    const std::uint64_t count = operationCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t a = wideValue(rng, edges, std::size(edges));
        const std::uint64_t b = wideValue(rng, edges, std::size(edges));
        const Native product = static_cast<Native>(a) * b;
        const auto wide = extended_detail::multiplyWidePortable(a, b);
        if (wide.high != static_cast<std::uint64_t>(product >> 64) ||
            wide.low != static_cast<std::uint64_t>(product)) {
            if (++mismatches <= 10) {
                ADD_FAILURE() << "multiply " << a << " * " << b;
            }
        }
        std::uint64_t divisor = wideValue(rng, edges, std::size(edges));
        if (divisor == 0) {
            divisor = 1;
        }
        // Any high below the divisor; the largest often, where the digit estimates run high.
        const std::uint64_t high =
            chance(rng, 25) ? divisor - 1 : wideValue(rng, edges, std::size(edges)) % divisor;
        const std::uint64_t low = wideValue(rng, edges, std::size(edges));
        const Native dividend = static_cast<Native>(high) << 64 | low;
        const auto division = extended_detail::divideWidePortable(high, low, divisor);
        if (division.quotient != static_cast<std::uint64_t>(dividend / divisor) ||
            division.remainder != static_cast<std::uint64_t>(dividend % divisor)) {
            if (++mismatches <= 10) {
                ADD_FAILURE() << "divide " << high << ":" << low << " / " << divisor;
            }
        }
    }
    std::printf("wide helpers       %" PRIu64 " cases, %" PRIu64 " mismatches\n", count,
                mismatches);
    EXPECT_EQ(mismatches, 0u);
}
#endif

}  // namespace
}  // namespace adc
