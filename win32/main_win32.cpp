// The Windows program's entry point and its last-resort error report.
#include <cstdio>
#include <string>

#include "shell/failure_report.h"
#include "shell/program.h"
#include "win32/backend_win32.h"

namespace {

std::string moduleName() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string full(path);
    return full.substr(full.find_last_of("\\/") + 1);
}

void showReport(const adc::Text& report) {
    adc::toolkit::showMessage(nullptr, report, adc::Text(), adc::toolkit::MessageStyle::Error);
}

// Crashes that are not C++ exceptions (an access violation, say) end here.
LONG WINAPI reportUnhandled(EXCEPTION_POINTERS* info) {
    char code[16];
    char address[24];
    std::snprintf(code, sizeof code, "0x%08lX", info->ExceptionRecord->ExceptionCode);
    std::snprintf(address, sizeof address, "%p", info->ExceptionRecord->ExceptionAddress);
    showReport(adc::lastResortReport(std::string("Exception ") + code, moduleName(), address,
                                     "The program has to close."));
    ExitProcess(1);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    SetUnhandledExceptionFilter(&reportUnhandled);
    try {
        return adc::runProgram(GetCommandLineA());
    } catch (...) {
        showReport(adc::lastResortReport(std::current_exception(), moduleName()));
        return 1;
    }
}
