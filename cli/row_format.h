#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/options.h"

namespace adc::cli {

// One column of a row: its name in csv and json, and its value; nullopt where the row has
// none (a failed row's results, the register digits of a negative code).
struct Column {
    std::string_view name;
    std::optional<std::string_view> value;
};

// Writes rows whose columns are: the input and the converter (kGivenColumns of them), the
// results, and last the failure (nullopt when the row computed).
//   text: the results only, tab-separated; a failed row is an empty line, so that every row
//         keeps its place (its message goes to standard error).
//   csv:  RFC 4180, every column, CRLF line ends, a header first.
//   json: one object a line, every column; each number a string, a missing value null.
// An input is shown as valid UTF-8: control characters (tab aside) and invalid bytes become
// U+FFFD.
class RowFormat {
  public:
    // The input, umax, bits, umin, coding, rounding and top_code.
    static constexpr std::size_t kGivenColumns = 7;

    explicit RowFormat(Format format) : format_(format) {}

    // The csv header, or nothing.
    void appendHeader(std::string& out, std::span<const Column> columns) const;
    void appendRow(std::string& out, std::span<const Column> columns) const;

  private:
    void appendText(std::string& out, std::span<const Column> columns) const;
    void appendCsv(std::string& out, std::span<const Column> columns) const;
    void appendJson(std::string& out, std::span<const Column> columns) const;

    Format format_;
};

// The bytes as valid UTF-8 without control characters but tab, each bad byte as U+FFFD.
void appendDisplayable(std::string& out, std::string_view bytes);

}  // namespace adc::cli
