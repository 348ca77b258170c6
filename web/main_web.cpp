// The page's entry point: the first argument comes from the query string (`?/ik`), the
// program starts its window, with the details panel under it, and hands the loop to the
// browser; closing the window ends the program and leaves the page empty. A failure no event
// handled ends it with the last-resort report, as on the desktop.
#include <cstdlib>
#include <memory>
#include <string>

#include "shell/failure_report.h"
#include "shell/program.h"
#include "ui/toolkit.h"
#include "web/details_web.h"
#include "web/dom.h"
#include "web/web.h"

namespace {

std::unique_ptr<adc::TClassMainForm_1237DD0> network;

void reportLastResort(std::exception_ptr failure) {
    adc::toolkit::showMessage(nullptr, adc::lastResortReport(failure, "adc-calculator"),
                              adc::Text(), adc::toolkit::MessageStyle::Error);
}

void loopEnded(std::exception_ptr failure) {
    adc::details::end();
    network.reset();
    if (failure) {
        reportLastResort(failure);
    }
}

// The query string as the program's one argument, quoted as the desktop program quotes each
// of its own.
std::string commandLine() {
    char* fromThePage = adc_dom_argument();
    const std::string argument = fromThePage;
    std::free(fromThePage);
    std::string line = "\"adc-calculator.html\"";
    if (!argument.empty()) {
        line += " \"" + argument + "\"";
    }
    return line;
}

}  // namespace

int main() {
    try {
        network = adc::startProgram(commandLine());
        if (network) {
            adc::details::start(*network);
            adc::toolkit::web::runLoop(&loopEnded);
        }
    } catch (...) {
        adc::details::end();
        network.reset();
        reportLastResort(std::current_exception());
    }
    adc::toolkit::web::programStartedNow();
    return 0;
}
