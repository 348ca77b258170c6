// Qt's own list answers the wheel and Page Up and Page Down itself. Here the wheel over a closed
// list goes through the shared list rules, and Page Up and Page Down do nothing, as elsewhere.
// First: Qt's headers define emit, a name the network uses.
#include "ui/tests/window_fixture.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include "qt/backend_qt.h"

namespace adc::window_tests {

using toolkit::NativeWindow;

namespace {

// Notches of the wheel over the list's middle; a turn away from the user is positive.
void turnWheel(NativeWindow* combo, int notches) {
    QWidget* widget = combo->widget;
    const QPointF middle = QRectF(widget->rect()).center();
    QWheelEvent wheel(middle, widget->mapToGlobal(middle), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    driver::pump();
}

}  // namespace

TEST_F(Window, TheWheelStepsAClosedListAsTheArrowsDo) {
    NativeWindow* bits = n().bitsCombo().native();
    enter("1", 1, -1);  // 1 V of 5
    struct Turn {
        int notches;
        int picked;
        const char* code;  // the program computes with what the list shows
    };
    // Towards the user from no pick reaches the first item, as Down does; each notch is one.
    for (const Turn turn :
         {Turn{-1, 0, "3.2"}, Turn{-1, 1, "51.2"}, Turn{-1, 2, "204.8"}, Turn{+1, 1, "51.2"}}) {
        turnWheel(bits, turn.notches);
        pressCalc();
        EXPECT_EQ(driver::pickedItem(bits), turn.picked) << "after a turn of " << turn.notches;
        EXPECT_EQ(result(), turn.code) << "after a turn of " << turn.notches;
    }
    EXPECT_EQ(driver::visibleTextUtf8(bits), driver::listItemsUtf8(bits)[1]);
}

TEST_F(Window, PageUpAndPageDownLeaveAListAsItIs) {
    NativeWindow* bits = n().bitsCombo().native();
    driver::chooseItem(bits, 2);
    driver::click(bits);
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
        QTest::keyClick(bits->widget, key);
        driver::pump();
        EXPECT_EQ(driver::pickedItem(bits), 2);
    }
}

}  // namespace adc::window_tests
