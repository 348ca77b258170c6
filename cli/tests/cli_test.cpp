/*
 * Tests the reading side of the command line tool: cutting text into lines, parsing options and
 * decoding binary words. The cases are mostly tables of input and expected result, run in a loop
 * that names the failing row. Two helpers adapt the code under test: split() gathers what a
 * LineSplitter reports through its callback, and parse() builds the argc and argv that
 * parseOptions takes. Messages are compared whole and in English, so a change of wording must be
 * made here as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/line_splitter.h"
#include "cli/options.h"
#include "cli/word_format.h"

namespace adc::cli {
namespace {

using Lines = std::vector<std::pair<std::string, bool>>;

Lines split(const std::vector<std::string>& chunks) {
    Lines lines;
    LineSplitter splitter;
    // Stores a copy of the line as a string, so the result does not depend on how long the
    // splitter keeps the viewed bytes.
    const auto onLine = [&lines](std::string_view line, bool cut) {
        lines.emplace_back(line, cut);
    };
    for (const std::string& chunk : chunks) {
        splitter.feed(chunk, onLine);
    }
    // Delivers a last line that has no line end, such as the "3" of "1\n2\r\n3".
    splitter.finish(onLine);
    return lines;
}

TEST(LineSplitter, KeepsEveryRowApartWhateverTheChunks) {
    const std::string longest(LineSplitter::kLongestLine, '7');
    struct Row {
        std::vector<std::string> chunks;
        Lines lines;
    };
    // The flag tells whether the line was cut. The last rows test the limit: exactly kLongestLine
    // characters pass whole even with CRLF after them, while one more character, here in the next
    // chunk, gives the first kLongestLine characters marked as cut, and the following line is
    // unharmed.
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
        // Shows only the first 20 characters, as some chunks are as long as the longest line.
        // front() needs a first chunk, so empty input is written as one empty chunk.
        EXPECT_EQ(split(row.chunks), row.lines) << row.chunks.front().substr(0, 20);
    }
}

// Takes the words by value because getopt_long wants writable char pointers. The program name goes
// in before any pointer is taken, since an insertion could move the strings. argc leaves out the
// closing null pointer, and the result owns its strings, so it outlives the words.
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
    // Mixes the spellings `--umax=5` and `-n 24`; the "--" is what lets "-1" through as an input
    // instead of an option.
    const auto parsed =
        parse({"--umax=5", "-n", "24", "--format", "csv", "--details", "--", "-1", "2"});
    // Stops the test here on a refusal; std::get would otherwise throw.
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
    // The window's converter stays the window's as long as only Umax and N are given: 8.5 bits
    // are no converter, but the window computes with them.
    EXPECT_TRUE(std::holds_alternative<Options>(parse({"-u", "1", "-n", "8.5"})));
}

TEST(Options, DescribeTheConverter) {
    // The "+" must be replaced, not kept: "+2.5" gives the bottom "-2.5".
    const Options bipolar = std::get<Options>(parse({"-u", "+2.5", "-n", "16", "--bipolar"}));
    EXPECT_EQ(bipolar.umin, "-2.5");
    EXPECT_EQ(bipolar.coding, Coding::TwosComplement);  // the default on a symmetric range
    EXPECT_TRUE(bipolar.converterGiven);
    // "-2.5" directly after --umin is taken as its value, although it starts with a dash.
    const Options offset = std::get<Options>(
        parse({"-u", "2.5", "--umin", "-2.5", "-n", "16", "--coding", "offset-binary", "--rounding",
               "nearest", "--top-code-at-full-scale", "--from-code", "--input-format", "u16be"}));
    EXPECT_EQ(offset.coding, Coding::OffsetBinary);
    EXPECT_EQ(offset.rounding, Rounding::Nearest);
    EXPECT_TRUE(offset.topCodeAtFullScale);
    ASSERT_TRUE(offset.inputFormat);
    EXPECT_EQ(offset.inputFormat->bytes, 2u);
    EXPECT_FALSE(offset.inputFormat->isSigned);
    EXPECT_TRUE(offset.inputFormat->bigEndian);
    // --details calls for the exact converter without counting as a description of it:
    // converterGiven stays false, yet the coding is filled in.
    const Options window = std::get<Options>(parse({"-u", "3.3", "-n", "8", "--details"}));
    EXPECT_FALSE(window.converterGiven);
    EXPECT_EQ(window.coding, Coding::Binary);
}

TEST(Words, ReadEveryWidthAndOrder) {
    struct Row {
        const char* format;
        std::string bytes;
        std::int64_t asSigned;
        std::uint64_t asUnsigned;
    };
    // Both readings are checked on the same bytes, whatever the format's letter, as neither
    // function looks at isSigned. For 80 01 in s16be the unsigned word is 0x8001 and the signed
    // one 32769 - 65536 = -32767. Strings with zero bytes carry an explicit length, or they would
    // end at the first zero.
    const Row rows[] = {
        {"s8", "\x80", -128, 0x80},
        {"u8", "\x7F", 127, 0x7F},
        {"s16le", "\xFF\xFF", -1, 0xFFFF},
        {"s16be", "\x80\x01", -32767, 0x8001},
        {"u16le", "\x34\x12", 0x1234, 0x1234},
        {"s24le", std::string("\x00\x00\x80", 3), -8388608, 0x800000},
        {"u24be", "\x12\x34\x56", 0x123456, 0x123456},
        {"s32be", std::string("\x80\x00\x00\x00", 4), INT64_C(-2147483648), 0x80000000u},
        {"u32le", "\xFF\xFF\xFF\x7F", 2147483647, 0x7FFFFFFFu},
    };
    for (const Row& row : rows) {
        const std::optional<WordFormat> format = readWordFormat(row.format);
        ASSERT_TRUE(format) << row.format;
        // Must hold before the words are read, since both functions read format->bytes bytes
        // without a check.
        ASSERT_EQ(format->bytes, row.bytes.size()) << row.format;
        const auto* bytes = reinterpret_cast<const unsigned char*>(row.bytes.data());
        EXPECT_EQ(signedWord(bytes, *format), row.asSigned) << row.format;
        EXPECT_EQ(unsignedWord(bytes, *format), row.asUnsigned) << row.format;
    }
    // Near misses: no width, no byte order, an order on a single byte, an unsupported width, a
    // wrong first letter, capitals, and one letter too many.
    for (const char* name :
         {"", "s", "s16", "s8le", "u64le", "f32le", "s16LE", "x16le", "s16lee"}) {
        EXPECT_FALSE(readWordFormat(name)) << name;
    }
}

TEST(Options, RefuseWhatCannotBeMeant) {
    // Where a message is about a value, the value as typed ends it. With `-u -1 --bipolar` the
    // bottom becomes "1", above the maximum, so the range is empty. 8.5 bits are refused here
    // because --details needs the exact converter, and "-1" without "--" before it is read as an
    // option.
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
        // a converter that cannot be
        {{"-u", "1", "-n", "8", "--bipolar", "--umin", "-1"},
         "--bipolar sets the bottom of the range: give it or --umin, not both"},
        {{"-u", "1", "-n", "8", "--umin", "1"},
         "the maximum signal must lie above the bottom of the range (--umin)"},
        {{"-u", "-1", "-n", "8", "--bipolar"},
         "the maximum signal must lie above the bottom of the range (--umin)"},
        {{"-u", "1", "-n", "8.5", "--details"},
         "the bit depth must be a whole number from 1 to 64"},
        {{"-u", "1", "-n", "65", "--from-code"},
         "the bit depth must be a whole number from 1 to 64"},
        {{"-u", "1", "-n", "8", "--umin", "-0.5", "--coding", "twos-complement"},
         "a signed coding needs a range symmetric about 0: give --bipolar"},
        {{"-u", "1", "-n", "1", "--bipolar", "--top-code-at-full-scale"},
         "a signed coding of 1 bit has no step with the top code at full scale"},
        {{"-u", "1e400", "-n", "8", "--details"},
         "the maximum signal has too many digits to compute exactly"},
        {{"-u", "1", "-n", "8", "--coding", "gray"},
         "the coding is binary, offset-binary, twos-complement or sign-magnitude, not: gray"},
        {{"-u", "1", "-n", "8", "--rounding", "up"}, "the rounding is floor or nearest, not: up"},
        {{"-u", "1", "-n", "8", "--from-code", "--input-format", "s16"},
         "the input format is s8, u8, or s16, u16, s24, u24, s32, u32 with le or be, not: s16"},
        {{"-u", "1", "-n", "8", "--input-format", "s16le"},
         "--input-format reads codes: give --from-code too"},
        {{"-u", "1", "-n", "8", "--from-code", "--input-format", "s16le", "5"},
         "--input-format reads its words from standard input, not from the command line"},
    };
    for (const auto& [words, message] : rows) {
        const auto parsed = parse(words);
        // A row that parses after all ends the whole test, whereas a wrong message is recorded and
        // the loop goes on.
        ASSERT_TRUE(std::holds_alternative<UsageError>(parsed)) << message;
        EXPECT_EQ(std::get<UsageError>(parsed).message, message);
    }
}

}  // namespace
}  // namespace adc::cli
