#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/line_splitter.h"
#include "cli/options.h"

namespace adc::cli {
namespace {

using Lines = std::vector<std::pair<std::string, bool>>;

Lines split(const std::vector<std::string>& chunks) {
    Lines lines;
    LineSplitter splitter;
    const auto onLine = [&lines](std::string_view line, bool cut) {
        lines.emplace_back(line, cut);
    };
    for (const std::string& chunk : chunks) {
        splitter.feed(chunk, onLine);
    }
    splitter.finish(onLine);
    return lines;
}

TEST(LineSplitter, KeepsEveryRowApartWhateverTheChunks) {
    const std::string longest(LineSplitter::kLongestLine, '7');
    struct Row {
        std::vector<std::string> chunks;
        Lines lines;
    };
    const std::vector<Row> rows{
        {{"1\n2\r\n3"}, {{"1", false}, {"2", false}, {"3", false}}},
        {{"1", "\r", "\n", "2", "\n"}, {{"1", false}, {"2", false}}},  // CRLF across chunks
        {{"\n\n"}, {{"", false}, {"", false}}},
        {{""}, {}},
        {{"\r"}, {{"\r", false}}},  // a lone CR is no line end
        {{std::string("a\0b\xff\n", 5)}, {{std::string("a\0b\xff", 4), false}}},
        {{longest + "\r\n", "x"}, {{longest, false}, {"x", false}}},
        {{longest, "8\n9"}, {{longest, true}, {"9", false}}},
        {{longest + longest + "\r\n"}, {{longest, true}}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(split(row.chunks), row.lines) << row.chunks.front().substr(0, 20);
    }
}

std::variant<Options, UsageError> parse(std::vector<std::string> words) {
    words.insert(words.begin(), "adc-code");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    return parseOptions(static_cast<int>(words.size()), argv.data(), Language::English);
}

TEST(Options, ReadTheConverterAndTheInputs) {
    const auto parsed =
        parse({"--umax=5", "-n", "24", "--format", "csv", "--details", "--", "-1", "2"});
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    const Options& o = std::get<Options>(parsed);
    EXPECT_EQ(o.umax, "5");
    EXPECT_EQ(o.bits, "24");
    EXPECT_EQ(o.format, Format::Csv);
    EXPECT_TRUE(o.details);
    EXPECT_EQ(o.inputs, (std::vector<std::string>{"-1", "2"}));
    // The window reads any text; then so do the options.
    EXPECT_TRUE(std::holds_alternative<Options>(parse({"-u", "abc", "-n", "", "--as-window"})));
    EXPECT_TRUE(std::holds_alternative<Options>(parse({"--help"})));
}

TEST(Options, RefuseWhatCannotBeMeant) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> rows{
        {{"-n", "8", "1"}, "the maximum signal is missing: give --umax"},
        {{"-u", "3.3", "1"}, "the bit depth is missing: give --bits"},
        {{"-u", "3.3V", "-n", "8"}, "the maximum signal is not a number: 3.3V"},
        {{"-u", "3.3", "-n", "eight"}, "the bit depth is not a number: eight"},
        {{"-u", "1", "-n", "8", "--format", "xml"}, "the format is text, csv or json, not: xml"},
        {{"-u", "1", "-n", "8", "--from-code", "--details"},
         "--details is for voltages, not with --from-code"},
        {{"-u", "1", "-n", "8", "-1"}, "unknown option, or an option without its value: -1"},
        {{"-u", "1", "-n"}, "unknown option, or an option without its value: -n"},
        {{"--colour", "-u", "1", "-n", "8"},
         "unknown option, or an option without its value: --colour"},
    };
    for (const auto& [words, message] : rows) {
        const auto parsed = parse(words);
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << message;
        EXPECT_EQ(std::get<UsageError>(parsed).message, message);
    }
}

}  // namespace
}  // namespace adc::cli
