#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "network/tdata.h"

namespace adc {

// What the window says when a calculation fails, in the program's code page: names the
// failure, so that an engineer knows the inputs were out of range rather than wrong.
//   overflow -> "Ошибка вычисления: переполнение (число вне диапазона)."
Text calculationFailureMessage(const std::exception_ptr& failure);
// True for the failures the window reports and survives: the arithmetic's own.
bool isCalculationFailure(const std::exception_ptr& failure);

// The last-resort report of an error nothing else handled: its kind, the module, the address
// where it arose (when known) and its text.
Text lastResortReport(const std::string& kind, const std::string& module,
                      const std::string& address, const std::string& text);
// The same for an exception caught at the entry point, or one that ended in std::terminate.
// The kinds the program can raise are named as written in C++ (std::out_of_range, say);
// any other by the nearest of them it derives from, std::exception at the least.
Text lastResortReport(const std::exception_ptr& failure, const std::string& module);
// The same for a crash that is no C++ exception (an access violation, say): its code in eight
// upper-case hexadecimal digits, its address in lower-case ones, one per nibble of a pointer.
//   0xC0000005 at 0x14000ab12 -> "Exception 0xC0000005 in module M at 000000014000ab12.
//                                 The program has to close."
Text crashReport(std::uint32_t code, std::uintptr_t address, const std::string& module);

}  // namespace adc
