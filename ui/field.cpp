/*
 * Selects and replaces text in a one-line field, counting positions in characters from 0.
 */
#include "ui/field.h"

#include <algorithm>
#include <cstddef>

namespace adc::toolkit {

void Field::selectWhole() {
    anchor = 0;
    caret = static_cast<int>(text.size());
}

bool Field::replaceSelection(const Text& inserted, int limit) {
    // The caret may stand before the anchor, so the two are put in order first.
    const auto from = static_cast<std::size_t>(std::min(anchor, caret));
    const auto to = static_cast<std::size_t>(std::max(anchor, caret));
    Text kept = inserted.substr(0, inserted.find_first_of("\r\n"));
    const long long untouched = static_cast<long long>(text.size() - (to - from));
    // Signed, so that a text already over the limit leaves room 0 instead of wrapping around.
    const long long room = std::max(static_cast<long long>(limit) - untouched, 0LL);
    kept.resize(std::min(kept.size(), static_cast<std::size_t>(room)));
    // An empty insertion still deletes a selection, which counts as a change.
    if (kept.empty() && from == to) {
        return false;
    }
    text.replace(from, to - from, kept);
    anchor = caret = static_cast<int>(from + kept.size());
    return true;
}

}  // namespace adc::toolkit
