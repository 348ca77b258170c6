#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/messages.h"
#include "cli/options.h"
#include "cli/row_format.h"
#include "network/code_extras.h"

namespace adc::cli {

// Converts one input after another, as rows of the chosen format, through the calculator's own
// chain. A row that fails keeps its place: an empty line in text, with its message on `errors`,
// the message in the failure column in csv and json.
class Converter {
  public:
    Converter(const Options& options, Language language, std::FILE* out, std::FILE* errors);

    void start();  // the csv header
    // `cut`: the input was longer than a line may be, and only its start is here.
    void convert(std::string_view input, bool cut = false);
    bool anyFailed() const { return anyFailed_; }

  private:
    // The number to read, or nullopt after noting why the input is no number.
    std::optional<std::string_view> number(std::string_view input, bool cut);
    void convertVoltage(std::string_view input, bool cut);
    void convertCode(std::string_view input, bool cut);
    void finishRow(std::span<const Column> columns, std::string_view input);

    const Options& options_;
    Language language_;
    std::FILE* out_;
    std::FILE* errors_;
    bool flushEachRow_;
    RowFormat format_;
    CodeExtras extras_;
    std::string row_;
    std::string failure_;
    long line_ = 0;
    bool anyFailed_ = false;
};

}  // namespace adc::cli
