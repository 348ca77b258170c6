#pragma once

#include <vector>

#include "network/tdata.h"

namespace adc {

// The list items of a combo box, one per line: a line ends at a carriage return (a line feed
// right after it is skipped); a line feed alone ends nothing; a break at the very end adds
// no empty item, an empty line inside the text does.
//   "4\r\n8\r\n" -> {"4", "8"};  "a\r\rb" -> {"a", "", "b"};  "a\nb" -> {"a\nb"}
std::vector<Text> splitItems(const Text& items);

}  // namespace adc
