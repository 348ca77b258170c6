#pragma once

#include <memory>
#include <string_view>

#include "shell/network_form.h"

namespace adc {

// The whole run after the libraries have started: the information switch, or building the
// network, showing the window and running it until it closes. Returns the exit code; an
// error it cannot handle escapes to the caller's last-resort report.
int runProgram(std::string_view commandLine);

// The run up to the loop: shows the information box and gives null, or builds the network,
// shows its window and gives it; the caller runs the loop while it lives.
std::unique_ptr<TClassMainForm_1237DD0> startProgram(std::string_view commandLine);

// From now on a calculation that fails with an overflow or an invalid operation is reported
// in a message box owned by the main window, and the window goes on.
void installCalculationFailureReport();

}  // namespace adc
