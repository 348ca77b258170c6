// The cost of a click in the Windows program, through the real window, form and element
// network: from the button's notification up to the result field's text set, and the whole
// mouse press and release through the message loop up to the new text painted. Beside them,
// two yardsticks of the window layer: a plain SendMessage to a standard window, and the same
// message to a control of the program, which every control's subclassing adds to.
// Wall-clock time: under Wine a call into the server blocks the thread without using its
// processor.
#include <benchmark/benchmark.h>

#include <string>

#include "shell/network_form.h"
#include "shell/program.h"
#include "win32/backend_win32.h"

namespace {

constexpr char kExpected[] = "51.2";  // 1 V of 5 V at 8 bits

// The calculator's window, shown, with a voltage typed and both lists picked.
class Calculator {
  public:
    Calculator() {
        adc::installCalculationFailureReport();
        network_.mainForm().start();
        adc::toolkit::setText(network_.voltageEdit().native(), "1");
        SendMessageW(network_.rangeCombo().native()->hwnd, CB_SETCURSEL, 1, 0);  // 5 V
        SendMessageW(network_.bitsCombo().native()->hwnd, CB_SETCURSEL, 1, 0);   // 8 bits
        adc::toolkit::win32::drainMessages();
    }

    // What the button sends its window when it is clicked, by the mouse or the keyboard.
    void notify() {
        SendMessageW(network_.mainForm().native()->hwnd, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                     reinterpret_cast<LPARAM>(button()));
    }

    // As the mouse does it: both messages come through the queue, and the loop's step
    // handles them and the paints they cause.
    void click() {
        PostMessageW(button(), WM_LBUTTONDOWN, MK_LBUTTON, kCentre);
        PostMessageW(button(), WM_LBUTTONUP, 0, kCentre);
        adc::toolkit::win32::drainMessages();
    }

    adc::toolkit::NativeWindow* result() { return network_.resultEdit().native(); }
    HWND control() { return network_.voltageEdit().native()->hwnd; }

  private:
    static constexpr LPARAM kCentre = MAKELPARAM(45, 15);  // the button is 90 x 30
    HWND button() { return network_.calcButton().native()->hwnd; }

    adc::TClassMainForm_1237DD0 network_;
};

// Each run starts from an empty result field and has to leave the code in it.
template <void (Calculator::*press)()>
void clickToResult(benchmark::State& state, Calculator* calculator) {
    adc::toolkit::setText(calculator->result(), "");
    for (auto _ : state) {
        (calculator->*press)();
    }
    adc::toolkit::win32::drainMessages();
    const adc::Text shown = adc::toolkit::text(calculator->result());
    if (shown != kExpected) {
        state.SkipWithError(("the clicks showed \"" + shown + "\"").c_str());
    }
}

void sendMessage(benchmark::State& state, HWND window) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(SendMessageW(window, WM_NULL, 0, 0));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Calculator calculator;
    HWND plain = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    benchmark::RegisterBenchmark("click_to_result", clickToResult<&Calculator::notify>, &calculator)
        ->UseRealTime();
    benchmark::RegisterBenchmark("mouse_click_to_result_painted", clickToResult<&Calculator::click>,
                                 &calculator)
        ->UseRealTime();
    benchmark::RegisterBenchmark("send_message/standard_window", sendMessage, plain)->UseRealTime();
    benchmark::RegisterBenchmark("send_message/program_control", sendMessage, calculator.control())
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DestroyWindow(plain);
    return 0;
}
