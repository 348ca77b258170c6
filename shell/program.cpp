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
    toolkit::NativeWindow* owner = network != nullptr ? network->mainForm().native() : nullptr;
    toolkit::showMessage(owner, calculationFailureMessage(failure),
                         cp1251FromUtf8("Калькулятор АЦП"), toolkit::MessageStyle::Warning);
    return true;
}

}  // namespace

void installCalculationFailureReport() {
    toolkit::setEventFailureHandler(&reportCalculationFailure);
}

int runProgram(std::string_view commandLine) {
    if (firstArgument(commandLine) == "/ik") {
        toolkit::showMessage(nullptr, cp1251FromUtf8("Сделано в Tavrel."), "Tavrel Info",
                             toolkit::MessageStyle::Plain);
        return 0;
    }
    installCalculationFailureReport();
    TClassMainForm_1237DD0 network;
    network.mainForm().start();
    toolkit::runMessageLoop();
    return 0;
}

}  // namespace adc
