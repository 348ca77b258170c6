#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "qt/backend_qt.h"
#include "ui/tests/driver.h"

namespace adc::toolkit::testing {

namespace {

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

void pump() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool pumpUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        pump();
        if (done()) {
            return true;
        }
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QTest::qWait(10);
    }
}

void click(NativeWindow* window) {
    QTest::mouseClick(window->widget, Qt::LeftButton, Qt::NoModifier,
                      window->widget->rect().center());
    pump();
}

void pressKey(Key key, bool shift) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) {
        return;
    }
    const Qt::Key code = key == Key::Tab     ? (shift ? Qt::Key_Backtab : Qt::Key_Tab)
                         : key == Key::Space ? Qt::Key_Space
                                             : Qt::Key_Return;
    QTest::keyClick(target, code, shift ? Qt::ShiftModifier : Qt::NoModifier);
    pump();
}

void typeOver(NativeWindow* window, const Text& text) {
    toolkit::setFocus(window);
    QWidget* field = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                            : window->widget.data();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
    }
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, qt::toQString(text));
    pump();
}

void chooseItem(NativeWindow* combo, int index) {
    qobject_cast<QComboBox*>(combo->widget.data())->setCurrentIndex(index);
    pump();
}

void requestClose(NativeWindow* window) {
    window->widget->close();
    pump();
}

void forgetQuit() {
    qt::backend().quitReceived = false;
}

std::string visibleTextUtf8(NativeWindow* window) {
    return utf8(qt::toQString(toolkit::text(window)));
}

Size textExtent(NativeWindow* window, const Text& text) {
    const QFontMetrics metrics(window->widget->font());
    return {metrics.horizontalAdvance(qt::toQString(text)), metrics.height()};
}

Color pixel(NativeWindow* window, Point client) {
    const QImage image = window->widget->grab().toImage();
    const QRgb value = image.pixel(client.x, client.y);
    return rgb(static_cast<std::uint8_t>(qRed(value)), static_cast<std::uint8_t>(qGreen(value)),
               static_cast<std::uint8_t>(qBlue(value)));
}

Color resolve(Color color) {
    const QColor c = qt::toQColor(color);
    return rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

Rect clientArea(NativeWindow* window) {
    return {0, 0, window->widget->width(), window->widget->height()};
}

int itemsShownWhenOpen(NativeWindow* combo) {
    return qobject_cast<QComboBox*>(combo->widget.data())->maxVisibleItems();
}

int caretPosition(NativeWindow* edit) {
    return qobject_cast<QLineEdit*>(edit->widget.data())->cursorPosition();
}

bool selectionIsEmpty(NativeWindow* edit) {
    return !qobject_cast<QLineEdit*>(edit->widget.data())->hasSelectedText();
}

bool askEndSession(NativeWindow* window) {
    return window->events->endSessionAllowed();
}

int fontCharacterHeight(NativeWindow* window) {
    return window->widget->font().pixelSize();
}

bool iconHasSize(const char* resourceName, int pixels) {
    const QImage image(QStringLiteral(":/icons/%1-%2.png")
                           .arg(QString::fromLatin1(resourceName).toLower())
                           .arg(pixels));
    return image.width() == pixels && image.depth() == 32;
}

bool hasBigIcon(NativeWindow* window) {
    return !window->widget->windowIcon().isNull();
}

void switchAwayAndBack(NativeWindow* window) {
    QWidget other;
    other.show();
    other.activateWindow();
    other.setFocus();
    QApplication::setActiveWindow(&other);
    pump();
    QApplication::setActiveWindow(window->widget);
    pump();
}

Frame frameOf(NativeWindow* window) {
    const Qt::WindowFlags flags = window->widget->windowFlags();
    const bool fixed = window->widget->minimumSize() == window->widget->maximumSize();
    return {!fixed, flags.testFlag(Qt::WindowMinimizeButtonHint),
            flags.testFlag(Qt::WindowMaximizeButtonHint), flags.testFlag(Qt::WindowTitleHint),
            flags.testFlag(Qt::WindowCloseButtonHint)};
}

SeenMessage watchMessageBox(NativeWindow* expectedOwner, const std::function<void()>& action) {
    toolkit::startUp();
    SeenMessage seen;
    QWidget* owner = expectedOwner != nullptr ? expectedOwner->widget.data() : nullptr;
    // The box is modal inside `action`; a timer in its own event loop finds it and presses OK.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            if (box != nullptr && box->isVisible()) {
                seen.shown = true;
                seen.textUtf8 = utf8(box->text());
                seen.ownedBy = box->parentWidget() == owner;
                box->accept();
                watcher.stop();
                return;
            }
        }
    });
    watcher.start(20);
    action();
    watcher.stop();
    return seen;
}

}  // namespace adc::toolkit::testing
