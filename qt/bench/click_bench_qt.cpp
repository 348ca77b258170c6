// The cost of a click in the Linux program, through the real window, form and element network:
// from the button's click up to the result field's text set, and a whole mouse press and
// release delivered to the window up to the new text painted. Beside them, a yardstick of the
// window layer: an event sent to a plain widget. Run it with QT_QPA_PLATFORM=offscreen, or on
// a display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "qt/backend_qt.h"
#include "shell/network_form.h"
#include "shell/program.h"

namespace {

constexpr char kExpected[] = "51.2";  // 1 V of 5 V at 8 bits

// The calculator's window, shown, with a voltage typed and both lists picked.
class Calculator {
  public:
    Calculator() {
        adc::installCalculationFailureReport();
        network_.mainForm().start();
        adc::toolkit::setText(network_.voltageEdit().native(), "1");
        combo(network_.rangeCombo())->setCurrentIndex(1);  // 5 V
        combo(network_.bitsCombo())->setCurrentIndex(1);   // 8 bits
        QApplication::processEvents();
    }

    // What the button does when it is clicked, by the mouse or the keyboard.
    void notify() { button()->click(); }

    // As the mouse does it, through the window: press and release, then the paints they cause.
    void click() {
        QWidget* top = button()->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          button()->mapTo(top, button()->rect().center()));
        QApplication::processEvents();
    }

    adc::toolkit::NativeWindow* result() { return network_.resultEdit().native(); }
    QWidget* control() { return network_.voltageEdit().native()->widget; }

  private:
    static QComboBox* combo(adc::WindowedElement& element) {
        return qobject_cast<QComboBox*>(element.native()->widget.data());
    }
    QPushButton* button() {
        return qobject_cast<QPushButton*>(network_.calcButton().native()->widget.data());
    }

    adc::TClassMainForm_1237DD0 network_;
};

// Each run starts from an empty result field and has to leave the code in it.
template <void (Calculator::*press)()>
void clickToResult(benchmark::State& state, Calculator* calculator) {
    adc::toolkit::setText(calculator->result(), "");
    for (auto _ : state) {
        (calculator->*press)();
    }
    QApplication::processEvents();
    const adc::Text shown = adc::toolkit::text(calculator->result());
    if (shown != kExpected) {
        state.SkipWithError(("the clicks showed \"" + shown + "\"").c_str());
    }
}

void sendEvent(benchmark::State& state, QWidget* widget) {
    for (auto _ : state) {
        QEvent nothing(QEvent::None);
        benchmark::DoNotOptimize(QApplication::sendEvent(widget, &nothing));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    adc::toolkit::startUp();
    Calculator calculator;
    QWidget plain;
    benchmark::RegisterBenchmark("click_to_result", clickToResult<&Calculator::notify>, &calculator)
        ->UseRealTime();
    benchmark::RegisterBenchmark("mouse_click_to_result_painted", clickToResult<&Calculator::click>,
                                 &calculator)
        ->UseRealTime();
    benchmark::RegisterBenchmark("send_event/plain_widget", sendEvent, &plain)->UseRealTime();
    benchmark::RegisterBenchmark("send_event/program_control", sendEvent, calculator.control())
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
