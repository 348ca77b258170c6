#include "network/conversions.h"

#include <gtest/gtest.h>

#include <ostream>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "network/extended_precision.h"
#include "network/floating_point_failure.h"

namespace adc {
namespace {

std::uint64_t bitsOf(double x) {
    return std::bit_cast<std::uint64_t>(x);
}

// --- text to integer --------------------------------------------------------------------

TEST(ParseInt, ReadsAnOptionalSignThenDigitsWrappingIn32Bits) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {" 5", 0},  // a blank is not skipped
        {"--5", 0},
        {"+-5", 0},
        {"12abc", 12},
        {"+12", 12},
        {"-12", -12},
        {"4294967297", 1},  // wraps silently
        {"2147483648", std::numeric_limits<std::int32_t>::min()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"007", 7},
        {"-", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseInt(c.text), c.expected) << "text: [" << c.text << "]";
    }
}

TEST(FormatInt, WritesPlainDecimal) {
    EXPECT_EQ(formatInt(0), "0");
    EXPECT_EQ(formatInt(-45), "-45");
    EXPECT_EQ(formatInt(2147483647), "2147483647");
    EXPECT_EQ(formatInt(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

// --- text to real -----------------------------------------------------------------------

struct RealCase {
    const char* text;
    double expected;
};

void PrintTo(const RealCase& c, std::ostream* os) {
    *os << "[" << c.text << "]";
}

class ParseRealTable : public ::testing::TestWithParam<RealCase> {};

TEST_P(ParseRealTable, GivesExactlyTheseBits) {
    EXPECT_EQ(bitsOf(parseReal(GetParam().text)), bitsOf(GetParam().expected))
        << "text: [" << GetParam().text << "] gave " << parseReal(GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParseRealTable,
    ::testing::Values(
        RealCase{"3.3", 3.3}, RealCase{"19.2", 19.2}, RealCase{"0.1", 0.1},  // nearest reals
        // 3 x (0.1 rounded to extended) lies halfway between two reals and goes to the even one
        RealCase{"0.3", 0.30000000000000004}, RealCase{"0.6", 0.6000000000000001},
        RealCase{"0.7", 0.7000000000000001}, RealCase{"1.65", 1.6500000000000001},
        RealCase{".5", 0.5}, RealCase{"-2.5", -2.5}, RealCase{"+5", 5.0},
        RealCase{"1.2.3", 1.2},  // second point ends the scan
        RealCase{"5-3", 53.0}, RealCase{" 12 ", 12.0}, RealCase{"12abc3", 123.0},
        RealCase{"3.3V", 3.3}, RealCase{"0x10", 10.0}, RealCase{"1e-7", 1e-7},
        RealCase{"1E3", 1000.0}, RealCase{"1e+5", 100000.0}, RealCase{"1.5e2", 150.0},
        RealCase{"2.5e-3", 0.0025}, RealCase{"1e5x", 100000.0},  // the exponent ends at the x
        RealCase{"2e", 2.0}, RealCase{"1ex5", 1.0},              // no exponent digits: 10^0
        RealCase{"e5", 0.0}, RealCase{"", 0.0}, RealCase{"1e-400", 0.0},  // underflow is silent
        RealCase{"4.9406564584124654e-324", 4.9406564584124654e-324},     // smallest denormal
        RealCase{"1.7976931348623157e308", 1.7976931348623157e308},       // largest real
        RealCase{"3.3000000000000003", 3.3000000000000003}));

// The comma is the decimal separator of the Russian window, so it reads exactly as a point.
INSTANTIATE_TEST_SUITE_P(DecimalComma, ParseRealTable,
                         ::testing::Values(RealCase{"1,5", 1.5}, RealCase{"3,3", 3.3},
                                           RealCase{",5", 0.5}, RealCase{"1,2.3", 1.2},
                                           RealCase{"1.2,3", 1.2}, RealCase{"1,2,3", 1.2},
                                           RealCase{"-0,3", -0.30000000000000004},
                                           RealCase{"2,5e2", 250.0}));

TEST(ParseReal, MinusAloneIsNegativeZero) {
    const double x = parseReal("-");
    EXPECT_EQ(x, 0.0);
    EXPECT_TRUE(std::signbit(x));
    EXPECT_EQ(formatReal(x), "0");
}

TEST(ParseReal, OverflowIsAFailureNotAnInfinity) {
    const char* overflowing[] = {
        "1e400",
        "-1e400",
        "1.8e308",
        "0e4933",   // 10^4933 overflows the extended format before r is looked at
        "0e-4933",  // ... whatever the sign
        "1e-2147483648",
        "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000"};
    for (const char* text : overflowing) {
        try {
            (void)parseReal(text);
            ADD_FAILURE() << "no failure for [" << text << "]";
        } catch (const FloatingPointFailure& failure) {
            EXPECT_EQ(failure.kind(), FloatingPointFailure::Overflow) << text;
        }
    }
    EXPECT_EQ(parseReal("0e4932"), 0.0);  // the largest power of ten the format holds
    EXPECT_EQ(parseReal("1e-4932"), 0.0);
}

TEST(ParseReal, TakesLongTextsInOnePass) {
    std::string text = "1.";
    text.append(1 << 20, '3');
    EXPECT_EQ(formatReal(parseReal(text)), "1.33333333333333");
}

// --- real to text -----------------------------------------------------------------------

struct TextCase {
    double value;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.expected;
}

class FormatRealTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(FormatRealTable, WritesExactlyThisText) {
    EXPECT_EQ(formatReal(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatRealTable,
    ::testing::Values(TextCase{512, "512"}, TextCase{65536, "65536"}, TextCase{19.2, "19.2"},
                      TextCase{310.3030303030303, "310.30303030303"},
                      TextCase{0.0048828125, "0.0048828125"}, TextCase{0.0000001, "0.0000001"},
                      TextCase{0.000015, "0.000015"}, TextCase{1e20, "100000000000000000000"},
                      TextCase{-2.5, "-2.5"}, TextCase{1.0 / 3, "0.333333333333333"},
                      TextCase{2.0 / 3, "0.666666666666667"}, TextCase{0.30000000000000004, "0.3"},
                      TextCase{512.0000000000001, "512"},
                      TextCase{999999999999999.9, "1000000000000000"},
                      TextCase{1e15, "1000000000000000"},
                      TextCase{123456789012345678.0, "123456789012346000"}, TextCase{0.0, "0"},
                      TextCase{-0.0, "0"}, TextCase{77.57575757575758, "77.5757575757576"},
                      TextCase{256.00000000000006, "256"}, TextCase{-51.2, "-51.2"},
                      TextCase{5e12, "5000000000000"}, TextCase{1e13, "10000000000000"}));

TEST(FormatReal, WritesExtremeMagnitudesInFull) {
    const std::string largest = formatReal(DBL_MAX);
    EXPECT_EQ(largest.size(), 309u);
    EXPECT_EQ(largest.substr(0, 15), "179769313486232");
    EXPECT_EQ(largest.find_first_not_of('0', 15), std::string::npos);

    // 4.9406564584124654e-324 with all its leading zeros
    EXPECT_EQ(formatReal(std::numeric_limits<double>::denorm_min()),
              "0." + std::string(323, '0') + "494065645841247");
    EXPECT_EQ(formatReal(-DBL_MAX), "-" + largest);
}

TEST(FormatReal, RefusesInfinityAndNaNInsteadOfLooping) {
    for (double x :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW((void)formatReal(x), FloatingPointFailure);
    }
}

// --- the floating-point mode the process inherited does not matter ------------------------

TEST(ExtendedPrecision, SameBitsFromAHostileX87Mode) {
    const unsigned short original = x87ControlWord();
    // 24-bit significand, round toward +infinity, overflow, zero-divide and invalid unmasked
    // (0x40 is a reserved bit that always reads as set).
    const unsigned short hostile = 0x0800 | 0x0040 | 0x0032;
    setX87ControlWord(hostile);
    const double point3 = parseReal("0.3");
    const std::string third = formatReal(1.0 / 3);
    const double quotient = parseReal("1e-7");
    bool overflowRaised = false;
    try {
        (void)parseReal("1e400");  // must become our failure, not a trap
    } catch (const FloatingPointFailure&) {
        overflowRaised = true;
    }
    const unsigned short after = x87ControlWord();
    setX87ControlWord(original);

    EXPECT_EQ(bitsOf(point3), bitsOf(0.30000000000000004));
    EXPECT_EQ(third, "0.333333333333333");
    EXPECT_EQ(bitsOf(quotient), bitsOf(1e-7));
    EXPECT_TRUE(overflowRaised);
    EXPECT_EQ(after, hostile) << "the caller's mode must come back unchanged";
}

TEST(ExtendedPrecision, KeepsTheCallersPendingFlagsAndAddsNone) {
    constexpr unsigned short kInexact = 0x20;
    setX87ControlWord(0x037F);  // clears the flags
    (void)parseReal("0.3");     // inexact inside, but none of it may leak out
    EXPECT_EQ(x87StatusWord() & 0x3F, 0);

    volatile long double third = 1.0L;
    third = third / 3.0L;  // the caller's own inexact result
    ASSERT_NE(x87StatusWord() & kInexact, 0);
    (void)formatReal(1e300);
    EXPECT_NE(x87StatusWord() & kInexact, 0);
    setX87ControlWord(0x037F);
}

// --- conversions between kinds ------------------------------------------------------------

TData real(double x) {
    TData v;
    makeReal(v, x);
    return v;
}

TData text(const char* s) {
    TData v;
    makeText(v, s);
    return v;
}

TData integer(std::int32_t n) {
    TData v;
    makeInt(v, n);
    return v;
}

TEST(AsInt, RoundsRealsToNearestEvenAndKeepsTheLow32Bits) {
    const std::pair<double, std::int32_t> cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-0.5, 0},
        {0.49999999999999994, 0},
        {2.5000000000000004, 3},
        {3e9, -1294967296},
        {-0x1p63, 0},
        {0x1p62, 0},
    };
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(asInt(real(x)), expected) << x;
    }
    EXPECT_EQ(asInt(text("12abc")), 12);
    EXPECT_EQ(asInt(integer(-7)), -7);
    EXPECT_EQ(asInt(TData{}), 0);
}

TEST(AsInt, RealOutsideInt64IsInvalid) {
    for (double x : {0x1p63, -0x1p63 - 2048.0, 1e300}) {
        try {
            (void)asInt(real(x));
            ADD_FAILURE() << x;
        } catch (const FloatingPointFailure& failure) {
            EXPECT_EQ(failure.kind(), FloatingPointFailure::InvalidOperation);
        }
    }
}

TEST(AsRealAndAsText, FollowTheKind) {
    EXPECT_EQ(asReal(integer(-45)), -45.0);
    EXPECT_EQ(asReal(text("1,5")), 1.5);
    EXPECT_EQ(asReal(real(19.2)), 19.2);
    EXPECT_EQ(asText(integer(-45)), "-45");
    EXPECT_EQ(asText(real(19.2)), "19.2");
    EXPECT_EQ(asText(text("abc")), "abc");

    TData nothing;
    nothing.kind = KindNothing;
    TData followUp = integer(5);
    followUp.kind |= FollowUpFlag;  // a code with the flag reads as null
    for (const TData& v : {TData{}, nothing, followUp}) {
        EXPECT_EQ(asReal(v), 0.0);
        EXPECT_EQ(asInt(v), 0);
        EXPECT_EQ(asText(v), "");
    }
}

TEST(MakeReal, KeepsInfinityAndNaNOutOfEveryValue) {
    TData v;
    EXPECT_THROW(makeReal(v, std::numeric_limits<double>::infinity()), FloatingPointFailure);
    EXPECT_THROW(makeReal(v, std::numeric_limits<double>::quiet_NaN()), FloatingPointFailure);
    EXPECT_EQ(v.kind, KindNull);
}

}  // namespace
}  // namespace adc
