#pragma once

#include <string>
#include <string_view>

#include "network/tdata.h"

namespace adc {

// Windows code page 1251, the encoding of every text inside the program. Source literals
// are UTF-8 and come in through cp1251FromUtf8; a window system that does not speak 1251
// gets its texts through the other direction. Characters 1251 cannot hold become '?'.
char32_t cp1251ToUnicode(unsigned char byte);
char unicodeToCp1251(char32_t c);
Text cp1251FromUtf8(std::string_view utf8);
std::string utf8FromCp1251(const Text& text);

}  // namespace adc
