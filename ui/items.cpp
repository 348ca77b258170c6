/*
 * Cuts a text into lines in one forward pass, with `start` at the first character not yet
 * consumed.
 */
#include "ui/items.h"

namespace adc {

std::vector<Text> splitItems(const Text& items) {
    std::vector<Text> lines;
    std::size_t start = 0;
    while (start < items.size()) {
        const std::size_t end = items.find('\r', start);
        // Without a further break, the rest is the last item.
        if (end == Text::npos) {
            lines.push_back(items.substr(start));
            break;
        }
        lines.push_back(items.substr(start, end - start));
        start = end + 1;
        if (start < items.size() && items[start] == '\n') {
            ++start;
        }
    }
    return lines;
}

}  // namespace adc
