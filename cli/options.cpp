#include "cli/options.h"

#include <getopt.h>

#include <string_view>
#include <utility>

#include "network/number_syntax.h"

namespace adc::cli {

namespace {

enum LongOnly { FromCode = 256, Details, FormatOption, AsWindow };

const option kLongOptions[] = {
    {"umax", required_argument, nullptr, 'u'},
    {"bits", required_argument, nullptr, 'n'},
    {"from-code", no_argument, nullptr, FromCode},
    {"details", no_argument, nullptr, Details},
    {"format", required_argument, nullptr, FormatOption},
    {"as-window", no_argument, nullptr, AsWindow},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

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

// The options that need each other, once all are read.
std::variant<Options, UsageError> checked(Options options, Language language, bool umaxGiven,
                                          bool bitsGiven) {
    auto error = [language](Message message, const std::string& value = {}) {
        return UsageError{text(message, language) + value};
    };
    if (options.help || options.version) {
        return options;
    }
    if (!umaxGiven) {
        return error(Message::MissingUmax);
    }
    if (!bitsGiven) {
        return error(Message::MissingBits);
    }
    if (options.details && options.fromCode) {
        return error(Message::DetailsFromCode);
    }
    if (!options.asWindow && !strictNumber(options.umax)) {
        return error(Message::UmaxNotANumber, options.umax);
    }
    if (!options.asWindow && !strictNumber(options.bits)) {
        return error(Message::BitsNotANumber, options.bits);
    }
    return options;
}

}  // namespace

std::variant<Options, UsageError> parseOptions(int argc, char** argv, Language language) {
    Options options;
    bool umaxGiven = false;
    bool bitsGiven = false;
    optind = 0;  // getopt keeps its place between calls: start afresh
    opterr = 0;  // the messages are ours, in the user's language
    for (int c; (c = getopt_long(argc, argv, "u:n:hV", kLongOptions, nullptr)) != -1;) {
        switch (c) {
            case 'u':
                options.umax = optarg;
                umaxGiven = true;
                break;
            case 'n':
                options.bits = optarg;
                bitsGiven = true;
                break;
            case FromCode:
                options.fromCode = true;
                break;
            case Details:
                options.details = true;
                break;
            case FormatOption:
                if (!readFormat(optarg, options.format)) {
                    return UsageError{text(Message::BadFormat, language) + std::string(optarg)};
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
                return UsageError{
                    text(Message::BadOption, language) +
                    std::string(optind > 0 && optind <= argc ? argv[optind - 1] : "")};
        }
    }
    options.inputs.assign(argv + optind, argv + argc);
    return checked(std::move(options), language, umaxGiven, bitsGiven);
}

}  // namespace adc::cli
