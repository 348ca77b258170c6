/*
 * Picks one argument out of a raw command line by walking it from the left, skipping separators
 * and then taking an argument until the wanted one is reached. The scanner works on views into the
 * caller's line; only the result is copied.
 */
#include "shell/first_argument.h"

#include <cstddef>

namespace adc {

namespace {

constexpr char kQuote = '"';

bool isSeparator(unsigned char c) {
    return c >= 1 && c <= 32;
}

class CommandLineScanner {
  public:
    explicit CommandLineScanner(std::string_view line) : line_(line.substr(0, line.find('\0'))) {}

    void skipSeparators() {
        while (pos_ < line_.size()) {
            if (isSeparator(static_cast<unsigned char>(line_[pos_]))) {
                ++pos_;
            } else if (line_.compare(pos_, 2, "\"\"") == 0) {
                pos_ += 2;
            } else {
                return;
            }
        }
    }

    std::string_view nextArgument() {
        const std::size_t start = pos_;
        bool quoted = false;
        // Stops on the blank without consuming it. Quotes may open mid-argument: a"b c"d is one
        // argument.
        for (; pos_ < line_.size(); ++pos_) {
            const auto c = static_cast<unsigned char>(line_[pos_]);
            if (c == kQuote) {
                quoted = !quoted;
            } else if (c <= 32 && !quoted) {
                break;
            }
        }
        return line_.substr(start, pos_ - start);
    }

  private:
    std::string_view line_;
    std::size_t pos_ = 0;
};

std::string_view withoutOuterQuotes(std::string_view argument) {
    // A lone quote is both first and last character; without the size check the length would wrap
    // below zero.
    if (argument.size() >= 2 && argument.front() == kQuote && argument.back() == kQuote) {
        return argument.substr(1, argument.size() - 2);
    }
    return argument;
}

}  // namespace

std::string commandLineArgument(std::string_view commandLine, int n) {
    CommandLineScanner scanner(commandLine);
    std::string_view argument;
    for (int i = 0; i <= n; ++i) {
        scanner.skipSeparators();
        argument = scanner.nextArgument();
    }
    return std::string(withoutOuterQuotes(argument));
}

}  // namespace adc
