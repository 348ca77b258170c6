/*
 * Turns voltages, codes or raw capture words, one at a time, into output rows. A conversion counts
 * its input, clears the failure text, computes, then fills an array of columns by position and
 * passes it to finishRow, which formats and writes it. The failure text is the state the steps
 * share: while it is empty the row counts as computed; once set, it blanks the results and makes
 * the whole run count as failed.
 */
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

Message messageOf(WindowFailure failure) {
    switch (failure) {
        case WindowFailure::NoStep:
            return Message::NoStep;
        case WindowFailure::Overflow:
            return Message::Overflow;
        default:
            return Message::InvalidOperation;
    }
}

Message messageOf(ExactFailure failure) {
    switch (failure) {
        case ExactFailure::NotARegister:
            return Message::NotARegister;
        case ExactFailure::TooManyBits:
            return Message::TooManyBits;
        case ExactFailure::OutsideCodes:
            return Message::OutsideCodes;
        default:
            return Message::TooLarge;
    }
}

std::optional<std::string_view> present(const Text& value) {
    return value.empty() ? std::nullopt : std::optional<std::string_view>(value);
}

// The csv header's names, in the order of the rows' columns.
constexpr std::array<std::string_view, 17> kVoltageColumns{"voltage",
                                                           "umax",
                                                           "bits",
                                                           "umin",
                                                           "coding",
                                                           "rounding",
                                                           "top_code",
                                                           "code",
                                                           "range",
                                                           "lsb",
                                                           "integer_code",
                                                           "hex",
                                                           "bin",
                                                           "quantised_voltage",
                                                           "quantisation_error",
                                                           "clipped",
                                                           "failure"};
constexpr std::size_t kPlainColumns = 9;  // up to the range, then the failure
// Places 1 to 6 must match those of kVoltageColumns, because given() fills both arrays by index.
constexpr std::array<std::string_view, 9> kCodeColumns{
    "code", "umax", "bits", "umin", "coding", "rounding", "top_code", "voltage", "failure"};

// The first column named `input`, the converter's next.
template <std::size_t N>
std::array<Column, N> given(const std::array<std::string_view, N>& names, std::string_view input,
                            const Options& o) {
    std::array<Column, N> columns;
    for (std::size_t i = 0; i < N; ++i) {
        columns[i].name = names[i];
    }
    columns[0].value = input;
    columns[1].value = o.umax;
    columns[2].value = o.bits;
    columns[3].value = o.umin;
    columns[4].value = codingName(o.coding.value_or(Coding::Binary));
    columns[5].value = roundingName(o.rounding);
    columns[6].value = topCodeName(o.topCodeAtFullScale);
    return columns;
}

// Starts at the top digit and keeps leading zeros, so the text shows the word's full width: 4095
// in 2 bytes visits digits 3, 2, 1, 0 and gives 0x0FFF. More than 8 bytes would shift beyond the
// 64-bit word.
std::string hexWord(std::uint64_t word, std::size_t bytes) {
    std::string text = "0x";
    for (std::size_t digit = bytes * 2; digit-- > 0;) {
        text += "0123456789ABCDEF"[(word >> (digit * 4)) & 0xF];
    }
    return text;
}

}  // namespace

// Keeps a reference to `options`, not a copy, so they must outlive the converter; the two streams
// stay the caller's to close.
Converter::Converter(const Options& options, Language language, std::FILE* out, std::FILE* errors)
    : options_(options),
      language_(language),
      out_(out),
      errors_(errors),
      flushEachRow_(isatty(fileno(out)) != 0),
      format_(options.format) {
    // The strict reading is dereferenced untested, which rests on parseOptions having accepted
    // both texts; with asWindow they go to the window's chain as typed.
    const auto number = [&options](const std::string& given) {
        return Text(options.asWindow ? std::string_view(given) : *strictNumber(given));
    };
    window_.setConverter(number(options.umax), number(options.bits));
    if (options.exact()) {
        exact_.emplace(std::get<ExactConverter>(ExactConverter::make(options.converterTexts())));
    }
}

void Converter::start() {
    row_.clear();
    if (options_.fromCode) {
        auto columns = given(kCodeColumns, "", options_);
        format_.appendHeader(row_, columns);
    } else {
        auto columns = given(kVoltageColumns, "", options_);
        if (!options_.details) {
            // Without details the failure moves from place 16 to place 9, over lsb, so the first
            // 10 columns run from voltage to range and end with failure. convertVoltage must make
            // the same move, or header and rows drift apart.
            columns[kPlainColumns] = columns.back();
        }
        format_.appendHeader(
            row_, std::span(columns).first(options_.details ? columns.size() : kPlainColumns + 1));
    }
    std::fwrite(row_.data(), 1, row_.size(), out_);
}

void Converter::convert(std::string_view input, bool cut) {
    // Counted before anything can be refused, so messages number the inputs from 1, failed ones
    // included.
    ++line_;
    failure_.clear();
    if (options_.fromCode) {
        convertCode(input, cut);
    } else {
        convertVoltage(input, cut);
    }
}

void Converter::fail(Message message) {
    failure_ = text(message, language_);
}

// None leaves an earlier message in place, so callers can pass on a reading's outcome without
// testing it.
void Converter::fail(ExactFailure failure) {
    if (failure != ExactFailure::None) {
        fail(messageOf(failure));
    }
}

std::optional<std::string_view> Converter::number(std::string_view input, bool cut) {
    // Checked first because the start of a cut number can itself look like a good number.
    if (cut) {
        fail(Message::LineTooLong);
        return std::nullopt;
    }
    // A register such as 0x1F skips the strict check only when codes are read; its digits are then
    // left to the exact converter.
    if (options_.asWindow || (options_.fromCode && isRegisterText(input))) {
        return input;
    }
    const std::optional<std::string_view> strict = strictNumber(input);
    if (!strict) {
        fail(Message::NotANumber);
    }
    return strict;
}

void Converter::convertVoltage(std::string_view input, bool cut) {
    WindowReading shown;
    ExactCode reading;
    if (const std::optional<std::string_view> voltage = number(input, cut)) {
        // With a converter given, code and range come from the exact reading and the window's
        // chain is not run; otherwise the window supplies them and the exact converter, if
        // present, the rest.
        if (!options_.converterGiven) {
            shown = window_.code(*voltage);
            if (shown.failure != WindowFailure::None) {
                fail(messageOf(shown.failure));
            }
        }
        if (failure_.empty() && exact_) {
            reading = exact_->code(*voltage);
            fail(reading.failure);
        }
    }
    // Fixed here for all result columns: if the exact step fails after the window succeeded, the
    // window's code is blanked too.
    const bool computed = failure_.empty();
    const auto result = [computed](std::string_view value) {
        return computed ? std::optional<std::string_view>(value) : std::nullopt;
    };
    const bool outOfRange = options_.converterGiven ? reading.clipped : shown.overRange;
    auto columns = given(kVoltageColumns, input, options_);
    columns[7].value = result(options_.converterGiven ? reading.code : shown.code);
    columns[8].value = result(outOfRange ? "out-of-range" : "in-range");
    columns[9].value = result(reading.lsb);
    columns[10].value = result(reading.integerCode);
    columns[11].value = result(reading.hex);
    columns[12].value = result(reading.bin);
    columns[13].value = result(reading.quantisedVoltage);
    columns[14].value = result(reading.quantisationError);
    columns[15].value = result(reading.clipped ? "yes" : "no");
    columns[16].value = present(failure_);
    if (!options_.details) {
        columns[kPlainColumns] = columns.back();
        finishRow(std::span(columns).first(kPlainColumns + 1), input);
    } else {
        finishRow(columns, input);
    }
}

void Converter::convertCode(std::string_view input, bool cut) {
    ExactVoltage reading;
    if (const std::optional<std::string_view> code = number(input, cut)) {
        // exact_ is used untested here and in convertWord, so options.exact() has to be true
        // whenever codes or words are read.
        reading = exact_->voltageOfCode(*code);
        fail(reading.failure);
    }
    finishCodeRow(input, reading);
}

void Converter::convertWord(const unsigned char* bytes) {
    ++line_;
    failure_.clear();
    const WordFormat& format = *options_.inputFormat;
    ExactVoltage reading;
    if (format.isSigned) {
        const std::int64_t word = signedWord(bytes, format);
        word_ = std::to_string(word);
        reading = exact_->voltageOfSignedWord(word);
    } else {
        const std::uint64_t word = unsignedWord(bytes, format);
        word_ = hexWord(word, format.bytes);
        reading = exact_->voltageOfUnsignedWord(word);
    }
    fail(reading.failure);
    finishCodeRow(word_, reading);
}

// Counts as one more word: a capture of 5 bytes in 2-byte words gives two rows, then a failed word
// 3 echoed as "1 byte".
void Converter::convertPartWord(std::size_t count) {
    ++line_;
    failure_.clear();
    fail(Message::PartWord);
    word_ = std::to_string(count) + (count == 1 ? " byte" : " bytes");
    finishCodeRow(word_, {});
}

void Converter::finishCodeRow(std::string_view input, const ExactVoltage& reading) {
    auto columns = given(kCodeColumns, input, options_);
    columns[7].value = failure_.empty() ? present(reading.voltage) : std::nullopt;
    columns[8].value = present(failure_);
    finishRow(columns, input);
}

void Converter::finishRow(std::span<Column> columns, std::string_view input) {
    row_.clear();
    format_.appendRow(row_, columns);
    // Written before the failure test, so a failed input still has its row.
    std::fwrite(row_.data(), 1, row_.size(), out_);
    // main gives standard output a full buffer; on a terminal the answer would otherwise wait
    // there until the buffer filled or the run ended.
    if (flushEachRow_) {
        std::fflush(out_);
    }
    if (failure_.empty()) {
        return;
    }
    anyFailed_ = true;
    if (options_.format == Format::Text) {
        std::string message = "adc-code: ";
        message += text(options_.inputFormat ? Message::Word : Message::Line, language_);
        message += std::to_string(line_) + ": " + failure_;
        // Recognised by their wording, so fail() must store these texts unaltered and in the same
        // language. Other failures do not echo the input.
        if (failure_ == text(Message::NotANumber, language_) ||
            failure_ == text(Message::NotARegister, language_)) {
            message += ": ";
            appendDisplayable(message, input.substr(0, kEchoedBytes));
        }
        message += '\n';
        std::fputs(message.c_str(), errors_);
    }
}

}  // namespace adc::cli
