#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/messages.h"
#include "cli/options.h"
#include "cli/row_format.h"
#include "network/exact_converter.h"
#include "network/window_code.h"

namespace adc::cli {

// Converts one input after another, as rows of the chosen format: the window's code and lamp
// through the calculator's own chain, everything else through the exact converter. A row that
// fails keeps its place: an empty line in text, with its message on `errors`, the message in
// the failure column in csv and json.
class Converter {
  public:
    // `options` as parseOptions gave them: a converter they describe exists.
    Converter(const Options& options, Language language, std::FILE* out, std::FILE* errors);

    void start();  // the csv header
    // `cut`: the input was longer than a line may be, and only its start is here.
    void convert(std::string_view input, bool cut = false);
    // A word of a binary capture, in options.inputFormat.
    void convertWord(const unsigned char* bytes);
    // The capture ended `count` bytes into a word.
    void convertPartWord(std::size_t count);
    bool anyFailed() const { return anyFailed_; }

  private:
    // The number to read, or nullopt after noting why the input is no number.
    std::optional<std::string_view> number(std::string_view input, bool cut);
    void convertVoltage(std::string_view input, bool cut);
    void convertCode(std::string_view input, bool cut);
    void finishCodeRow(std::string_view input, const ExactVoltage& reading);
    void fail(Message message);
    void fail(ExactFailure failure);
    void finishRow(std::span<Column> columns, std::string_view input);

    const Options& options_;
    Language language_;
    std::FILE* out_;
    std::FILE* errors_;
    bool flushEachRow_;
    RowFormat format_;
    WindowCode window_;
    std::optional<ExactConverter> exact_;
    std::string row_;
    std::string failure_;
    std::string word_;
    long line_ = 0;
    bool anyFailed_ = false;
};

}  // namespace adc::cli
