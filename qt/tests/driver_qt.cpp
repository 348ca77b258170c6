#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qsessionmanager_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtGui/qpa/qplatformsessionmanager.h>
#include <malloc.h>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "qt/backend_qt.h"
#include "qt/controls_qt.h"
#include "ui/cp1251.h"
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

namespace {

constexpr int kFocusWaitMilliseconds = 2000;

// An open list takes the keyboard while it is up.
QWidget* keyboardTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    }
    return QApplication::focusWidget();
}

// The control a keystroke goes to. On a loaded machine the window manager may not have given
// the window its focus back yet (after a list closes, say): wait for it, as a user's keystroke
// would, rather than hand QtTest no widget, which it answers by aborting the process.
QWidget* awaitKeyboardTarget(const char* gesture) {
    if (!pumpUntil([] { return keyboardTarget() != nullptr; }, kFocusWaitMilliseconds)) {
        throw HarnessError(std::string("no control took the keyboard for ") + gesture + " in " +
                           std::to_string(kFocusWaitMilliseconds) + " ms");
    }
    return keyboardTarget();
}

Qt::Key qtKey(Key key, bool shift) {
    switch (key) {
        case Key::Tab:
            return shift ? Qt::Key_Backtab : Qt::Key_Tab;
        case Key::Space:
            return Qt::Key_Space;
        case Key::Enter:
            return Qt::Key_Return;
        case Key::Up:
            return Qt::Key_Up;
        case Key::Down:
        case Key::OpenList:
            return Qt::Key_Down;
        case Key::Left:
            return Qt::Key_Left;
        case Key::Right:
            return Qt::Key_Right;
        case Key::Home:
            return Qt::Key_Home;
        case Key::End:
            return Qt::Key_End;
        case Key::Escape:
            return Qt::Key_Escape;
        case Key::Backspace:
            return Qt::Key_Backspace;
        case Key::SelectAll:
            return Qt::Key_A;
    }
    return Qt::Key_unknown;
}

}  // namespace

void pressKey(Key key, bool shift) {
    QWidget* target = awaitKeyboardTarget("a key");
    Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    if (key == Key::OpenList) {
        modifiers |= Qt::AltModifier;
    }
    if (key == Key::SelectAll) {
        modifiers |= Qt::ControlModifier;
    }
    QTest::keyClick(target, qtKey(key, shift), modifiers);
    pump();
}

void pasteOver(NativeWindow* window, const Text& text) {
    window->widget->activateWindow();
    window->widget->setFocus(Qt::OtherFocusReason);
    QApplication::clipboard()->setText(QString::fromStdString(utf8FromCp1251(text)));
    QTest::keyClick(window->widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->widget, Qt::Key_V, Qt::ControlModifier);
    pump();
}

void typeKeys(const Text& text) {
    QTest::keyClicks(awaitKeyboardTarget("typing"), QString::fromStdString(utf8FromCp1251(text)));
    pump();
}

void typeOver(NativeWindow* window, const Text& text) {
    window->widget->activateWindow();
    window->widget->setFocus(Qt::OtherFocusReason);
    QWidget* field = QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                            : window->widget.data();
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        field = combo->lineEdit();  // a combo box's field is a widget of its own
    }
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
    }
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, qt::toQString(text));
    pump();
}

void chooseItem(NativeWindow* combo, int index) {
    static_cast<qt::ComboWidget*>(combo->widget.data())->choose(index);
    pump();
}

namespace {

// A click as the window system delivers one: to the window, which hands it to an open list
// first, as a pointer grab would.
void clickThroughWindow(QWidget* target, QPoint at) {
    QWidget* top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, target->mapTo(top, at));
    pump();
    // Then the pointer rests far from the window, as the Windows driver leaves it: where it
    // stood, a list opened later would follow it. The window system moves it there, outside
    // every window of the program, where QtTest would only warn of an event out of its window.
    QWidget* main = QApplication::activeWindow() != nullptr ? QApplication::activeWindow() : top;
    QCursor::setPos(main->mapToGlobal(QPoint(main->width() + 500, main->height() + 500)));
    pump();
}

}  // namespace

void clickText(NativeWindow* control) {
    QWidget* target = control->widget;
    if (auto* combo = qobject_cast<QComboBox*>(target)) {
        target = combo->lineEdit();
    }
    clickThroughWindow(target, target->rect().center());
}

void pickWithMouse(NativeWindow* combo, int index) {
    auto* box = qobject_cast<QComboBox*>(combo->widget.data());
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    clickThroughWindow(box, arrow.center());
    QAbstractItemView* list = box->view();
    if (!pumpUntil([list] { return list->isVisible(); }, 1000)) {
        return;
    }
    // The open list ignores a release for a double-click's time, so that the press that opened
    // it cannot pick; a person's second click comes later than that too.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    const QPoint item = list->visualRect(box->model()->index(index, 0)).center();
    clickThroughWindow(list->viewport(), item);
    pumpUntil([list] { return !list->isVisible(); }, 1000);
}

void pasteAtCaret(const Text& text) {
    QApplication::clipboard()->setText(QString::fromStdString(utf8FromCp1251(text)));
    QTest::keyClick(awaitKeyboardTarget("a paste"), Qt::Key_V, Qt::ControlModifier);
    pump();
}

void requestClose(NativeWindow* window) {
    window->widget->close();
    pump();
}

void forgetQuit() {
    core::state().quitReceived = false;
}

std::string visibleTextUtf8(NativeWindow* window) {
    QWidget* widget = window->widget;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return utf8(combo->currentText());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return utf8(edit->text());
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        return utf8(button->text());
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return utf8(label->text());
    }
    return utf8(widget->windowTitle());
}

Size textExtent(NativeWindow* window, const Text& text) {
    const QFontMetrics metrics(window->widget->font());
    const QString caption = QString::fromStdString(utf8FromCp1251(text));
    return {metrics.horizontalAdvance(caption), metrics.height()};
}

Color pixel(NativeWindow* window, Point client) {
    const QImage image = window->widget->grab().toImage();
    const QRgb value = image.pixel(client.x, client.y);
    return rgb(static_cast<std::uint8_t>(qRed(value)), static_cast<std::uint8_t>(qGreen(value)),
               static_cast<std::uint8_t>(qBlue(value)));
}

std::vector<Color> pixels(NativeWindow* window) {
    const QImage image = window->widget->grab().toImage();
    std::vector<Color> shown;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb value = image.pixel(x, y);
            shown.push_back(rgb(static_cast<std::uint8_t>(qRed(value)),
                                static_cast<std::uint8_t>(qGreen(value)),
                                static_cast<std::uint8_t>(qBlue(value))));
        }
    }
    return shown;
}

namespace {

Picture pictureOf(const QImage& image) {
    Picture picture{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb value = image.pixel(x, y);
            picture.pixels.push_back(rgb(static_cast<std::uint8_t>(qRed(value)),
                                         static_cast<std::uint8_t>(qGreen(value)),
                                         static_cast<std::uint8_t>(qBlue(value))));
        }
    }
    return picture;
}

}  // namespace

Picture clientPicture(NativeWindow* window) {
    return pictureOf(window->widget->grab().toImage());
}

Picture textAreaPicture(NativeWindow* control) {
    QWidget* widget = control->widget;
    QRect area = widget->rect();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        widget = combo->lineEdit();  // the list's field
        area = widget->rect();
    } else if (qobject_cast<QLineEdit*>(widget) != nullptr) {
        area = area.adjusted(2, 2, -2, -2);  // the sunken edge's two pixels each side
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        area = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    return pictureOf(widget->grab(area).toImage());
}

namespace {

std::optional<QPalette> savedPalette;

// Close to KDE's Breeze Dark: light grey text on near-black window, field and button colours.
QPalette darkPalette() {
    const QColor text(0xfc, 0xfc, 0xfc);
    QPalette dark(text, QColor(0x29, 0x2c, 0x30), QColor(0x40, 0x46, 0x4c),
                  QColor(0x10, 0x11, 0x12), QColor(0x2f, 0x34, 0x3f), text,
                  QColor(0xff, 0xff, 0xff), QColor(0x14, 0x16, 0x18), QColor(0x20, 0x23, 0x26));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::AlternateBase, QColor(0x1d, 0x1f, 0x22));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    dark.setColor(QPalette::HighlightedText, text);
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6e, 0x71, 0x75));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6e, 0x71, 0x75));
    return dark;
}

}  // namespace

void useDarkColors() {
    toolkit::startUp();
    savedPalette = QApplication::palette();
    QApplication::setPalette(darkPalette());
    pump();
}

void restoreColors() {
    if (savedPalette) {
        QApplication::setPalette(*savedPalette);
        savedPalette.reset();
        pump();
    }
}

// The heap in use rather than the resident set: pages that the allocator touches come and go
// with the machine's load, by more than a leak of a few hundred bytes an action would show.
long processMemoryKib() {
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

Color resolve(Color color) {
    if (color.system == SystemColor::None) {
        return color;
    }
    const QPalette palette = QApplication::palette();
    QPalette::ColorRole role = QPalette::Base;
    switch (color.system) {
        case SystemColor::ButtonFace:
            role = QPalette::Window;
            break;
        case SystemColor::ButtonText:
            role = QPalette::WindowText;
            break;
        case SystemColor::WindowText:
            role = QPalette::Text;
            break;
        default:
            break;
    }
    const QColor c = palette.color(role);
    return rgb(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

Rect clientArea(NativeWindow* window) {
    return {0, 0, window->widget->width(), window->widget->height()};
}

std::vector<std::string> listItemsUtf8(NativeWindow* combo) {
    const auto* box = qobject_cast<QComboBox*>(combo->widget.data());
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) {
        items.push_back(utf8(box->itemText(i)));
    }
    return items;
}

bool listIsOpen(NativeWindow* combo) {
    return qobject_cast<QComboBox*>(combo->widget.data())->view()->isVisible();
}

int pickedItem(NativeWindow* combo) {
    return qobject_cast<QComboBox*>(combo->widget.data())->currentIndex();
}

int caretPosition(NativeWindow* edit) {
    return qobject_cast<QLineEdit*>(edit->widget.data())->cursorPosition();
}

bool selectionIsEmpty(NativeWindow* edit) {
    return !qobject_cast<QLineEdit*>(edit->widget.data())->hasSelectedText();
}

namespace {

Role roleOf(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Window:
            return Role::Frame;
        case QAccessible::ComboBox:
            return Role::ComboBox;
        case QAccessible::EditableText:
            return Role::EditableText;
        case QAccessible::PushButton:
            return Role::PushButton;
        case QAccessible::StaticText:
            return Role::Label;
        case QAccessible::Indicator:
            return Role::Indicator;
        default:
            return Role::Other;
    }
}

// The state changes Qt hands to assistive technology, by the widget they concern.
std::vector<QObject*>& stateChangesSeen() {
    static std::vector<QObject*> seen;
    return seen;
}

void noteStateChange(QAccessibleEvent* event) {
    if (event->type() == QAccessible::StateChanged) {
        stateChangesSeen().push_back(event->object());
    }
}

}  // namespace

// A lamp reads as a read-only check box that takes no focus: the indicator of a window system
// whose screen reader has none.
Accessible accessibleOf(NativeWindow* window) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(window->widget);
    if (read == nullptr) {
        return {};
    }
    const QAccessible::State state = read->state();
    const bool indicator =
        read->role() == QAccessible::CheckBox && state.readOnly != 0 && state.focusable == 0;
    return {indicator ? Role::Indicator : roleOf(read->role()), utf8(read->text(QAccessible::Name)),
            utf8(read->text(QAccessible::Value)), state.checked != 0};
}

LabelledBy labelledBy(NativeWindow* control) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control->widget);
    const auto labels = read->relations(QAccessible::Label);
    if (labels.isEmpty()) {
        return {true, nullptr};
    }
    auto* label = qobject_cast<QWidget*>(labels.first().first->object());
    return {true, qt::recordOf(label)};
}

std::vector<int> accessibleStateChanges(const std::vector<NativeWindow*>& windows,
                                        const std::function<void()>& action) {
    // Qt tells assistive technology only while it is active, as the platform makes it once
    // one connects.
    QPlatformAccessibility* platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    const bool wasActive = platform->isActive();
    platform->setActive(true);
    stateChangesSeen().clear();
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(noteStateChange);
    action();
    pump();
    QAccessible::installUpdateHandler(previous);
    platform->setActive(wasActive);
    std::vector<int> counts;
    for (NativeWindow* window : windows) {
        counts.push_back(static_cast<int>(std::count(
            stateChangesSeen().begin(), stateChangesSeen().end(), window->widget.data())));
    }
    return counts;
}

namespace {

// Stands in for the platform's session manager and notes whether the program cancelled the
// end of the session.
class SessionManagerStandIn final : public QPlatformSessionManager {
  public:
    SessionManagerStandIn() : QPlatformSessionManager(QString(), QString()) {}
    void cancel() override { cancelled = true; }
    bool cancelled = false;
};

}  // namespace

bool askEndSession(NativeWindow*) {
    // The query takes the platform's own road: its session manager commits the application's
    // data, and Qt asks the program through the session manager it made at start.
    QSessionManager* session = QGuiApplicationPrivate::instance()->session_manager;
    auto* sessionPrivate = static_cast<QSessionManagerPrivate*>(QObjectPrivate::get(session));
    SessionManagerStandIn standIn;
    QPlatformSessionManager* platform =
        std::exchange(sessionPrivate->platformSessionManager, &standIn);
    standIn.appCommitData();
    sessionPrivate->platformSessionManager = platform;
    return !standIn.cancelled;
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

double devicePixelRatio(NativeWindow* window) {
    return window->widget->devicePixelRatioF();
}

bool sendResolutionChange(NativeWindow*, int, Rect) {
    return false;  // Qt moves a window between screens itself, keeping its logical size
}

void switchAwayAndBack(NativeWindow* window, const std::function<void()>& whileAway) {
    QWidget other;
    other.show();
    other.activateWindow();
    other.setFocus();
    QApplication::setActiveWindow(&other);
    pump();
    if (whileAway) {
        whileAway();
    }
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
            // Only a box the window system shows and Qt has painted counts as seen.
            if (box != nullptr && box->isVisible() && box->windowHandle() != nullptr &&
                box->windowHandle()->isExposed()) {
                box->repaint();
                seen.shown = true;
                seen.textUtf8 = utf8(box->text());
                seen.ownedBy = box->parentWidget() == owner;
                seen.warning = box->icon() == QMessageBox::Warning;
                box->accept();
                watcher.stop();
                return;
            }
        }
    });
    watcher.start(5);
    action();
    watcher.stop();
    return seen;
}

}  // namespace adc::toolkit::testing
