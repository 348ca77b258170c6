#include "network/window_code.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "network/dispatch.h"
#include "network/number_syntax.h"
#include "network/tests/click_cases.h"

namespace adc {
namespace {

class WindowCodeTest : public ::testing::Test {
  protected:
    void TearDown() override { resetDispatch(); }
    WindowCode window;
};

// The code and the lamp are the click's, for every row the window's tests use.
TEST_F(WindowCodeTest, ShowWhatAClickShows) {
    for (const testing::ClickCase& c : testing::loadClickCases()) {
        SCOPED_TRACE("click_cases.tsv line " + std::to_string(c.line));
        window.setConverter(c.range, c.bits);
        const WindowReading r = window.code(c.voltage);
        if (!c.shown) {
            EXPECT_EQ(r.failure, WindowFailure::NoStep);
            continue;
        }
        EXPECT_EQ(r.failure, WindowFailure::None);
        EXPECT_EQ(r.code, *c.shown);
        EXPECT_EQ(r.overRange, c.red);
    }
}

TEST_F(WindowCodeTest, FailWhereTheWindowComputesNothing) {
    struct Row {
        std::optional<std::string> umax, bits;
        std::string voltage;
        WindowFailure failure;
    };
    const Row rows[] = {
        {std::nullopt, "8", "1", WindowFailure::NoStep},
        {"0", "8", "1", WindowFailure::NoStep},
        {"abc", "8", "1", WindowFailure::NoStep},
        {"3.3", "8", "1e400", WindowFailure::Overflow},
        // The code itself overflows.
        {"3.3", "8", "1e308", WindowFailure::Overflow},
        {"1e400", "8", "1", WindowFailure::Overflow},
        {"3.3", "2000", "1", WindowFailure::Overflow},  // 2^2000
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.voltage + " / " + row.umax.value_or("none"));
        window.setConverter(row.umax, row.bits);
        const WindowReading r = window.code(row.voltage);
        EXPECT_EQ(r.failure, row.failure);
        EXPECT_EQ(r.code, "");
    }
    // A failure leaves nothing behind: the next row computes as if it were the first.
    window.setConverter("3.3", "8");
    EXPECT_EQ(window.code("1").code, "77.5757575757576");
}

// The strict reading and the window's side by side: what the window reads as some number, the
// strict reading refuses, and what both take they read to the same bits.
TEST(StrictNumbers, RefuseWhatTheWindowReadsAsSomeNumber) {
    for (const char* text : {"", " ", "abc", "1.5.3", "1,2.3", "1e", "e5", "--1", "0x10", "3.3V",
                             "1 2", "-", ".", "5-3", "1e4294967297", "1e5x", "\x01"}) {
        EXPECT_EQ(strictNumber(text), std::nullopt) << text;
    }
    struct Row {
        const char* text;
        const char* number;
    };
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
