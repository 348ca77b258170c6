/*
 * Turns the command line into an Options value, or into a UsageError whose message is ready to
 * show. parseOptions lets getopt_long walk the words, keeps the numbers as typed and notes in
 * Given which options appeared. checked() then applies the rules that span several options, which
 * can be judged only once the whole line is read. Where the rows need the exact converter, it also
 * builds one from converterTexts(), to refuse an impossible description and to take over the
 * coding that was settled on.
 */
#include "cli/options.h"

#include <getopt.h>

#include <array>
#include <string_view>
#include <utility>

#include "network/number_syntax.h"

namespace adc::cli {

namespace {

// Return values for the options without a short letter. They start at 256, above every unsigned
// char value, so that none can equal 'u', 'n', 'h', 'V' or getopt's own '?'.
enum LongOnly {
    FromCode = 256,
    Details,
    FormatOption,
    AsWindow,
    Umin,
    Bipolar,
    CodingOption,
    RoundingOption,
    TopCodeAtFullScale,
    InputFormat,
};

// A null flag field makes getopt_long return the last field, which the switch in parseOptions
// handles. The row of zeros ends the table; without it the search would run past the array.
const option kLongOptions[] = {
    {"umax", required_argument, nullptr, 'u'},
    {"bits", required_argument, nullptr, 'n'},
    {"umin", required_argument, nullptr, Umin},
    {"bipolar", no_argument, nullptr, Bipolar},
    {"coding", required_argument, nullptr, CodingOption},
    {"rounding", required_argument, nullptr, RoundingOption},
    {"top-code-at-full-scale", no_argument, nullptr, TopCodeAtFullScale},
    {"from-code", no_argument, nullptr, FromCode},
    {"input-format", required_argument, nullptr, InputFormat},
    {"details", no_argument, nullptr, Details},
    {"format", required_argument, nullptr, FormatOption},
    {"as-window", no_argument, nullptr, AsWindow},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// readCoding finds a name only through this list, so a coding left out here is refused even if
// codingName knows it.
constexpr std::array kCodings{Coding::Binary, Coding::OffsetBinary, Coding::TwosComplement,
                              Coding::SignMagnitude};

bool readFormat(std::string_view name, Format& format) {
    if (name == "text") {
        format = Format::Text;
    } else if (name == "csv") {
        format = Format::Csv;
    } else if (name == "json") {
        format = Format::Json;
    } else {
        return false;
    }
    return true;
}

std::optional<Coding> readCoding(std::string_view name) {
    for (const Coding coding : kCodings) {
        if (name == codingName(coding)) {
            return coding;
        }
    }
    return std::nullopt;
}

std::optional<Rounding> readRounding(std::string_view name) {
    for (const Rounding rounding : {Rounding::Floor, Rounding::Nearest}) {
        if (name == roundingName(rounding)) {
            return rounding;
        }
    }
    return std::nullopt;
}

// -Umax as typed: "3.3" -> "-3.3", "+5" -> "-5", "-5" -> "5".
std::string negated(std::string_view umax) {
    // The sign is noted before it is stripped: "-5" loses its prefix and gets nothing in front,
    // while "5" loses nothing and gets "-". The empty test guards front(). Whether the text is a
    // number is not decided here.
    const bool negative = !umax.empty() && umax.front() == '-';
    if (!umax.empty() && (negative || umax.front() == '+')) {
        umax.remove_prefix(1);
    }
    std::string result(negative ? "" : "-");
    result.append(umax);
    return result;
}

Message problemMessage(ConverterProblem problem) {
    switch (problem) {
        case ConverterProblem::UmaxTooLarge:
            return Message::UmaxTooLarge;
        case ConverterProblem::UminTooLarge:
            return Message::UminTooLarge;
        case ConverterProblem::BitsNotWhole:
            return Message::BitsNotWhole;
        case ConverterProblem::EmptyRange:
            return Message::EmptyRange;
        case ConverterProblem::SignedNeedsSymmetry:
            return Message::SignedNeedsSymmetry;
        case ConverterProblem::NoSignedFullScale:
            break;
    }
    return Message::NoSignedFullScale;
}

// Whether an option appeared at all, which its text cannot tell: `-n ""` leaves bits empty though
// given, and `--umin 0` equals the default.
struct Given {
    bool umax = false;
    bool bits = false;
    bool umin = false;
    bool bipolar = false;
};

// The options that need each other, once all are read.
std::variant<Options, UsageError> checked(Options options, Language language, const Given& given) {
    auto error = [language](Message message, const std::string& value = {}) {
        return UsageError{text(message, language) + value};
    };
    // Comes before the required options, so that `--help` alone is accepted.
    if (options.help || options.version) {
        return options;
    }
    if (!given.umax) {
        return error(Message::MissingUmax);
    }
    if (!given.bits) {
        return error(Message::MissingBits);
    }
    if (options.details && options.fromCode) {
        return error(Message::DetailsFromCode);
    }
    if (given.umin && given.bipolar) {
        return error(Message::UminAndBipolar);
    }
    if (options.inputFormat && !options.fromCode) {
        return error(Message::InputFormatNeedsCodes);
    }
    if (options.inputFormat && !options.inputs.empty()) {
        return error(Message::InputFormatReadsStandardInput);
    }
    // Must follow the check for --umin with --bipolar, as it overwrites umin, and precede the
    // number tests, so that the derived bottom is tested too.
    if (given.bipolar) {
        options.umin = negated(options.umax);
    }
    // Umax stands first so that with --bipolar a bad "3.3V" is reported as the maximum signal and
    // not as its derived "-3.3V". The pairs refer into `options`, so it must not be moved from
    // while they are in use.
    const std::pair<const std::string&, Message> numbers[] = {
        {options.umax, Message::UmaxNotANumber},
        {options.bits, Message::BitsNotANumber},
        {options.umin, Message::UminNotANumber},
    };
    for (const auto& [value, message] : numbers) {
        if (!options.asWindow && !strictNumber(value)) {
            return error(message, value);
        }
    }
    // `-u 1 -n 8.5` skips this step and passes; with --details added the converter is built and
    // the bit depth is refused as not whole.
    if (options.exact()) {
        const auto made = ExactConverter::make(options.converterTexts());
        if (const auto* problem = std::get_if<ConverterProblem>(&made)) {
            return error(problemMessage(*problem));
        }
        // Fills in a coding the user left open, so that later readers find it set: binary for `-u
        // 3.3 -n 8 --details`, two's complement for `-u 5 -n 16 --bipolar`.
        options.coding = std::get<ExactConverter>(made).coding();
    }
    return options;
}

}  // namespace

ConverterTexts Options::converterTexts() const {
    // A strict number is read without its blanks; the window's reading skips them anyway.
    const auto number = [this](const std::string& given) {
        return asWindow ? std::string_view(given) : strictNumber(given).value_or(given);
    };
    return {.umax = number(umax),
            .umin = number(umin),
            .bits = number(bits),
            .coding = coding,
            .rounding = rounding,
            .topCodeAtFullScale = topCodeAtFullScale};
}

const char* codingName(Coding coding) {
    switch (coding) {
        case Coding::Binary:
            return "binary";
        case Coding::OffsetBinary:
            return "offset-binary";
        case Coding::TwosComplement:
            return "twos-complement";
        case Coding::SignMagnitude:
            break;
    }
    return "sign-magnitude";
}

const char* roundingName(Rounding rounding) {
    return rounding == Rounding::Nearest ? "nearest" : "floor";
}

const char* topCodeName(bool atFullScale) {
    return atFullScale ? "at-full-scale" : "below-full-scale";
}

std::variant<Options, UsageError> parseOptions(int argc, char** argv, Language language) {
    Options options;
    Given given;
    optind = 0;  // getopt keeps its place between calls: start afresh
    opterr = 0;  // the messages are ours, in the user's language
    // optarg is null after an option that takes no value, so this may serve only options declared
    // with required_argument, as its callers are.
    const auto refused = [language](Message message) {
        return UsageError{text(message, language) + std::string(optarg)};
    };
    // An option given twice keeps its last value: `-u 1 -u 2` leaves umax "2".
    for (int c; (c = getopt_long(argc, argv, "u:n:hV", kLongOptions, nullptr)) != -1;) {
        switch (c) {
            case 'u':
                options.umax = optarg;
                given.umax = true;
                break;
            case 'n':
                options.bits = optarg;
                given.bits = true;
                break;
            case Umin:
                options.umin = optarg;
                given.umin = options.converterGiven = true;
                break;
            case Bipolar:
                given.bipolar = options.converterGiven = true;
                break;
            case CodingOption:
                options.coding = readCoding(optarg);
                if (!options.coding) {
                    return refused(Message::BadCoding);
                }
                options.converterGiven = true;
                break;
            case RoundingOption: {
                const std::optional<Rounding> rounding = readRounding(optarg);
                if (!rounding) {
                    return refused(Message::BadRounding);
                }
                options.rounding = *rounding;
                options.converterGiven = true;
                break;
            }
            case TopCodeAtFullScale:
                options.topCodeAtFullScale = options.converterGiven = true;
                break;
            case FromCode:
                options.fromCode = true;
                break;
            case InputFormat:
                options.inputFormat = readWordFormat(optarg);
                if (!options.inputFormat) {
                    return refused(Message::BadInputFormat);
                }
                break;
            case Details:
                options.details = true;
                break;
            case FormatOption:
                if (!readFormat(optarg, options.format)) {
                    return refused(Message::BadFormat);
                }
                break;
            case AsWindow:
                options.asWindow = true;
                break;
            case 'h':
                options.help = true;
                break;
            case 'V':
                options.version = true;
                break;
            default:
                // Reached for an unknown option or a missing value. optind has moved past a word
                // such as a final "-n", so the word before it is the one to show; the bounds keep
                // the index inside argv.
                return UsageError{
                    text(Message::BadOption, language) +
                    std::string(optind > 0 && optind <= argc ? argv[optind - 1] : "")};
        }
    }
    // From optind on stand the inputs. A "--" ends the options and is itself skipped, so `-- -1 2`
    // gives "-1" and "2".
    options.inputs.assign(argv + optind, argv + argc);
    return checked(std::move(options), language, given);
}

}  // namespace adc::cli
