/*
 * Checks CodeExtras against two case tables and some inline rows, then the digit writers and the
 * strict number reader by themselves. In the Extras tests setConverter comes first and stays in
 * force for the code and voltageOfCode calls after it, until the next setConverter. Results are
 * compared as texts, so their rounding and padding count as well as their values.
 */
#include "network/code_extras.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "network/dispatch.h"
#include "network/number_syntax.h"
#include "network/tests/click_cases.h"

namespace adc {
namespace {

// A row of extras_cases.tsv.
struct ExtrasCase {
    std::vector<std::string> fields;  // the eleven columns, "" already made empty
    int line = 0;
};

std::vector<ExtrasCase> loadExtrasCases() {
    std::ifstream in(ADC_EXTRAS_CASES_FILE);
    if (!in) {
        throw std::runtime_error("cannot read " ADC_EXTRAS_CASES_FILE);
    }
    std::vector<ExtrasCase> rows;
    std::string text;
    // The count advances in the loop header, so rows skipped by continue are counted too.
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#') {
            continue;
        }
        ExtrasCase row{{}, line};
        std::istringstream fields(text);
        // Reading fields this way yields nothing after a trailing tab, so an empty last column
        // must be written as "" to count towards the eleven.
        for (std::string field; std::getline(fields, field, '\t');) {
            row.fields.push_back(field == "\"\"" ? "" : field);
        }
        if (row.fields.size() != 11) {
            throw std::runtime_error("extras_cases.tsv line " + std::to_string(line) +
                                     ": not eleven columns");
        }
        rows.push_back(row);
    }
    return rows;
}

class Extras : public ::testing::Test {
  protected:
    // GoogleTest runs this even after a failed ASSERT has left the test body early, so the reset
    // is not lost.
    void TearDown() override { resetDispatch(); }
    CodeExtras extras;
};

TEST_F(Extras, AgreeWithTheExactModelAtTheEdges) {
    const std::vector<ExtrasCase> rows = loadExtrasCases();
    // With no rows the loop would check nothing and the test would pass.
    ASSERT_FALSE(rows.empty());
    for (const ExtrasCase& row : rows) {
        const auto& f = row.fields;
        SCOPED_TRACE("extras_cases.tsv line " + std::to_string(row.line));
        // Columns by index: 0 and 1 set the converter, 2 is the voltage, 3 the code, 4 the lamp,
        // and 5 to 10 the six remaining texts in the order of the vector below.
        extras.setConverter(f[0], f[1]);
        const CodeReading r = extras.code(f[2], true);
        // Ends the test at the first row that fails to compute; the comparisons after it use
        // EXPECT and let the later rows run.
        ASSERT_EQ(r.failure, ExtrasFailure::None);
        EXPECT_EQ(r.code, f[3]);
        EXPECT_EQ(r.overRange, f[4] == "red");
        const std::vector<std::string> got{r.lsb, r.integerCode,      r.hex,
                                           r.bin, r.quantisedVoltage, r.quantisationError};
        EXPECT_EQ(got, std::vector<std::string>(f.begin() + 5, f.end()));
    }
}

// The code and the lamp are the click's, for every row the window's tests use.
TEST_F(Extras, ShowWhatAClickShows) {
    for (const testing::ClickCase& c : testing::loadClickCases()) {
        SCOPED_TRACE("click_cases.tsv line " + std::to_string(c.line));
        extras.setConverter(c.range, c.bits);
        const CodeReading r = extras.code(c.voltage);
        // A click that leaves the earlier text standing must be a NoStep failure here; the code
        // and lamp are then not compared.
        if (!c.shown) {
            EXPECT_EQ(r.failure, ExtrasFailure::NoStep);
            continue;
        }
        EXPECT_EQ(r.failure, ExtrasFailure::None);
        EXPECT_EQ(r.code, *c.shown);
        EXPECT_EQ(r.overRange, c.red);
    }
}

TEST_F(Extras, FailWhereTheWindowComputesNothing) {
    struct Row {
        std::optional<std::string> umax, bits;
        std::string voltage;
        ExtrasFailure failure;
        ExtrasFailure asCodeFailure;  // the same text taken as a code
    };
    // With Umax 3.3 and N 8 one step is 3.3 / 256 = 0.012890625. A voltage of 1e308 divided by
    // that is about 7.8e309, beyond the largest double, while a code of 1e308 multiplied by it is
    // about 1.3e306 and fits. That is why the two expected failures differ in that row.
    const Row rows[] = {
        {std::nullopt, "8", "1", ExtrasFailure::NoStep, ExtrasFailure::NoStep},
        {"0", "8", "1", ExtrasFailure::NoStep, ExtrasFailure::NoStep},
        {"abc", "8", "1", ExtrasFailure::NoStep, ExtrasFailure::NoStep},
        {"3.3", "8", "1e400", ExtrasFailure::Overflow, ExtrasFailure::Overflow},
        // The code itself overflows; as a code, 1e308 has a voltage.
        {"3.3", "8", "1e308", ExtrasFailure::Overflow, ExtrasFailure::None},
        {"1e400", "8", "1", ExtrasFailure::Overflow, ExtrasFailure::Overflow},
        {"3.3", "2000", "1", ExtrasFailure::Overflow, ExtrasFailure::Overflow},  // 2^2000
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.voltage + " / " + row.umax.value_or("none"));
        extras.setConverter(row.umax, row.bits);
        const CodeReading r = extras.code(row.voltage, true);
        EXPECT_EQ(r.failure, row.failure);
        // A failed reading must carry empty texts, not a partial result.
        EXPECT_EQ(r.code, "");
        EXPECT_EQ(r.hex, "");
        EXPECT_EQ(extras.voltageOfCode(row.voltage).failure, row.asCodeFailure);
    }
    // A failure leaves nothing behind: the next row computes as if it were the first.
    extras.setConverter("3.3", "8");
    // 1 / 0.012890625, computed straight after a row that overflowed.
    EXPECT_EQ(extras.code("1").code, "77.5757575757576");
}

TEST_F(Extras, TurnCodesBackIntoVoltages) {
    extras.setConverter("3.3", "8");
    // 77 * 0.012890625. The next two codes, 256 and -51, lie outside the 0 to 255 of an 8-bit
    // register and must still be converted, not clamped.
    EXPECT_EQ(extras.voltageOfCode("77").voltage, "0.992578125");
    EXPECT_EQ(extras.voltageOfCode("256").voltage, "3.3");
    EXPECT_EQ(extras.voltageOfCode("-51").voltage, "-0.657421875");
    // Round trip: the shown code of a voltage gives the voltage back.
    for (const char* voltage : {"1", "0.1", "2.5", "3.3", "-1.25"}) {
        // The shown code is already rounded: 1 gives 77.5757575757576, which times the step is
        // slightly more than 1. The voltage matches because its own text is rounded too.
        const Text shownCode = extras.code(voltage).code;
        EXPECT_EQ(extras.voltageOfCode(shownCode).voltage, voltage) << shownCode;
    }
    extras.setConverter("5", "16");
    EXPECT_EQ(extras.voltageOfCode("65535").voltage, "4.99992370605469");
}

// The bit count sets a least width, not a limit. Zero at 12 bits gives twelve binary and three hex
// digits, and at 0 bits still one of each. Hex widths round up to whole digits, so 3 bits take
// one.
TEST(RegisterDigits, AreExactAndPadded) {
    struct Row {
        double integer;
        int bits;
        std::string bin;
        std::string hex;
    };
    // The later rows go past what a 64-bit integer holds: 2^64 needs 65 binary digits. The digits
    // for 1e30 are those of the double nearest to it, hence the long run of zeros at the end.
    const Row rows[] = {
        {0, 0, "0", "0x0"},
        {0, 12, "000000000000", "0x000"},
        {1, 1, "1", "0x1"},
        {15, 3, "1111", "0xF"},  // wider than N: every digit kept
        {4096, 12, "1000000000000", "0x1000"},
        {9007199254740992.0, 53, "1" + std::string(53, '0'), "0x20000000000000"},
        {18446744073709551616.0, 64, "1" + std::string(64, '0'), "0x10000000000000000"},
        {1e30, 8,
         "11001001111100101100100111001101000001000110011101010000000000000000000000000000000000000"
         "00000000000",
         "0xC9F2C9CD04675000000000000"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(binaryDigits(row.integer, row.bits), row.bin) << row.integer;
        EXPECT_EQ(hexDigits(row.integer, row.bits), row.hex) << row.integer;
    }
}

// The strict reading and the window's side by side: what the window reads as some number, the
// strict reading refuses, and what both take they read to the same bits.
TEST(StrictNumbers, RefuseWhatTheWindowReadsAsSomeNumber) {
    // The exponent 4294967297 is 2^32 + 1, which would turn into 1 if it were cut to 32 bits.
    for (const char* text : {"", " ", "abc", "1.5.3", "1,2.3", "1e", "e5", "--1", "0x10", "3.3V",
                             "1 2", "-", ".", "5-3", "1e4294967297", "1e5x", "\x01"}) {
        EXPECT_EQ(strictNumber(text), std::nullopt) << text;
    }
    struct Row {
        const char* text;
        const char* number;
    };
    // What comes back is the text without its outer blanks, not a value: the comma, the plus and
    // the exponent's zeros stay as written. 1e400 is accepted because only the syntax is judged
    // here; its overflow shows up when CodeExtras computes with it.
    for (const Row& row : std::vector<Row>{{" -1.5e3 ", "-1.5e3"},
                                           {"3,3", "3,3"},
                                           {"\t.5", ".5"},
                                           {"5.", "5."},
                                           {"+2", "+2"},
                                           {"1E-0000000005", "1E-0000000005"},
                                           {"1e400", "1e400"}}) {
        EXPECT_EQ(strictNumber(row.text), std::optional<std::string_view>(row.number)) << row.text;
    }
}

}  // namespace
}  // namespace adc
