#include "network/conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "network/bit_cast.h"
#include "network/floating_point_failure.h"
#include "network/tests/values.h"
#include "network/x87_mode.h"

namespace adc {
namespace {

using testing::intValue;
using testing::nothingValue;
using testing::realValue;
using testing::textValue;

std::uint64_t bitsOf(double x) {
    return adc::bitCast<std::uint64_t>(x);
}

// --- golden cases ---------------------------------------------------------------------------
// The cases with one input and one outcome live in golden_conversions.txt, which the exact
// reference conversion_reference.py reads too. See the file's head for how a line is written.

#ifndef ADC_GOLDEN_CONVERSIONS
#error "ADC_GOLDEN_CONVERSIONS must name golden_conversions.txt (see CMakeLists.txt)"
#endif

constexpr const char* kGoldenFile = ADC_GOLDEN_CONVERSIONS;

using FailureKind = FloatingPointFailure::Kind;

// One line of the file: its input, and either the value it must give or the failure it must
// raise.
template <class In, class Out>
struct Golden {
    int line = 0;
    std::string written;  // the input as the file writes it
    In input{};
    Out expected{};
    std::optional<FailureKind> failure;
};

template <class In, class Out>
void PrintTo(const Golden<In, Out>& c, std::ostream* os) {
    *os << "line " << c.line << ": " << c.written;
}

struct GoldenFile {
    std::vector<Golden<std::string, std::int32_t>> parseInt;
    std::vector<Golden<std::int32_t, std::string>> formatInt;
    std::vector<Golden<std::string, double>> parseReal;
    std::vector<Golden<double, std::string>> formatReal;
    std::vector<Golden<double, std::int32_t>> asInt;  // of a real
    std::vector<std::string> problems;                // the file, or lines, that did not read
};

struct Field {
    std::string text;
    bool quoted = false;
};

// Splits a line at blanks; a quoted field runs to the next quote, and a '#' that starts a field
// starts the remark. False for a quote left open.
bool splitFields(const std::string& line, std::vector<Field>& fields) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                return false;
            }
            fields.push_back({line.substr(i + 1, close - i - 1), true});
            i = close + 1;
        } else {
            const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
            fields.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }
    return true;
}

bool readField(const Field& field, std::string& out) {
    out = field.text;
    return field.quoted;
}

bool readField(const Field& field, std::int32_t& out) {
    const char* end = field.text.data() + field.text.size();
    const auto [stop, error] = std::from_chars(field.text.data(), end, out);
    return !field.quoted && error == std::errc{} && stop == end;
}

// A decimal that reads back as exactly one real, inf, -inf, nan, or bits:<16 hex digits>.
// Read by the library, independently of the parseReal under test.
bool readField(const Field& field, double& out) {
    if (field.quoted) {
        return false;
    }
    constexpr std::string_view kBits = "bits:";
    std::string_view text = field.text;
    std::uint64_t bits = 0;
    if (text.starts_with(kBits)) {
        text.remove_prefix(kBits.size());
        const auto [stop, error] =
            std::from_chars(text.data(), text.data() + text.size(), bits, 16);
        out = adc::bitCast<double>(bits);
        return text.size() == 16 && error == std::errc{} && stop == text.data() + text.size();
    }
#if defined(__cpp_lib_to_chars)
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc{} && stop == text.data() + text.size();
#else
    // The web build's libc++ 13 reads no floating point with from_chars; the C library does.
    const std::string whole(text);
    char* stop = nullptr;
    out = std::strtod(whole.c_str(), &stop);
    return !whole.empty() && stop == whole.c_str() + whole.size();
#endif
}

std::optional<FailureKind> failureNamed(const Field& field) {
    if (!field.quoted && field.text == "overflow") {
        return FloatingPointFailure::Overflow;
    }
    if (!field.quoted && field.text == "invalid") {
        return FloatingPointFailure::InvalidOperation;
    }
    return std::nullopt;
}

template <class In, class Out>
bool addCase(std::vector<Golden<In, Out>>& cases, const std::vector<Field>& fields, int line) {
    if (fields.size() != 3) {
        return false;
    }
    Golden<In, Out> c;
    c.line = line;
    c.written = fields[1].quoted ? '"' + fields[1].text + '"' : fields[1].text;
    c.failure = failureNamed(fields[2]);
    if (!readField(fields[1], c.input) || (!c.failure && !readField(fields[2], c.expected))) {
        return false;
    }
    cases.push_back(std::move(c));
    return true;
}

bool addCase(GoldenFile& file, const std::vector<Field>& fields, int line) {
    if (fields[0].quoted) {
        return false;
    }
    const std::string& conversion = fields[0].text;
    if (conversion == "parseInt") {
        return addCase(file.parseInt, fields, line);
    }
    if (conversion == "formatInt") {
        return addCase(file.formatInt, fields, line);
    }
    if (conversion == "parseReal") {
        return addCase(file.parseReal, fields, line);
    }
    if (conversion == "formatReal") {
        return addCase(file.formatReal, fields, line);
    }
    if (conversion == "asInt") {
        return addCase(file.asInt, fields, line);
    }
    return false;
}

GoldenFile loadGoldenFile(const char* path) {
    GoldenFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.problems.push_back(std::string("cannot open ") + path);
        return file;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!text.empty() && text.back() == '\r') {  // a checkout with Windows line ends
            text.pop_back();
        }
        std::vector<Field> fields;
        const bool split = splitFields(text, fields);
        if (split && fields.empty()) {
            continue;
        }
        if (!split || !addCase(file, fields, line)) {
            file.problems.push_back(std::string(path) + ":" + std::to_string(line) + ": " + text);
        }
    }
    return file;
}

// Read once, when the test cases are listed.
const GoldenFile& golden() {
    static const GoldenFile file = loadGoldenFile(kGoldenFile);
    return file;
}

// "line42_1e_7": the line keeps names unique, the input keeps them readable.
struct NameByLine {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        constexpr std::size_t kShownInput = 24;
        std::string name = "line" + std::to_string(info.param.line) + "_";
        for (const char c : info.param.written) {
            if (name.size() == kShownInput) {
                break;
            }
            const bool alphanumeric =
                (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (alphanumeric) {
                name += c;
            } else if (c != '"') {
                name += '_';
            }
        }
        return name;
    }
};

// The outcome of `convert` on the case's input: the very bits of a real, the exact integer or
// text, or the failure of the named kind.
template <class In, class Out, class Convert>
void expectGolden(const Golden<In, Out>& c, Convert convert) {
    const ::testing::ScopedTrace at(kGoldenFile, c.line, c.written);
    if (c.failure) {
        try {
            (void)convert(c.input);
            ADD_FAILURE() << "no failure";
        } catch (const FloatingPointFailure& failure) {
            EXPECT_EQ(failure.kind(), *c.failure) << failure.what();
        }
        return;
    }
    const Out got = convert(c.input);
    if constexpr (std::is_same_v<Out, double>) {
        EXPECT_EQ(bitsOf(got), bitsOf(c.expected)) << "gave " << ::testing::PrintToString(got);
    } else {
        EXPECT_EQ(got, c.expected);
    }
}

TEST(GoldenConversions, FileReadsWholly) {
    const GoldenFile& file = golden();
    for (const std::string& problem : file.problems) {
        ADD_FAILURE() << "unreadable golden case: " << problem;
    }
    // A wrong path or a renamed conversion would otherwise leave a table silently empty.
    EXPECT_FALSE(file.parseInt.empty() || file.formatInt.empty() || file.parseReal.empty() ||
                 file.formatReal.empty() || file.asInt.empty());
}

// --- text to integer --------------------------------------------------------------------

class ParseIntTable : public ::testing::TestWithParam<Golden<std::string, std::int32_t>> {};

TEST_P(ParseIntTable, ReadsAnOptionalSignThenDigitsWrappingIn32Bits) {
    expectGolden(GetParam(), [](const std::string& text) { return parseInt(text); });
}

INSTANTIATE_TEST_SUITE_P(Golden, ParseIntTable, ::testing::ValuesIn(golden().parseInt),
                         NameByLine{});

class FormatIntTable : public ::testing::TestWithParam<Golden<std::int32_t, std::string>> {};

TEST_P(FormatIntTable, WritesPlainDecimal) {
    expectGolden(GetParam(), [](std::int32_t n) { return formatInt(n); });
}

INSTANTIATE_TEST_SUITE_P(Golden, FormatIntTable, ::testing::ValuesIn(golden().formatInt),
                         NameByLine{});

// --- text to real -----------------------------------------------------------------------

class ParseRealTable : public ::testing::TestWithParam<Golden<std::string, double>> {};

TEST_P(ParseRealTable, GivesExactlyTheseBitsOrOverflows) {
    expectGolden(GetParam(), [](const std::string& text) { return parseReal(text); });
}

INSTANTIATE_TEST_SUITE_P(Golden, ParseRealTable, ::testing::ValuesIn(golden().parseReal),
                         NameByLine{});

TEST(ParseReal, MinusAloneIsNegativeZero) {
    const double x = parseReal("-");
    EXPECT_EQ(x, 0.0);
    EXPECT_TRUE(std::signbit(x));
    EXPECT_EQ(formatReal(x), "0");
}

TEST(ParseReal, TakesLongTextsInOnePass) {
    std::string text = "1.";
    text.append(1 << 20, '3');
    EXPECT_EQ(formatReal(parseReal(text)), "1.33333333333333");
}

// --- real to text -----------------------------------------------------------------------

class FormatRealTable : public ::testing::TestWithParam<Golden<double, std::string>> {};

TEST_P(FormatRealTable, WritesExactlyThisTextOrRefuses) {
    expectGolden(GetParam(), [](double x) { return formatReal(x); });
}

INSTANTIATE_TEST_SUITE_P(Golden, FormatRealTable, ::testing::ValuesIn(golden().formatReal),
                         NameByLine{});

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

// --- the floating-point mode the process inherited does not matter ------------------------
// Where there is an x87 unit: whether the arithmetic runs on it or in Extended, a hostile mode
// of the unit must change no bit, and the caller's mode must come back as it was.

#if ADC_HAS_X87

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

#endif

// --- conversions between kinds ------------------------------------------------------------

class AsIntTable : public ::testing::TestWithParam<Golden<double, std::int32_t>> {};

TEST_P(AsIntTable, RoundsRealsToNearestEvenAndKeepsTheLow32BitsOrIsInvalid) {
    expectGolden(GetParam(), [](double x) { return asInt(realValue(x)); });
}

INSTANTIATE_TEST_SUITE_P(Golden, AsIntTable, ::testing::ValuesIn(golden().asInt), NameByLine{});

TEST(AsRealAsIntAndAsText, FollowTheKind) {
    EXPECT_EQ(asReal(intValue(-45)), -45.0);
    EXPECT_EQ(asReal(textValue("1,5")), 1.5);
    EXPECT_EQ(asReal(realValue(19.2)), 19.2);
    EXPECT_EQ(asInt(textValue("12abc")), 12);
    EXPECT_EQ(asInt(intValue(-7)), -7);
    EXPECT_EQ(asText(intValue(-45)), "-45");
    EXPECT_EQ(asText(realValue(19.2)), "19.2");
    EXPECT_EQ(asText(textValue("abc")), "abc");

    TData followUp = intValue(5);
    followUp.kind |= FollowUpFlag;  // a code with the flag reads as null
    for (const TData& v : {TData{}, nothingValue(), followUp}) {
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
