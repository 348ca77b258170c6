// The Linux program's entry point and its last-resort error report.
#include <string>

#include "shell/failure_report.h"
#include "shell/program.h"
#include "ui/toolkit.h"

namespace {

// The shell reads a command line the way Windows hands it over; rebuild one from argv with
// every argument quoted, so that each comes back whole.
std::string commandLine(int argc, char** argv) {
    std::string line;
    for (int i = 0; i < argc; ++i) {
        line += (i == 0 ? "\"" : " \"") + std::string(argv[i]) + "\"";
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return adc::runProgram(commandLine(argc, argv));
    } catch (...) {
        adc::toolkit::showMessage(nullptr,
                                  adc::lastResortReport(std::current_exception(), "adc-calculator"),
                                  adc::Text(), adc::toolkit::MessageStyle::Error);
        return 1;
    }
}
