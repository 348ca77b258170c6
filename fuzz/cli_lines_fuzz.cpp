// adc-code's handling of standard input: any bytes, cut into chunks of any size, through the
// line splitter and the converter in every format.
//
// An input is a chunk size byte, a repeat byte, then the stream's bytes, repeated that many
// times (up to 256), so that lines run past the longest a line may be.
//
// Checks:
//   - the splitter gives exactly one line per newline, plus one for a last line without its
//     newline, each the bytes between the newlines (a CR before the newline dropped), cut to
//     the longest line and marked as cut exactly when it was longer;
//   - each line makes exactly one row in every format: one output line in text and json, and
//     a failed row is an empty line in text;
//   - the json rows hold no raw control byte, so no row can split or merge in a reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/converter.h"
#include "cli/line_splitter.h"
#include "fuzz/fuzz_check.h"

namespace {

using adc::cli::LineSplitter;
using adc::fuzz::broken;
using adc::fuzz::quoted;

struct Line {
    std::string text;
    bool cut;
};

std::vector<Line> expectedLines(std::string_view stream) {
    std::vector<Line> lines;
    while (!stream.empty()) {
        const std::size_t end = stream.find('\n');
        std::string_view line = stream.substr(0, end);
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const bool cut = line.size() > LineSplitter::kLongestLine;
        lines.push_back({std::string(line.substr(0, LineSplitter::kLongestLine)), cut});
        stream.remove_prefix(end == std::string_view::npos ? stream.size() : end + 1);
    }
    return lines;
}

std::vector<Line> splitInChunks(std::string_view stream, std::size_t chunk) {
    std::vector<Line> lines;
    LineSplitter splitter;
    const auto onLine = [&lines](std::string_view text, bool cut) {
        lines.push_back({std::string(text), cut});
    };
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
        splitter.feed(stream.substr(at, chunk), onLine);
    }
    splitter.finish(onLine);
    return lines;
}

// The rows of all the lines in one format, as written.
std::string convertAll(const std::vector<Line>& lines, adc::cli::Format format) {
    adc::cli::Options options{.umax = "3.3", .bits = "8", .details = true, .format = format};
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    std::FILE* errors = std::fopen("/dev/null", "w");
    {
        adc::cli::Converter converter(options, adc::cli::Language::English, out, errors);
        for (const Line& line : lines) {
            converter.convert(line.text, line.cut);
        }
    }
    std::fclose(errors);
    std::fclose(out);
    std::string written(buffer, size);
    std::free(buffer);
    return written;
}

std::size_t count(std::string_view text, char c) {
    std::size_t n = 0;
    for (const char x : text) {
        n += x == c ? 1 : 0;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t chunk = 1 + data[0] * 7u;
    const std::string_view unit(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string stream;
    for (int i = 0; i <= data[1]; ++i) {
        stream += unit;
    }

    const std::vector<Line> lines = splitInChunks(stream, chunk);
    const std::vector<Line> expected = expectedLines(stream);
    if (lines.size() != expected.size()) {
        broken("one line per newline", __FILE__, __LINE__, quoted(unit.substr(0, 200)));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text != expected[i].text || lines[i].cut != expected[i].cut) {
            broken("a line is the bytes between its newlines", __FILE__, __LINE__,
                   "line " + std::to_string(i + 1) + " of " + quoted(unit.substr(0, 200)));
        }
    }

    const std::string text = convertAll(lines, adc::cli::Format::Text);
    const std::string json = convertAll(lines, adc::cli::Format::Json);
    if (count(text, '\n') != lines.size() || count(json, '\n') != lines.size()) {
        broken("one row per line", __FILE__, __LINE__, quoted(unit.substr(0, 200)));
    }
    for (const char c : json) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n') {
            broken("no raw control byte in json", __FILE__, __LINE__, quoted(unit.substr(0, 200)));
        }
    }
    return 0;
}
