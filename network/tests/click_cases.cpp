/*
 * Reads a tab-separated table into ClickCase rows for the tests. loadClickCases opens the path
 * fixed at compile time and hands the stream to parseClickCases, which skips blank and # lines,
 * splits the others at tabs, checks them and converts their fields through text and textOr. The
 * first fault ends the reading with an exception, so a caller gets the whole table or none of it.
 */
#include "network/tests/click_cases.h"

#include <cstddef>
#include <fstream>
#include <istream>
#include <ostream>
#include <stdexcept>

#ifndef ADC_CLICK_CASES_FILE
#error "ADC_CLICK_CASES_FILE must name the click table (set in network/tests/CMakeLists.txt)"
#endif

namespace adc::testing {
namespace {

// Voltage, range, bits, shown text and lamp, in this order; parseClickCases picks its fields by
// position.
constexpr std::size_t kColumns = 5;

[[noreturn]] void fail(const std::string& source, int line, const std::string& what) {
    throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
}

// A quoted field is taken as it stands inside the quotes; that alone can say "" or a text
// that would otherwise read as a marker.
std::string text(const std::string& field, const std::string& source, int line) {
    // front() needs a non-empty field; parseClickCases refuses empty ones before it calls this.
    if (field.front() != '"') {
        return field;
    }
    // A lone quote is its own first and last character, so without the size test it would pass as
    // an empty text.
    if (field.size() < 2 || field.back() != '"') {
        fail(source, line, "unterminated quote in [" + field + "]");
    }
    return field.substr(1, field.size() - 2);
}

// The marker is compared before the quotes come off: a bare none gives nullopt, a quoted one gives
// the text none.
std::optional<std::string> textOr(const char* marker, const std::string& field,
                                  const std::string& source, int line) {
    if (field == marker) {
        return std::nullopt;
    }
    return text(field, source, line);
}

}  // namespace

std::vector<ClickCase> parseClickCases(std::istream& in, const std::string& source) {
    std::vector<ClickCase> cases;
    std::string row;
    int line = 0;
    while (std::getline(in, row)) {
        // Counted before any row is skipped, so the number matches the file.
        ++line;
        if (!row.empty() && row.back() == '\r') {  // a checkout with Windows line ends
            row.pop_back();
        }
        if (row.empty() || row.front() == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::string::size_type start = 0;
        for (;;) {
            const std::string::size_type tab = row.find('\t', start);
            // For "a<tab>b" the first pass takes "a" and the second, finding no tab, takes the
            // rest. A trailing tab yields an empty last field, which is refused below.
            fields.push_back(row.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos) {
                break;
            }
            start = tab + 1;
        }
        if (fields.size() != kColumns) {
            fail(source, line,
                 std::to_string(kColumns) + " tab-separated columns expected, found " +
                     std::to_string(fields.size()));
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].empty()) {
                fail(source, line,
                     "column " + std::to_string(i + 1) + " is empty (\"\" is an empty text)");
            }
        }
        const std::string& lamp = fields[4];
        if (lamp != "red" && lamp != "green") {
            fail(source, line, "lamp must be red or green, not [" + lamp + "]");
        }
        cases.push_back(ClickCase{text(fields[0], source, line),
                                  textOr("none", fields[1], source, line),
                                  textOr("none", fields[2], source, line),
                                  textOr("keeps", fields[3], source, line), lamp == "red", line});
    }
    // getline stops alike at the end and at a read error; without this test a table cut short
    // would pass as complete.
    if (in.bad()) {
        fail(source, line, "read error");
    }
    if (cases.empty()) {
        fail(source, line, "no click rows");
    }
    return cases;
}

std::vector<ClickCase> loadClickCases() {
    const std::string path = ADC_CLICK_CASES_FILE;
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open the click table " + path);
    }
    return parseClickCases(in, path);
}

void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << "line " << c.line << ": U=[" << c.voltage << "] Umax=" << c.range.value_or("none")
        << " N=" << c.bits.value_or("none") << " -> " << (c.shown ? *c.shown : "(keeps its text)")
        << ", " << (c.red ? "red" : "green");
}

}  // namespace adc::testing
