#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace adc::cli {

// Cuts a byte stream, handed over in chunks of any size, into lines. A line ends at LF, and a
// CR right before the LF goes with the ending, so CRLF files read as LF files. A last line
// without its newline is still a line, and every byte that is no line ending (NUL and invalid
// UTF-8 included) stays in its line. Only the first kLongestLine bytes of a line are kept,
// so that memory stays bounded whatever comes in; the line is then marked as cut.
//   "1\n2\r\n3" -> "1", "2", "3";  "\n\n" -> "", "";  "" -> nothing;  "\r" -> "\r"
class LineSplitter {
  public:
    static constexpr std::size_t kLongestLine = 65536;

    // Calls onLine(text, cut) for every line that `chunk` completes.
    template <class OnLine>
    void feed(std::string_view chunk, OnLine&& onLine) {
        for (std::size_t end; (end = chunk.find('\n')) != std::string_view::npos;) {
            keep(chunk.substr(0, end));
            deliver(onLine, true);
            chunk.remove_prefix(end + 1);
        }
        keep(chunk);
        pending_ = pending_ || !chunk.empty();
    }

    // Delivers the last line when it had no newline.
    template <class OnLine>
    void finish(OnLine&& onLine) {
        if (pending_) {
            deliver(onLine, false);
        }
    }

  private:
    void keep(std::string_view bytes) {
        const std::size_t room = kLongestLine + 1 - line_.size();  // one more, to see the ending
        if (bytes.size() > room) {
            cut_ = true;
        }
        line_.append(bytes.substr(0, room));
    }

    template <class OnLine>
    void deliver(OnLine& onLine, bool atNewline) {
        std::string_view text = line_;
        if (atNewline && !cut_ && !text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        const bool cut = cut_ || text.size() > kLongestLine;
        onLine(text.substr(0, kLongestLine), cut);
        line_.clear();
        cut_ = false;
        pending_ = false;
    }

    std::string line_;
    bool cut_ = false;
    bool pending_ = false;
};

}  // namespace adc::cli
