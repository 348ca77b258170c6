#include "cli/converter.h"

#include <array>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "network/number_syntax.h"

namespace adc::cli {

namespace {

constexpr std::size_t kEchoedBytes = 80;  // of a refused input, in a message

Message messageOf(ExtrasFailure failure) {
    switch (failure) {
        case ExtrasFailure::NoStep:
            return Message::NoStep;
        case ExtrasFailure::Overflow:
            return Message::Overflow;
        default:
            return Message::InvalidOperation;
    }
}

std::optional<std::string_view> present(const Text& value) {
    return value.empty() ? std::nullopt : std::optional<std::string_view>(value);
}

// The converter's settings as the chain takes them: numbers without their blanks.
std::string_view converterText(const std::string& given, bool asWindow) {
    return asWindow ? std::string_view(given) : *strictNumber(given);
}

}  // namespace

Converter::Converter(const Options& options, Language language, std::FILE* out, std::FILE* errors)
    : options_(options),
      language_(language),
      out_(out),
      errors_(errors),
      flushEachRow_(isatty(fileno(out)) != 0),
      format_(options.format) {
    extras_.setConverter(Text(converterText(options.umax, options.asWindow)),
                         Text(converterText(options.bits, options.asWindow)));
}

void Converter::start() {
    static constexpr std::array<Column, 12> kVoltageColumns{{{"voltage"},
                                                             {"umax"},
                                                             {"bits"},
                                                             {"code"},
                                                             {"range"},
                                                             {"lsb"},
                                                             {"integer_code"},
                                                             {"hex"},
                                                             {"bin"},
                                                             {"quantised_voltage"},
                                                             {"quantisation_error"},
                                                             {"failure"}}};
    static constexpr std::array<Column, 5> kCodeColumns{
        {{"code"}, {"umax"}, {"bits"}, {"voltage"}, {"failure"}}};
    row_.clear();
    if (options_.fromCode) {
        format_.appendHeader(row_, kCodeColumns);
    } else if (options_.details) {
        format_.appendHeader(row_, kVoltageColumns);
    } else {
        std::array<Column, 6> columns{kVoltageColumns[0], kVoltageColumns[1], kVoltageColumns[2],
                                      kVoltageColumns[3], kVoltageColumns[4], kVoltageColumns[11]};
        format_.appendHeader(row_, columns);
    }
    std::fwrite(row_.data(), 1, row_.size(), out_);
}

void Converter::convert(std::string_view input, bool cut) {
    ++line_;
    failure_.clear();
    if (options_.fromCode) {
        convertCode(input, cut);
    } else {
        convertVoltage(input, cut);
    }
}

std::optional<std::string_view> Converter::number(std::string_view input, bool cut) {
    if (cut) {
        failure_ = text(Message::LineTooLong, language_);
        return std::nullopt;
    }
    if (options_.asWindow) {
        return input;
    }
    const std::optional<std::string_view> strict = strictNumber(input);
    if (!strict) {
        failure_ = text(Message::NotANumber, language_);
    }
    return strict;
}

void Converter::convertVoltage(std::string_view input, bool cut) {
    CodeReading reading;
    if (const std::optional<std::string_view> voltage = number(input, cut)) {
        reading = extras_.code(*voltage, options_.details);
        if (reading.failure != ExtrasFailure::None) {
            failure_ = text(messageOf(reading.failure), language_);
        }
    }
    const bool computed = failure_.empty();
    const auto result = [computed](const Text& value) {
        return computed ? std::optional<std::string_view>(value) : std::nullopt;
    };
    const std::string_view range = reading.overRange ? "out-of-range" : "in-range";
    std::array<Column, 12> columns{{
        {"voltage", input},
        {"umax", options_.umax},
        {"bits", options_.bits},
        {"code", result(reading.code)},
        {"range", computed ? std::optional(range) : std::nullopt},
        {"lsb", result(reading.lsb)},
        {"integer_code", result(reading.integerCode)},
        {"hex", present(reading.hex)},
        {"bin", present(reading.bin)},
        {"quantised_voltage", result(reading.quantisedVoltage)},
        {"quantisation_error", result(reading.quantisationError)},
        {"failure", present(failure_)},
    }};
    if (!options_.details) {
        columns[5] = columns[11];
        finishRow(std::span(columns).first(6), input);
    } else {
        finishRow(columns, input);
    }
}

void Converter::convertCode(std::string_view input, bool cut) {
    VoltageReading reading;
    if (const std::optional<std::string_view> code = number(input, cut)) {
        reading = extras_.voltageOfCode(*code);
        if (reading.failure != ExtrasFailure::None) {
            failure_ = text(messageOf(reading.failure), language_);
        }
    }
    const std::array<Column, 5> columns{{
        {"code", input},
        {"umax", options_.umax},
        {"bits", options_.bits},
        {"voltage", failure_.empty() ? present(reading.voltage) : std::nullopt},
        {"failure", present(failure_)},
    }};
    finishRow(columns, input);
}

void Converter::finishRow(std::span<const Column> columns, std::string_view input) {
    row_.clear();
    format_.appendRow(row_, columns);
    std::fwrite(row_.data(), 1, row_.size(), out_);
    if (flushEachRow_) {
        std::fflush(out_);
    }
    if (failure_.empty()) {
        return;
    }
    anyFailed_ = true;
    if (options_.format == Format::Text) {
        std::string message = "adc-code: ";
        message += text(Message::Line, language_) + std::to_string(line_) + ": " + failure_;
        if (failure_ == text(Message::NotANumber, language_)) {
            message += ": ";
            appendDisplayable(message, input.substr(0, kEchoedBytes));
        }
        message += '\n';
        std::fputs(message.c_str(), errors_);
    }
}

}  // namespace adc::cli
