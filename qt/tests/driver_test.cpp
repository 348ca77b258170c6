// The Qt driver itself: a keystroke sent while no control has the focus waits for it, as a
// user's would, and never hands QtTest the null widget it aborts on.
// First: Qt's headers define emit, a name the network uses.
#include "ui/tests/window_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "qt/backend_qt.h"

namespace adc::window_tests {

namespace {

QWidget* widgetOf(WindowedElement& element) {
    return element.native()->widget;
}

void dropTheFocus() {
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
    }
    driver::pump();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
}

}  // namespace

TEST_F(Window, KeysWaitForTheFocusToComeBack) {
    QWidget* voltage = widgetOf(n().voltageEdit());
    for (const auto& gesture : {+[] { driver::typeKeys("5"); }, +[] { driver::pasteAtCaret("6"); },
                                +[] { driver::pressKey(Key::Home); }}) {
        dropTheFocus();
        QTimer::singleShot(300, voltage, [voltage] { voltage->setFocus(Qt::OtherFocusReason); });
        gesture();
        EXPECT_EQ(QApplication::focusWidget(), voltage);
    }
    EXPECT_EQ(result(), "");
    EXPECT_EQ(driver::visibleTextUtf8(n().voltageEdit().native()), "56");
    EXPECT_EQ(qobject_cast<QLineEdit*>(voltage)->cursorPosition(), 0);  // Home arrived too
}

TEST_F(Window, KeysWithNoFocusEverGiveAHarnessError) {
    dropTheFocus();
    EXPECT_THROW(driver::typeKeys("5"), driver::HarnessError);
    EXPECT_THROW(driver::pasteAtCaret("5"), driver::HarnessError);
    EXPECT_THROW(driver::pressKey(Key::Tab), driver::HarnessError);
    EXPECT_EQ(driver::visibleTextUtf8(n().voltageEdit().native()), "");
}

}  // namespace adc::window_tests
