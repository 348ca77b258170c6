#pragma once

#include <string>
#include <variant>
#include <vector>

#include "cli/messages.h"

namespace adc::cli {

enum class Format { Text, Csv, Json };

struct Options {
    std::string umax;
    std::string bits;
    bool asWindow = false;  // read inputs as the window reads its field
    bool fromCode = false;  // the inputs are codes
    bool details = false;
    Format format = Format::Text;
    std::vector<std::string> inputs;  // from the command line; none: read standard input
    bool help = false;
    bool version = false;
};

// A usage error: what is wrong, to be followed by a hint to --help; exit status 2.
struct UsageError {
    std::string message;
};

// Reads the command line with getopt_long. Umax and the bit depth have no default; unless
// --as-window is given they must be numbers (number_syntax.h).
//   -u 3.3 -n 12 1 2       -> umax "3.3", bits "12", inputs {"1", "2"}
//   --umax=5 --bits 8 -- -1 -> inputs {"-1"}
//   -n 8 1                 -> UsageError (no maximum signal)
std::variant<Options, UsageError> parseOptions(int argc, char** argv, Language language);

}  // namespace adc::cli
