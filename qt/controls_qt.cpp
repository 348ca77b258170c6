#include "qt/controls_qt.h"

#include "qt/backend_qt.h"

#include <qdrawutil.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace adc::toolkit::qt {

ComboWidget::ComboWidget(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setLineEdit(new EditWidget(this));  // keeps its selection while away, as the standard field
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);  // the standard field completes nothing
    // Qt picks the item whose text was typed when the field loses the focus or takes Return;
    // the standard control leaves the pick to the list.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    connect(lineEdit(), &QLineEdit::textEdited, this,
            [this] { follow([this](Field& now) { rules_.edited(now); }); });
    setValidator(new SingleLineValidator(this));
    // The keys never reach Qt's list, so only a click on an item picks here.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (std::exchange(clickedOnItem_, false)) {
            follow([this, index](Field& now) { rules_.pickWithMouse(now, index); });
        }
    });
    view()->installEventFilter(this);
    lineEdit()->installEventFilter(this);
    view()->window()->installEventFilter(this);  // the open list's own window
    view()->viewport()->installEventFilter(this);
}

void ComboWidget::addChoice(const Text& item) {
    rules_.addItem(item);
    // Qt selects the first item added to an empty list; the program starts with none.
    const QSignalBlocker quiet(this);
    const QString text = lineEdit()->text();
    addItem(toQString(item));
    setCurrentIndex(rules_.selected());
    setEditText(text);
}

void ComboWidget::clearChoices() {
    rules_.clear();
    clear();
}

void ComboWidget::choose(int index) {
    follow([this, index](Field& now) { rules_.choose(now, index); });
}

void ComboWidget::showPopup() {
    Field now = fieldNow();
    rules_.open(now);
    QComboBox::showPopup();
    showRules(now);  // Qt's opening drops the field's selection, and highlights its own index
    // A click elsewhere only closes the open list, as in the standard control; Qt would pass
    // it on to what stands under the mouse.
    view()->window()->setAttribute(Qt::WA_NoMouseReplay);
}

// The field's caret and selection stay as they were when the list closes on the same text, as
// in the standard control, where the field kept the keyboard all along.
void ComboWidget::hidePopup() {
    rules_.close();  // nothing when a click elsewhere or the focus's leaving closed it
    const Field now = fieldNow();
    QComboBox::hidePopup();
    showRules(now);
}

EditWidget* ComboWidget::field() const {
    return static_cast<EditWidget*>(lineEdit());  // made so in the constructor
}

Field ComboWidget::fieldNow() const {
    const EditWidget::Selection selection = field()->selection();
    return {fromQString(lineEdit()->text()), selection.anchor, selection.caret};
}

void ComboWidget::showRules(const Field& now) {
    const int selected = rules_.selected();
    {
        const QSignalBlocker quiet(this);
        if (currentIndex() != selected) {
            setCurrentIndex(selected);  // writes the item's text, or none, into the field
        }
    }
    const QString text = toQString(now.text);
    if (lineEdit()->text() != text) {
        setEditText(text);
    }
    field()->select({now.anchor, now.caret});
    if (view()->isVisible()) {
        view()->setCurrentIndex(selected >= 0 ? model()->index(selected, modelColumn())
                                              : QModelIndex());
        if (selected < 0) {
            view()->selectionModel()->clear();
        }
    }
}

bool ComboWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->window() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!view()->window()->rect().contains(press->position().toPoint()) &&
            rules_.closeByClickElsewhere()) {
            showRules(fieldNow());
        }
    }
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        focusedByAPress_ = false;  // a press into the field's text is no first focus
    }
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        clickedOnItem_ = true;
    }
    if (watched == view() && event->type() == QEvent::ShortcutOverride) {
        // Qt's list would pick on Return before the key arrives, and write the pick's text
        // over the field; taken here, the key comes as a key.
        const int code = static_cast<QKeyEvent*>(event)->key();
        if (code == Qt::Key_Return || code == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    if (watched == view() && event->type() == QEvent::KeyPress &&
        keyInOpenList(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

// While the list is open it has the keyboard in Qt; in the standard control the field keeps it
// and the list follows. True for a key taken here, false for one Qt's list handles: Escape and
// F4 close it, as they do in the standard list.
bool ComboWidget::keyInOpenList(const QKeyEvent& key) {
    const int code = key.key();
    const bool arrow = code == Qt::Key_Up || code == Qt::Key_Down;
    if (code == Qt::Key_Return || code == Qt::Key_Enter ||
        (arrow && key.modifiers().testFlag(Qt::AltModifier))) {
        hidePopup();
        return true;
    }
    if (code == Qt::Key_Tab || code == Qt::Key_Backtab) {
        rules_.focusLost();
        hidePopup();
        QKeyEvent copy(key.type(), code, key.modifiers(), key.text());
        QCoreApplication::sendEvent(this, &copy);
        return true;
    }
    if (arrow) {
        follow([this, code](Field& now) { rules_.step(now, code == Qt::Key_Down ? 1 : -1); });
        return true;
    }
    const bool forField = code == Qt::Key_Backspace || code == Qt::Key_Delete ||
                          code == Qt::Key_Left || code == Qt::Key_Right || code == Qt::Key_Home ||
                          code == Qt::Key_End ||
                          (!key.text().isEmpty() && key.text().at(0).isPrint());
    if (forField) {
        QKeyEvent copy(key.type(), code, key.modifiers(), key.text());
        QCoreApplication::sendEvent(lineEdit(), &copy);
        return true;
    }
    return false;
}

// Up and Down step through the list, open or not. Page Up and Page Down do nothing, as in the
// other programs; Qt's list would move by them outside the rules.
void ComboWidget::keyPressEvent(QKeyEvent* event) {
    const int code = event->key();
    const bool arrow = code == Qt::Key_Up || code == Qt::Key_Down;
    if (arrow && !(event->modifiers() & Qt::AltModifier)) {
        follow([this, code](Field& now) { rules_.step(now, code == Qt::Key_Down ? 1 : -1); });
        event->accept();
        return;
    }
    if (code == Qt::Key_PageUp || code == Qt::Key_PageDown) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// The wheel steps through the closed list as Up and Down do, as Qt's own list would.
void ComboWidget::wheelEvent(QWheelEvent* event) {
    const int turn = event->angleDelta().y();
    if (view()->isVisible() || turn == 0) {
        event->ignore();
        return;
    }
    follow([this, turn](Field& now) { rules_.step(now, turn > 0 ? -1 : 1); });
    event->accept();
}

// The first time the list takes the focus other than by the mouse, its whole text is selected,
// as in the standard control; afterwards the field keeps what it had. A press on the list's
// button that brings the focus counts as that first time; a press into the field's text does
// not, nor one on the button while the list has the focus already.
void ComboWidget::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    focusedByAPress_ = reason == Qt::MouseFocusReason;  // Qt focuses before it delivers the press
    const bool byTheMouse = reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason ||
                            reason == Qt::ActiveWindowFocusReason;
    if (!byTheMouse && !std::exchange(beenFocused_, true)) {
        lineEdit()->selectAll();
    }
}

// Qt's open list takes the focus while it shows; any other loss of it closes the list.
void ComboWidget::focusOutEvent(QFocusEvent* event) {
    if (!view()->isVisible()) {
        rules_.focusLost();
    }
    QComboBox::focusOutEvent(event);
}

// The combo box itself takes only the presses on its button; the field takes its own.
void ComboWidget::mousePressEvent(QMouseEvent* event) {
    if (std::exchange(focusedByAPress_, false)) {
        beenFocused_ = true;
    }
    QComboBox::mousePressEvent(event);
}

// Only an insertion can bring a line break, as the field never holds one: it is what lies
// before the caret, so the break and the rest of the inserted text go.
QValidator::State SingleLineValidator::validate(QString& input, int& position) const {
    const auto lineBreak = input.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (lineBreak >= 0 && lineBreak < position) {
        input.remove(lineBreak, position - lineBreak);
        position = static_cast<int>(lineBreak);
    }
    return Acceptable;
}

EditWidget::EditWidget(QWidget* parent) : QLineEdit(parent) {
    setValidator(new SingleLineValidator(this));
}

void EditWidget::setSunken(bool sunken) {
    sunken_ = sunken;
    setFrame(!sunken);
    // The edge takes two pixels on each side; the text keeps one more from it.
    setTextMargins(sunken ? QMargins(3, 2, 2, 2) : QMargins());
    update();
}

void EditWidget::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (sunken_) {
        QPainter painter(this);
        qDrawWinPanel(&painter, rect(), palette(), /*sunken=*/true);
    }
}

EditWidget::Selection EditWidget::selection() const {
    const int caret = cursorPosition();
    if (!hasSelectedText()) {
        return {caret, caret};
    }
    const int start = selectionStart();
    return {caret == start ? start + selectionLength() : start, caret};
}

int EditWidget::selectionBegin() const {
    const Selection shown = kept_ ? *kept_ : selection();
    return std::min(shown.anchor, shown.caret);
}

// The caret at its own end of the selection.
void EditWidget::select(Selection selection) {
    setSelection(selection.anchor, selection.caret - selection.anchor);
}

void EditWidget::placeCaret(int position) {
    kept_.reset();
    deselect();
    setCursorPosition(position);
}

// A single-line edit takes Up and Down as Left and Right, as the standard one does; in a list's
// field they go to the list.
void EditWidget::keyPressEvent(QKeyEvent* event) {
    const bool inList = qobject_cast<QComboBox*>(parentWidget()) != nullptr;
    int key = event->key();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !inList) {
        key = key == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right;
    }
    // Left and Right move the caret from where it stands, a selection or not; Qt's would jump
    // to the selection's edge.
    const bool sideways = key == Qt::Key_Left || key == Qt::Key_Right;
    if (sideways && hasSelectedText() && event->modifiers() == Qt::NoModifier) {
        const int caret = cursorPosition() + (key == Qt::Key_Left ? -1 : 1);
        deselect();
        setCursorPosition(std::clamp(caret, 0, static_cast<int>(text().size())));
        event->accept();
        return;
    }
    if (key != event->key()) {
        QKeyEvent turned(event->type(), key, event->modifiers());
        QLineEdit::keyPressEvent(&turned);
        event->setAccepted(turned.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditWidget::focusOutEvent(QFocusEvent* event) {
    const Selection before = selection();
    QLineEdit::focusOutEvent(event);
    kept_ = before;
}

void EditWidget::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (const std::optional<Selection> kept = std::exchange(kept_, std::nullopt)) {
        select(*kept);
    }
}

}  // namespace adc::toolkit::qt
