#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace adc::testing {

// One click of the calculation button with its outcome: a row of network/tests/click_cases.tsv,
// which the chain's tests, the window's tests and the end-to-end run all read.
struct ClickCase {
    std::string voltage;               // VoltageEdit's text, possibly empty
    std::optional<std::string> range;  // RangeCombo's picked item; nullopt: nothing picked
    std::optional<std::string> bits;   // BitsCombo's picked item; nullopt: nothing picked
    std::optional<std::string> shown;  // ResultEdit's text after; nullopt: keeps its earlier text
    bool red = false;                  // OverLamp lit, else OkLamp
    int line = 0;                      // where the row stands in its file
};

// Every row of click_cases.tsv. A file that is missing, malformed or holds no row throws
// std::runtime_error naming the file and the line, so no test can pass on an empty table.
std::vector<ClickCase> loadClickCases();

// The same reading from any stream; `source` names it in the errors.
std::vector<ClickCase> parseClickCases(std::istream& in, const std::string& source);

// "line 15: U=[1] Umax=3.3 N=8 -> 77.5757575757576, green" in test messages.
void PrintTo(const ClickCase& c, std::ostream* os);

}  // namespace adc::testing
