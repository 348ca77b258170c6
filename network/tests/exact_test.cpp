/*
 * Checks converter arithmetic done in exact fractions, from decimal text to code and register and
 * back to voltage text. The first tests cover reading and writing decimals, on which the converter
 * results rest. The middle ones build an ExactConverter from texts and compare codes, registers,
 * errors and refusals with values worked out by hand. The last test reads a tab-separated table at
 * run time and compares each row's output columns as text, so formatting counts as much as value.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "network/exact_converter.h"
#include "network/exact_number.h"

#ifndef ADC_CONVERTER_CASES_FILE
#error \
    "ADC_CONVERTER_CASES_FILE must name converter_cases.tsv (set in network/tests/CMakeLists.txt)"
#endif

namespace adc {
namespace {

using exact::Rational;

// A comma or a point serves as the decimal mark, and a second mark ends the number: 1,2.3 reads as
// 1.2, which is 6/5. Text without digits reads as zero instead of failing. The exponent 4294967297
// is 2^32 + 1, which wraps to 1 in 32 bits and gives 10.
TEST(ExactNumber, ReadsTheDecimalAsTyped) {
    struct Case {
        const char* text;
        Rational value;
    };
    const Case cases[] = {
        {"1.2375", Rational(99, 80)},  // a code boundary binary floating point misses
        {"3,3", Rational(33, 10)},
        {"-0.5e-3", Rational(-1, 2000)},
        {"+2", Rational(2)},
        {".5", Rational(1, 2)},
        {"5.", Rational(5)},
        {"0e999999", Rational(0)},  // zero at any exponent costs nothing
        // the window's reading of other text
        {"3.3V", Rational(33, 10)},
        {"abc", Rational(0)},
        {"1,2.3", Rational(6, 5)},
        {"5-3", Rational(53)},
        {"1e4294967297", Rational(10)},  // the exponent wraps as the window's parseInt
        {"-", Rational(0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exact::readDecimal(c.text), c.value) << c.text;
    }
}

TEST(ExactNumber, ReadsEveryRealTheWindowHoldsAndNoMore) {
    // the largest real, in full: 309 digits
    const std::string largest = "17976931348623157" + std::string(292, '0');
    EXPECT_TRUE(exact::readDecimal(largest));
    EXPECT_TRUE(exact::readDecimal("4.9406564584124654e-324"));
    EXPECT_TRUE(exact::readDecimal("1e-1100"));
    EXPECT_TRUE(exact::readDecimal("9.99e399"));
    // The upper limit lies between 9.99e399 and 1e400.
    EXPECT_FALSE(exact::readDecimal("1e400"));
    // Downwards the count of decimal places decides, not the size: 1e-1100 needs 1100 places and
    // is read, while the larger 1.5e-1100 needs 1101 and is refused.
    EXPECT_FALSE(exact::readDecimal("1.5e-1100"));
    // The lowest 32-bit exponent, which has no positive counterpart in that type, must be refused
    // like other exponents that are too small.
    EXPECT_FALSE(exact::readDecimal("1e-2147483648"));
    EXPECT_FALSE(exact::readDecimal("0." + std::string(1100, '0') + "1"));
    // The 1 stands at place 1100, just inside the limit; the 5000 zeros after it add nothing to
    // the value and do not count.
    EXPECT_TRUE(exact::readDecimal("0." + std::string(1099, '0') + "1" + std::string(5000, '0')));
}

// writeExact gives each digit when the decimal ends and 15 significant digits when it does not;
// writeSignificant rounds to 15 in both cases. Zeros before the first non-zero digit are not
// counted, and neither function switches to an exponent.
TEST(ExactNumber, WritesEndingDecimalsInFullAndOthersTo15Digits) {
    struct Case {
        Rational value;
        const char* exactText;
        const char* significant;
    };
    // Ties go to the even neighbour: in 1234567890123455 the 15th digit is an odd 5, so it rounds
    // up to ...460, while in 1234567890123445 it is an even 4 and stays, giving ...440. In
    // 999999999999999.95 the carry runs through all fifteen nines.
    const Case cases[] = {
        {Rational(99, 80), "1.2375", "1.2375"},
        {Rational(1, 1024), "0.0009765625", "0.0009765625"},
        {Rational(-7), "-7", "-7"},
        {Rational(0), "0", "0"},
        {Rational(1, 3), "0.333333333333333", "0.333333333333333"},
        {Rational(2, 3), "0.666666666666667", "0.666666666666667"},
        {Rational(-2, 3), "-0.666666666666667", "-0.666666666666667"},
        {Rational(33, 10) / 4095, "0.000805860805860806", "0.000805860805860806"},
        // 16 digits: exact in full, rounded to 15 with ties to even
        {Rational(12345678901234565, 10), "1234567890123456.5", "1234567890123460"},
        {Rational(1234567890123455), "1234567890123455", "1234567890123460"},
        {Rational(1234567890123445), "1234567890123445", "1234567890123440"},
        {Rational(999999999999999950, 1000), "999999999999999.95", "1000000000000000"},
        {Rational(Rational(1) / exact::Integer("100000000000000000000000000000")),
         "0.00000000000000000000000000001", "0.00000000000000000000000000001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exact::writeExact(c.value), c.exactText) << c.value;
        EXPECT_EQ(exact::writeSignificant(c.value), c.significant) << c.value;
    }
}

// One voltage put through one converter, with the code, register and clip flag it must give. Codes
// are compared as text, so the register's padding is checked too.
struct Row {
    ConverterTexts converter;
    const char* voltage;
    const char* integer;
    const char* hex;
    bool clipped;
};

// For texts that must form a converter: std::get throws if make answered with a ConverterProblem,
// which fails the calling test.
ExactConverter make(const ConverterTexts& texts) {
    auto made = ExactConverter::make(texts);
    return std::move(std::get<ExactConverter>(made));
}

TEST(ExactConverter, ClampsToTheCodesAndWritesTheRegister) {
    // One LSB is 4.096 / 65536 = 0.0000625 V, so 2.048 V is code 32768 and 0.00625 V is code 100.
    const ConverterTexts unipolar16{.umax = "4.096", .bits = "16"};
    // No coding is named, so the symmetric range selects two's complement. One LSB is 0.512 / 1024
    // = 0.0005 V; -0.2 V is code -400, held in ten bits as 1024 - 400 = 624, or 0x270.
    const ConverterTexts bipolar10{.umax = "0.256", .umin = "-0.256", .bits = "10"};
    // One LSB is 2 / 256 V. -0.001 V is -0.128 LSB, which the default rounding takes down to -1,
    // written as the sign bit plus 1: 0x81.
    const ConverterTexts signMagnitude8{
        .umax = "1", .umin = "-1", .bits = "8", .coding = Coding::SignMagnitude};
    // Codes count up from umin, so 0 V falls on the middle code 2048 and -2.5 V on 0.
    const ConverterTexts offset12{
        .umax = "2.5", .umin = "-2.5", .bits = "12", .coding = Coding::OffsetBinary};
    // One LSB is 0.0625 V. Nearest sends an exact half upwards, so 0.03125 V gives 1 and 0.96875
    // V, at 15.5 LSB, would give 16 and is clipped to 15.
    const ConverterTexts midTread{.umax = "1", .bits = "4", .rounding = Rounding::Nearest};
    const Row rows[] = {
        {unipolar16, "2.048", "32768", "0x8000", false},
        {unipolar16, "4.0959375", "65535", "0xFFFF", false},
        {unipolar16, "4.096", "65535", "0xFFFF", true},  // full scale is past the top code
        {unipolar16, "-0.001", "0", "0x0000", true},
        {unipolar16, "0.00625", "100", "0x0064", false},
        {bipolar10, "-0.2", "-400", "0x270", false},
        {bipolar10, "-0.256", "-512", "0x200", false},
        {bipolar10, "-0.3", "-512", "0x200", true},
        {bipolar10, "0.2555", "511", "0x1FF", false},
        {signMagnitude8, "-0.5", "-64", "0xC0", false},
        {signMagnitude8, "-0.001", "-1", "0x81", false},
        {signMagnitude8, "-1", "-127", "0xFF", true},  // -128 is no code: -0 takes its place
        {offset12, "0", "2048", "0x800", false},
        {offset12, "-2.5", "0", "0x000", false},
        {midTread, "0.03125", "1", "0x1", false},  // exactly 1/2 LSB
        {midTread, "0.03124", "0", "0x0", false},
        {midTread, "0.96875", "15", "0xF", true},  // 15.5 LSB rounds past the top code
        {midTread, "0.9375", "15", "0xF", false},
    };
    for (const Row& r : rows) {
        const ExactCode got = make(r.converter).code(r.voltage);
        EXPECT_EQ(got.integerCode, r.integer) << r.voltage;
        // The register is padded to the converter's width: three hex digits for 10 or 12 bits, one
        // for 4.
        EXPECT_EQ(got.hex, r.hex) << r.voltage;
        EXPECT_EQ(got.clipped, r.clipped) << r.voltage;
    }
}

TEST(ExactConverter, BoundaryVoltagesHaveNoError) {
    // One LSB is 3.3 / 16 = 0.20625 V and 1.2375 V is exactly six of them; a quotient slightly too
    // low would be floored to 5.
    const ExactCode c = make({.umax = "3.3", .bits = "4"}).code("1.2375");
    EXPECT_EQ(c.code, "6");
    EXPECT_EQ(c.integerCode, "6");
    EXPECT_EQ(c.bin, "0110");
    EXPECT_EQ(c.quantisedVoltage, "1.2375");
    EXPECT_EQ(c.quantisationError, "0");
    const ExactCode window = make({.umax = "3.3", .bits = "8"}).code("1");
    EXPECT_EQ(window.lsb, "0.012890625");
    EXPECT_EQ(window.code, "77.5757575757576");
    // The error is the input minus the quantised voltage: code 77 stands for 77 * 0.012890625 =
    // 0.992578125 V, which leaves 0.007421875 V of the 1 V.
    EXPECT_EQ(window.quantisationError, "0.007421875");
    // With the top code at full scale the range is divided by 4095 steps instead of 4096. 1 V is
    // then 1240.9 LSB, and the nearest code is 1241, or 0x4D9.
    const ExactCode fullScale = make({.umax = "3.3",
                                      .bits = "12",
                                      .rounding = Rounding::Nearest,
                                      .topCodeAtFullScale = true})
                                    .code("1");
    EXPECT_EQ(fullScale.hex, "0x4D9");
    EXPECT_EQ(fullScale.lsb, "0.000805860805860806");
}

TEST(ExactConverter, CodesAndRegistersGoBackToVoltages) {
    // One LSB is 10 / 65536 = 0.000152587890625 V, so the register 0xFFFF, code -1, is that
    // voltage with a minus sign.
    const ExactConverter twos = make({.umax = "5", .umin = "-5", .bits = "16"});
    EXPECT_EQ(twos.voltageOfCode("0xFFFF").voltage, "-0.000152587890625");
    EXPECT_EQ(twos.voltageOfCode(" 0x8000 ").voltage, "-5");
    EXPECT_EQ(twos.voltageOfCode("0b0111111111111111").voltage, "4.999847412109375");
    EXPECT_EQ(twos.voltageOfCode("0x1FFFF").failure, ExactFailure::TooManyBits);
    // Width is judged by value, not by digits written: leading zeros are accepted, while 0x1FFFF
    // needs a 17th bit.
    EXPECT_EQ(twos.voltageOfCode("0x0000FFFF").voltage, "-0.000152587890625");
    EXPECT_EQ(twos.voltageOfCode("0x").failure, ExactFailure::NotARegister);
    EXPECT_EQ(twos.voltageOfCode("0b102").failure, ExactFailure::NotARegister);
    // 2^64 does not fit a 64-bit integer, yet must still be reported as too wide and not wrap to
    // zero.
    EXPECT_EQ(twos.voltageOfCode("0x10000000000000000").failure, ExactFailure::TooManyBits);
    // Text without a prefix is a decimal code, not a register, and may be negative or fractional:
    // -1.5 LSB.
    EXPECT_EQ(twos.voltageOfCode("-1.5").voltage, "-0.0002288818359375");
    EXPECT_EQ(twos.voltageOfSignedWord(-32768).voltage, "-5");
    // A signed word is the code itself, so 32768 lies above the top code 32767; an unsigned word
    // is the register's bit pattern, so 0xFFFF below means -1.
    EXPECT_EQ(twos.voltageOfSignedWord(32768).failure, ExactFailure::OutsideCodes);
    EXPECT_EQ(twos.voltageOfUnsignedWord(0xFFFF).voltage, "-0.000152587890625");
    EXPECT_EQ(twos.voltageOfUnsignedWord(0x10000).failure, ExactFailure::TooManyBits);

    const ExactConverter sm =
        make({.umax = "1", .umin = "-1", .bits = "8", .coding = Coding::SignMagnitude});
    EXPECT_EQ(sm.voltageOfCode("0x80").voltage, "0");  // -0
    EXPECT_EQ(sm.voltageOfCode("0xFF").voltage, "-0.9921875");
    EXPECT_EQ(sm.voltageOfSignedWord(-128).failure, ExactFailure::OutsideCodes);

    const ExactConverter wide = make({.umax = "1", .bits = "64"});
    EXPECT_EQ(wide.voltageOfCode("0xFFFFFFFFFFFFFFFF").voltage,
              "0.9999999999999999999457898913757247782996273599565029144287109375");
    // 1 V is one step past the top code, so the result is clamped to 2^64 - 1 without overflowing.
    EXPECT_EQ(wide.code("1").hex, "0xFFFFFFFFFFFFFFFF");
}

TEST(ExactConverter, RefusesWhatIsNoConverter) {
    struct Case {
        ConverterTexts texts;
        ConverterProblem problem;
    };
    // An umin left out counts as 0, which makes umax 0 an empty range and umax 1 unfit for a
    // signed coding. One signed bit has 0 as its top code, and no step size can place that at full
    // scale.
    const Case cases[] = {
        {{.umax = "1e400", .bits = "8"}, ConverterProblem::UmaxTooLarge},
        {{.umax = "1", .umin = "-1e400", .bits = "8"}, ConverterProblem::UminTooLarge},
        {{.umax = "1", .bits = "0"}, ConverterProblem::BitsNotWhole},
        {{.umax = "1", .bits = "65"}, ConverterProblem::BitsNotWhole},
        {{.umax = "1", .bits = "8.5"}, ConverterProblem::BitsNotWhole},
        {{.umax = "0", .bits = "8"}, ConverterProblem::EmptyRange},
        {{.umax = "1", .umin = "2", .bits = "8"}, ConverterProblem::EmptyRange},
        {{.umax = "2", .umin = "-1", .bits = "8", .coding = Coding::TwosComplement},
         ConverterProblem::SignedNeedsSymmetry},
        {{.umax = "1", .bits = "8", .coding = Coding::SignMagnitude},
         ConverterProblem::SignedNeedsSymmetry},
        {{.umax = "1", .umin = "-1", .bits = "1", .topCodeAtFullScale = true},
         ConverterProblem::NoSignedFullScale},
    };
    for (const Case& c : cases) {
        const auto made = ExactConverter::make(c.texts);
        ASSERT_TRUE(std::holds_alternative<ConverterProblem>(made)) << c.texts.umax;
        EXPECT_EQ(std::get<ConverterProblem>(made), c.problem) << c.texts.umax;
    }
    // Without a named coding a symmetric range becomes two's complement; a named one is kept, even
    // plain binary over a symmetric range.
    EXPECT_EQ(make({.umax = "1", .umin = "-1", .bits = "8"}).coding(), Coding::TwosComplement);
    EXPECT_EQ(make({.umax = "1", .umin = "-1", .bits = "8", .coding = Coding::Binary}).coding(),
              Coding::Binary);
    EXPECT_EQ(make({.umax = "1", .bits = "8.0"}).bits(), 8);
}

// converter_cases.tsv: real converters' data-sheet values, every column as adc-code and the
// page's panel write it. Read when the test runs, so an edited table needs no rebuild.
struct TableRow {
    // Counted from 1 over the whole file, comments and blank lines included, so a failure's trace
    // points at the right line.
    int line = 0;
    std::vector<std::string> fields;
};

// A file that cannot be opened yields no rows and no error here; the caller must check for an
// empty result.
std::vector<TableRow> converterCases() {
    std::ifstream in(ADC_CONVERTER_CASES_FILE);
    std::vector<TableRow> rows;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!text.empty() && text.back() == '\r') {  // a checkout with Windows line ends
            text.pop_back();
        }
        if (text.empty() || text.front() == '#') {
            continue;
        }
        TableRow row{line, {}};
        std::string::size_type start = 0;
        // Each tab closes a field, even an empty one, so two tabs in a row keep the later columns
        // in their places. The text after the last tab is added below the loop.
        for (std::string::size_type tab; (tab = text.find('\t', start)) != std::string::npos;
             start = tab + 1) {
            row.fields.push_back(text.substr(start, tab - start));
        }
        row.fields.push_back(text.substr(start));
        rows.push_back(std::move(row));
    }
    return rows;
}

TEST(ExactConverter, GivesEveryColumnOfTheDataSheetTable) {
    const std::map<std::string, Coding> codings{{"binary", Coding::Binary},
                                                {"offset-binary", Coding::OffsetBinary},
                                                {"twos-complement", Coding::TwosComplement},
                                                {"sign-magnitude", Coding::SignMagnitude}};
    const std::vector<TableRow> rows = converterCases();
    ASSERT_FALSE(rows.empty()) << ADC_CONVERTER_CASES_FILE;
    for (const TableRow& row : rows) {
        SCOPED_TRACE("converter_cases.tsv:" + std::to_string(row.line));
        const std::vector<std::string>& f = row.fields;
        // Columns 0 to 5 describe the converter, 6 is the voltage and 7 to 14 are the expected
        // output; column 15 must be present but is not compared.
        ASSERT_EQ(f.size(), 16u);
        // Checked first because codings.at would throw on an unknown name.
        ASSERT_TRUE(codings.count(f[3])) << f[3];
        const auto made = ExactConverter::make(
            {.umax = f[0],
             .umin = f[1],
             .bits = f[2],
             .coding = codings.at(f[3]),
             .rounding = f[4] == "nearest" ? Rounding::Nearest : Rounding::Floor,
             .topCodeAtFullScale = f[5] == "at-full-scale"});
        ASSERT_TRUE(std::holds_alternative<ExactConverter>(made));
        const ExactCode got = std::get<ExactConverter>(made).code(f[6]);
        EXPECT_EQ(got.failure, ExactFailure::None);
        // The order must follow table columns 7 to 14, since the vectors are compared position by
        // position.
        const std::vector<std::string> columns{got.code,
                                               got.lsb,
                                               got.integerCode,
                                               got.hex,
                                               got.bin,
                                               got.quantisedVoltage,
                                               got.quantisationError,
                                               got.clipped ? "yes" : "no"};
        EXPECT_EQ(columns, std::vector<std::string>(f.begin() + 7, f.begin() + 15));
    }
}

}  // namespace
}  // namespace adc
