// The control library on Qt 6 Widgets: the main window is a plain QWidget of our own, the
// controls QComboBox (editable), QLineEdit, QPushButton and QLabel, and the lamp a QWidget
// painted by its element.
//
// Implements the whole interface but for what Qt has no notion of:
// - edge styles: no QWidget offers the extended frames, so setEdgeStyle leaves the control's
//   own (no element of the program asks for one);
// - character sets: Qt fonts cover Unicode, so the charset of a FontSpec is not used;
// - the drop-down's size rule of old common controls: the list shows up to its count.
#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QWindow>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include <langinfo.h>

#include "qt/backend_qt.h"
#include "qt/controls_qt.h"
#include "ui/field.h"

namespace adc::toolkit {

void paintLamp(NativeWindow& lamp, QWidget& widget);  // drawing_qt.cpp

namespace qt {

namespace {

const char* const kRecordProperty = "adcNativeWindow";

// The main window: a close request goes to its element, which ends the loop itself.
class MainWidget final : public QWidget {
  public:
    explicit MainWidget(NativeWindow& record) : record_(record) {}

    // The window manager tells the frame's size only after the window is shown: keep the
    // outer size whenever it does. The place is the user's and the window manager's once the
    // window has opened at the top-left corner.
    void fitOuterSize() {
        const Size outer = record_.outerSize;
        if (outer.width == 0 || outer.height == 0) {
            return;
        }
        const QMargins frame =
            windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
        const QSize client(outer.width - frame.left() - frame.right(),
                           outer.height - frame.top() - frame.bottom());
        if (size() != client) {
            setFixedSize(client);
        }
    }

  protected:
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        fitOuterSize();
    }
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        core::guarded([this] { record_.events->closeRequested(); });
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::ActivationChange) {
            if (isActiveWindow()) {
                core::guarded([this] { record_.events->activated(); });
            } else {
                NativeWindow* focused = focusedWindow();
                core::guarded([&] { record_.events->deactivated(focused); });
            }
        }
        QWidget::changeEvent(event);
    }

  private:
    NativeWindow& record_;
};

// The lamp: painted by its element, clicks reported to it.
class LampWidget final : public QWidget {
  public:
    LampWidget(QWidget* parent, NativeWindow& record) : QWidget(parent), record_(record) {}

  protected:
    void paintEvent(QPaintEvent*) override { paintLamp(record_, *this); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint())) {
            core::guarded([this] { record_.events->clicked(); });
        }
    }

  private:
    NativeWindow& record_;
};

bool isArrow(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
}

// Offers every Tab and Shift+Tab in a window of ours to that window's element first, and keeps
// the arrow keys from moving the focus off a button: the focus moves only by Tab and the mouse.
class KeyFilter final : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        NativeWindow* top = widget != nullptr ? recordOf(widget->window()) : nullptr;
        if (top == nullptr || !top->isMain) {
            return false;
        }
        if (isArrow(key->key())) {
            return qobject_cast<QPushButton*>(widget) != nullptr;
        }
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
            return false;
        }
        const bool shift =
            key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) != 0;
        bool taken = false;
        core::guarded([&] { taken = top->events->tabPressed(shift); });
        if (taken) {
            // Focus moved by the keyboard shows, on a button too.
            top->widget->setAttribute(Qt::WA_KeyboardFocusChange);
        }
        return taken;
    }
};

// The palette roles behind a window's background and text colours, from the application's
// palette as it is now.
void applyBackground(NativeWindow* window) {
    QPalette palette = window->widget->palette();
    palette.setColor(QPalette::Window, toQColor(window->background));
    palette.setColor(QPalette::Base, toQColor(window->background));
    window->widget->setPalette(palette);
}

void applyTextColor(NativeWindow* window) {
    QPalette palette = window->widget->palette();
    palette.setColor(QPalette::WindowText, toQColor(window->textColor));
    palette.setColor(QPalette::Text, toQColor(window->textColor));
    window->widget->setPalette(palette);
}

// A widget keeps the roles set on it whatever the application's palette becomes: when the user
// chooses another scheme while the window is open, every window of ours reads its system
// colours again, as Windows draws with the system colours of the moment.
class PaletteFollower final : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
            for (QWidget* widget : QApplication::allWidgets()) {
                if (NativeWindow* window = recordOf(widget)) {
                    applyBackground(window);
                    applyTextColor(window);
                }
            }
        }
        return false;
    }
};

NativeWindow* attach(QWidget* widget, NativeWindow* record) {
    record->widget = widget;
    widget->setProperty(kRecordProperty, QVariant::fromValue(static_cast<void*>(record)));
    core::attached(record);
    QObject::connect(widget, &QObject::destroyed, [record] {
        core::gone(record);
        delete record;
    });
    return record;
}

QWidget* makeControl(QWidget* parent, ControlKind kind, NativeWindow& record) {
    switch (kind) {
        case ControlKind::ComboBox:
            return new ComboWidget(parent);
        case ControlKind::Edit:
            return new EditWidget(parent);
        case ControlKind::Button: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            button->setDefault(false);
            QObject::connect(button, &QPushButton::clicked,
                             [&record] { core::guarded([&record] { record.events->clicked(); }); });
            return button;
        }
        case ControlKind::Label: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);  // an ampersand stays an ampersand
            label->setMargin(0);
            label->setIndent(0);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::Lamp:
            return new LampWidget(parent, record);
    }
    return new QWidget(parent);
}

}  // namespace

NativeWindow* recordOf(const QWidget* widget) {
    return widget == nullptr
               ? nullptr
               : static_cast<NativeWindow*>(widget->property(kRecordProperty).value<void*>());
}

QColor toQColor(Color color) {
    switch (color.system) {
        case SystemColor::None:
            break;
        case SystemColor::ButtonFace:
            return QApplication::palette().color(QPalette::Window);
        case SystemColor::WindowBackground:
            return QApplication::palette().color(QPalette::Base);
        // The texts on those two.
        case SystemColor::ButtonText:
            return QApplication::palette().color(QPalette::WindowText);
        case SystemColor::WindowText:
            return QApplication::palette().color(QPalette::Text);
    }
    return QColor(color.red, color.green, color.blue);
}

}  // namespace qt

WindowRecord& recordOf(NativeWindow* window) {
    return *window;
}

namespace qt {
namespace {

// What Qt says while it starts, held back: when it finds no display, its own words (advice to
// reinstall the program) would only mislead.
struct HeldMessage {
    QtMsgType type;
    QString text;
};
std::vector<HeldMessage>& heldMessages() {
    static std::vector<HeldMessage> held;
    return held;
}

// Without a display Qt ends the process; the program says what it needs instead, and ends
// with 1.
void holdOrReportNoDisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        heldMessages().push_back({type, message});
        return;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && *wayland != '\0') {
        std::fprintf(
            stderr,
            "adc-calculator needs a graphical display: WAYLAND_DISPLAY=%s could not be used.\n",
            wayland);
    } else if (display == nullptr || *display == '\0') {
        std::fprintf(stderr, "adc-calculator needs a graphical display, and DISPLAY is not set.\n");
    } else {
        std::fprintf(stderr,
                     "adc-calculator needs a graphical display: DISPLAY=%s could not be opened.\n",
                     display);
    }
    std::_Exit(1);
}

// Xlib writes the window's legacy title in the locale's encoding, which cannot hold Cyrillic
// under the C locale; its UTF-8 twin can.
void useUtf8Characters() {
    if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
}

}  // namespace
}  // namespace qt

void startUp() {
    static bool started = false;
    if (started) {
        return;
    }
    if (QApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "adc-calculator";
        static char* argv[] = {name, nullptr};
        const QtMessageHandler qtsOwn = qInstallMessageHandler(qt::holdOrReportNoDisplay);
        new QApplication(argc, argv);  // lives as long as the process
        qInstallMessageHandler(qtsOwn);
        for (const qt::HeldMessage& message : std::exchange(qt::heldMessages(), {})) {
            qtsOwn(message.type, QMessageLogContext(), message.text);
        }
        qt::useUtf8Characters();
    }
    // The faces the window asks for, or metric-compatible ones where they are missing.
    QFont::insertSubstitutions("MS Sans Serif",
                               {"Microsoft Sans Serif", "Liberation Sans", "Arimo"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo"});
    qApp->installEventFilter(new qt::KeyFilter);
    qApp->installEventFilter(new qt::PaletteFollower);
    qt::installAccessibility();
    started = true;
}

NativeWindow* createMainWindow(WindowEvents& events) {
    startUp();
    auto* record = new NativeWindow{};
    record->events = &events;
    record->isMain = true;
    auto* widget = new qt::MainWidget(*record);
    // A title bar with the system menu and close box; no sizing, no minimise or maximise.
    widget->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, widget,
                     [record](QSessionManager& manager) {
                         bool allowed = true;
                         core::guarded([&] { allowed = record->events->endSessionAllowed(); });
                         if (!allowed) {
                             manager.cancel();
                         }
                     });
    return qt::attach(widget, record);
}

NativeWindow* createControl(NativeWindow* parent, ControlKind kind, WindowEvents& events) {
    auto* record = new NativeWindow{};
    record->events = &events;
    record->kind = kind;
    QWidget* widget = qt::makeControl(parent->widget, kind, *record);
    widget->hide();
    return qt::attach(widget, record);
}

void destroyWindow(NativeWindow* window) {
    delete window->widget.data();
}

void setBackground(NativeWindow* window, Color color) {
    window->background = color;
    qt::applyBackground(window);
    window->widget->setAutoFillBackground(window->kind == ControlKind::Label || window->isMain);
}

void setPosition(NativeWindow* window, Point topLeft) {
    window->widget->move(topLeft.x, topLeft.y);
}

void setOuterSize(NativeWindow* window, Size size) {
    QWidget* widget = window->widget;
    if (window->isMain) {
        window->outerSize = {size.width != 0 ? size.width : widget->frameGeometry().width(),
                             size.height != 0 ? size.height : widget->frameGeometry().height()};
        static_cast<qt::MainWidget*>(widget)->fitOuterSize();
        return;
    }
    widget->resize(size.width != 0 ? size.width : widget->width(),
                   size.height != 0 ? size.height : widget->height());
}

void setLook3D(NativeWindow* window, Look3D look) {
    if (auto* edit = dynamic_cast<qt::EditWidget*>(window->widget.data())) {
        edit->setSunken(look == Look3D::Sunken);
    }
}

void setEdgeStyle(NativeWindow*, EdgeStyle) {}

void setEnabled(NativeWindow* window, bool enabled) {
    window->widget->setEnabled(enabled);
}

void setFont(NativeWindow* window, const FontSpec& font, int pixelHeight) {
    QFont qfont(qt::toQString(font.face));
    qfont.setPixelSize(pixelHeight);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikeOut);
    window->widget->setFont(qfont);
    window->textColor = font.color;
    qt::applyTextColor(window);
    core::holdsFont(window);
}

void raiseHidden(NativeWindow* window) {
    window->widget->raise();
    window->widget->hide();
}

void setVisible(NativeWindow* window, bool visible) {
    window->widget->setVisible(visible);
    if (visible && window->isMain) {
        window->widget->move(0, 0);
        static_cast<qt::MainWidget*>(window->widget.data())->fitOuterSize();
        window->widget->activateWindow();
    }
}

bool isVisible(NativeWindow* window) {
    return window->widget->isVisible();
}

bool isEnabled(NativeWindow* window) {
    return window->widget->isEnabled();
}

Rect outerRect(NativeWindow* window) {
    const QRect r = window->isMain ? window->widget->frameGeometry() : window->widget->geometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void setIcon(NativeWindow* window, const char* resourceName) {
    const QString base =
        QStringLiteral(":/icons/%1-").arg(QString::fromLatin1(resourceName).toLower());
    QIcon icon;
    for (int size : {16, 32, 48}) {
        icon.addFile(base + QString::number(size) + ".png", QSize(size, size));
    }
    window->widget->setWindowIcon(icon);
    core::holdsIcon(window);
}

void setText(NativeWindow* window, const Text& text) {
    const QString value = qt::toQString(text);
    QWidget* widget = window->widget;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setEditText(value);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        button->setText(value);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(value);
    } else {
        widget->setWindowTitle(value);
    }
}

Text text(NativeWindow* window) {
    QWidget* widget = window->widget;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return qt::fromQString(combo->currentText());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return qt::fromQString(edit->text());
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        return qt::fromQString(button->text());
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return qt::fromQString(label->text());
    }
    return qt::fromQString(widget->windowTitle());
}

Size measureText(NativeWindow* window, const Text& text) {
    const QFontMetrics metrics(window->widget->font());
    return {metrics.horizontalAdvance(qt::toQString(text)), metrics.height()};
}

void setFocus(NativeWindow* window) {
    window->widget->activateWindow();
    window->widget->setFocus(Qt::OtherFocusReason);
}

NativeWindow* focusedWindow() {
    return core::nearestRecord(
        QApplication::focusWidget(), [](QWidget* w) { return w->parentWidget(); },
        [](QWidget* w) { return qt::recordOf(w); });
}

namespace {
qt::ComboWidget* comboOf(NativeWindow* window) {
    return static_cast<qt::ComboWidget*>(window->widget.data());  // made so in makeControl
}
QLineEdit* editOf(NativeWindow* window) {
    return qobject_cast<QLineEdit*>(window->widget.data());
}
}  // namespace

void clearItems(NativeWindow* combo) {
    comboOf(combo)->clearChoices();
}

void addItem(NativeWindow* combo, const Text& item) {
    comboOf(combo)->addChoice(item);
}

int itemCount(NativeWindow* combo) {
    return comboOf(combo)->count();
}

int selectedIndex(NativeWindow* combo) {
    return comboOf(combo)->chosen();
}

Text itemText(NativeWindow* combo, int index) {
    return qt::fromQString(comboOf(combo)->itemText(index));
}

void setDropDownCount(NativeWindow* combo, int count) {
    comboOf(combo)->setMaxVisibleItems(count);
}

void setTextLimit(NativeWindow* edit, int limit) {
    editOf(edit)->setMaxLength(editLimit(limit));
}

// Every edit is an EditWidget (makeControl).
int selectionStart(NativeWindow* edit) {
    return static_cast<qt::EditWidget*>(edit->widget.data())->selectionBegin();
}

void setCaret(NativeWindow* edit, int position) {
    static_cast<qt::EditWidget*>(edit->widget.data())->placeCaret(position);
}

void invalidate(NativeWindow* window) {
    window->widget->update();
}

void runUntilQuit() {
    if (!quitReceived()) {
        QApplication::exec();
    }
}

void postQuit() {
    core::quitArrived();
    // Only a running loop may be told: outside one, Qt would keep the request and end the
    // next modal loop (a message box) before it starts.
    if (core::state().loopRunning) {
        QCoreApplication::exit(0);
    }
}

void showMessage(NativeWindow* owner, const Text& text, const Text& caption, MessageStyle style) {
    startUp();
    const QMessageBox::Icon icon = style == MessageStyle::Error     ? QMessageBox::Critical
                                   : style == MessageStyle::Warning ? QMessageBox::Warning
                                                                    : QMessageBox::NoIcon;
    QMessageBox box(icon, qt::toQString(caption), qt::toQString(text), QMessageBox::Ok,
                    owner != nullptr ? owner->widget.data() : nullptr);
    // A Windows box has a plain OK. The style's button icon would also be a new icon every
    // time, and its painted pixmap a new entry in the process-wide pixmap cache: about 1 KB
    // kept for each box until the cache is full.
    for (QAbstractButton* button : box.buttons()) {
        button->setIcon(QIcon());
    }
    box.exec();
}

void exitProcess(int code) {
    std::_Exit(code);
}

// Qt scales each window by its screen's device pixel ratio, so its logical resolution stays
// 96 and the program's own scaling is the identity; the font heights follow it too.
int pixelsPerInch(NativeWindow* window) {
    const QScreen* screen = window->widget != nullptr ? window->widget->screen() : nullptr;
    constexpr int kUsualDpi = 96;  // with no screen at all
    return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchY()) : kUsualDpi;
}

}  // namespace adc::toolkit
