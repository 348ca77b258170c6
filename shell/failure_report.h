#pragma once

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
// The same for an exception caught at the entry point.
Text lastResortReport(const std::exception_ptr& failure, const std::string& module);

}  // namespace adc
