// The Windows program's entry point and its last-resort error reports.
#include <cstdint>
#include <cstdlib>
#include <exception>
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
    showReport(adc::crashReport(
        static_cast<std::uint32_t>(info->ExceptionRecord->ExceptionCode),
        reinterpret_cast<std::uintptr_t>(info->ExceptionRecord->ExceptionAddress), moduleName()));
    ExitProcess(1);
}

}  // namespace

// The terminate handler libstdc++ starts with. Defined here, the program's own takes the place
// of libstdc++'s verbose one, which would print to a console a window program does not have
// and bring the C++ name demangler into the exe: an exception thrown where nothing can catch
// it (out of a destructor, say) gets the same report as one that reaches WinMain.
void __gnu_cxx::__verbose_terminate_handler() {
    if (const std::exception_ptr failure = std::current_exception()) {
        showReport(adc::lastResortReport(failure, moduleName()));
    }
    std::abort();
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    SetUnhandledExceptionFilter(&reportUnhandled);
    try {
        return adc::runProgram(GetCommandLineA());
    } catch (...) {
        showReport(adc::lastResortReport(std::current_exception(), moduleName()));
        return 1;
    }
}
