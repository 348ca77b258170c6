/*
 * Takes the program from its command line to its exit code. runProgram asks startProgram for a
 * network and runs the message loop only if it gets one; the network belongs to the if statement,
 * so it is destroyed after the loop returns and before the 0 goes back. The failure handler is set
 * before the network is built, so it is in place when the window starts.
 */
#include "shell/program.h"

#include "shell/failure_report.h"
#include "shell/first_argument.h"
#include "shell/network_form.h"
#include "ui/cp1251.h"
#include "ui/toolkit.h"

namespace adc {

namespace {

// A calculation that overflows stops where it failed; the window says so and goes on.
bool reportCalculationFailure(std::exception_ptr failure) {
    if (!isCalculationFailure(failure)) {
        return false;
    }
    TClassMainForm_1237DD0* network = TClassMainForm_1237DD0::instance;
    // Before a network exists the box is shown without an owner.
    toolkit::NativeWindow* owner = network != nullptr ? network->mainForm().native() : nullptr;
    toolkit::showMessage(owner, calculationFailureMessage(failure),
                         cp1251FromUtf8("Калькулятор АЦП"), toolkit::MessageStyle::Warning);
    return true;
}

}  // namespace

void installCalculationFailureReport() {
    toolkit::setEventFailureHandler(&reportCalculationFailure);
}

std::unique_ptr<TClassMainForm_1237DD0> startProgram(std::string_view commandLine) {
    if (firstArgument(commandLine) == "/ik") {
        toolkit::showMessage(nullptr, cp1251FromUtf8("Сделано в Tavrel."), "Tavrel Info",
                             toolkit::MessageStyle::Plain);
        return nullptr;
    }
    installCalculationFailureReport();
    auto network = std::make_unique<TClassMainForm_1237DD0>();
    network->mainForm().start();
    return network;
}

int runProgram(std::string_view commandLine) {
    if (const auto network = startProgram(commandLine)) {
        toolkit::runMessageLoop();
    }
    return 0;
}

}  // namespace adc
