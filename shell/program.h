#pragma once

#include <string_view>

namespace adc {

// The whole run after the libraries have started: the information switch, or building the
// network, showing the window and running it until it closes. Returns the exit code; an
// error it cannot handle escapes to the caller's last-resort report.
int runProgram(std::string_view commandLine);

// From now on a calculation that fails with an overflow or an invalid operation is reported
// in a message box owned by the main window, and the window goes on.
void installCalculationFailureReport();

}  // namespace adc
