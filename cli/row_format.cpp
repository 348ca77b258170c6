/*
 * Renders rows of named, optional values as text, csv or json, appending to a string the caller
 * owns. appendRow picks the layout from the format fixed at construction. For csv and json each
 * value first goes through appendDisplayable, which leaves valid UTF-8 without line breaks, and
 * only then through the quoting of its format; the json escaping relies on that order.
 */
#include "cli/row_format.h"

#include <cstddef>
#include <cstdint>

namespace adc::cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// CR and LF are not plain, so a line break inside an input becomes U+FFFD and cannot split a row.
// 0x7F (DEL) is a control character too.
bool isPlain(unsigned char c) {
    return (c >= 0x20 && c < 0x7F) || c == '\t';
}

// The length of the well-formed UTF-8 sequence of two or more bytes at the start, or 0.
std::size_t sequenceLength(std::string_view s) {
    // char may be signed; without the cast a byte such as 0xC3 would compare as negative. `s` must
    // not be empty, as its first byte is read unchecked.
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    }
    // The size is tested before byte(1) is read. For E2 82 AC the length is 3 and both followers
    // fit, giving 3; a cut-off E2 82 gives 0, and appendDisplayable then replaces its two bytes
    // one by one.
    if (length == 0 || s.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool needsCsvQuotes(std::string_view value) {
    return value.find_first_of(",\"\r\n") != std::string_view::npos;
}

void appendCsvField(std::string& out, std::string_view value) {
    if (!needsCsvQuotes(value)) {
        out += value;
        return;
    }
    // A quote inside the field is doubled: a"b becomes "a""b".
    out += '"';
    for (const char c : value) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

// Expects text that has been through appendDisplayable: of the control characters only tab can
// then remain, so quote, backslash and tab are the only escapes needed.
void appendJsonString(std::string& out, std::string_view value) {
    out += '"';
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    out += '"';
}

// The failure is the last column, so `columns` must not be empty.
bool failed(std::span<const Column> columns) {
    return columns.back().value.has_value();
}

}  // namespace

void appendDisplayable(std::string& out, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto lead = static_cast<unsigned char>(bytes.front());
        std::size_t length = 1;
        if (isPlain(lead)) {
            out += bytes.front();
        } else if (lead >= 0x80 && (length = sequenceLength(bytes)) != 0) {
            out += bytes.substr(0, length);
        } else {
            // sequenceLength left 0 here for a bad lead byte; without the reset nothing would be
            // removed and the loop would not end.
            length = 1;
            out += kReplacement;
        }
        bytes.remove_prefix(length);
    }
}

void RowFormat::appendHeader(std::string& out, std::span<const Column> columns) const {
    if (format_ != Format::Csv) {
        return;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        out += i == 0 ? "" : ",";
        out += columns[i].name;
    }
    out += "\r\n";
}

void RowFormat::appendRow(std::string& out, std::span<const Column> columns) const {
    switch (format_) {
        case Format::Text:
            appendText(out, columns);
            break;
        case Format::Csv:
            appendCsv(out, columns);
            break;
        case Format::Json:
            appendJson(out, columns);
            break;
    }
}

// The results stand between the given columns and the failure.
void RowFormat::appendText(std::string& out, std::span<const Column> columns) const {
    if (!failed(columns)) {
        // Needs at least kGivenColumns + 1 columns, or the unsigned count wraps round. With 10
        // columns this is subspan(7, 2): columns 7 and 8, without the failure in column 9.
        const std::span<const Column> results =
            columns.subspan(kGivenColumns, columns.size() - kGivenColumns - 1);
        for (std::size_t i = 0; i < results.size(); ++i) {
            out += i == 0 ? "" : "\t";
            out += results[i].value.value_or("");
        }
    }
    out += '\n';
}

void RowFormat::appendCsv(std::string& out, std::span<const Column> columns) const {
    std::string shown;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        out += i == 0 ? "" : ",";
        shown.clear();
        appendDisplayable(shown, columns[i].value.value_or(""));
        appendCsvField(out, shown);
    }
    out += "\r\n";
}

void RowFormat::appendJson(std::string& out, std::span<const Column> columns) const {
    std::string shown;
    out += '{';
    for (std::size_t i = 0; i < columns.size(); ++i) {
        out += i == 0 ? "\"" : ",\"";
        // Names go out unescaped here and in the csv header, so they must hold no quotes,
        // backslashes or commas.
        out += columns[i].name;
        out += "\":";
        if (columns[i].value) {
            shown.clear();
            appendDisplayable(shown, *columns[i].value);
            appendJsonString(out, shown);
        } else {
            out += "null";
        }
    }
    out += "}\n";
}

}  // namespace adc::cli
