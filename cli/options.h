#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/messages.h"
#include "cli/word_format.h"
#include "network/exact_converter.h"

namespace adc::cli {

enum class Format { Text, Csv, Json };

struct Options {
    std::string umax;
    std::string bits;
    std::string umin = "0";  // as typed; -Umax with --bipolar
    std::optional<Coding> coding;
    Rounding rounding = Rounding::Floor;
    bool topCodeAtFullScale = false;
    bool converterGiven = false;  // any of the above beyond Umax and N: not the window's converter
    bool asWindow = false;        // read inputs as the window reads its field
    bool fromCode = false;        // the inputs are codes
    std::optional<WordFormat> inputFormat;  // codes as binary words from standard input
    bool details = false;
    Format format = Format::Text;
    std::vector<std::string> inputs;  // from the command line; none: read standard input
    bool help = false;
    bool version = false;

    // Whether the rows need the exact converter: every extra does.
    bool exact() const { return details || fromCode || converterGiven; }
    // The converter's numbers as the exact converter takes them.
    ConverterTexts converterTexts() const;
};

// A usage error: what is wrong, to be followed by a hint to --help; exit status 2.
struct UsageError {
    std::string message;
};

// Reads the command line with getopt_long. Umax and the bit depth have no default; unless
// --as-window is given they must be numbers (number_syntax.h). Where the rows need the exact
// converter, a description that is no converter is a usage error too.
//   -u 3.3 -n 12 1 2                 -> umax "3.3", bits "12", inputs {"1", "2"}
//   --umax=5 --bits 8 -- -1          -> inputs {"-1"}
//   -u 5 -n 16 --bipolar             -> umin "-5", two's complement by default
//   -n 8 1                           -> UsageError (no maximum signal)
//   -u 5 -n 16 --coding sign-magnitude -> UsageError (the range is not symmetric about 0)
std::variant<Options, UsageError> parseOptions(int argc, char** argv, Language language);

// The names the options take and the csv and json columns show.
const char* codingName(Coding coding);
const char* roundingName(Rounding rounding);
const char* topCodeName(bool atFullScale);

}  // namespace adc::cli
