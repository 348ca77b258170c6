#include "qt/controls_qt.h"

#include <qdrawutil.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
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
    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboWidget::edited);
    setValidator(new SingleLineValidator(this));
    connect(this, &QComboBox::activated, this, [this] {
        const bool typed = std::exchange(keepTyped_, false);
        if (typed) {
            setEditText(typedWhileOpen_);
        } else {
            lineEdit()->selectAll();  // a pick shows selected
        }
        // A click on an item is a pick; the keys mark their own picks as they make them.
        if (std::exchange(clickedOnItem_, false)) {
            pickedFromList_ = !typed;
        }
    });
    // A pick shows in the field selected, so that what is typed next replaces it.
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!typing_ && lineEdit()->hasFocus()) {
            lineEdit()->selectAll();
        }
    });
    // Moving through the open list leaves the typed text behind.
    connect(view()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!followingTyping_) {
            keepTyped_ = false;
        }
    });
    view()->installEventFilter(this);
    lineEdit()->installEventFilter(this);
    view()->window()->installEventFilter(this);  // the open list's own window
    view()->viewport()->installEventFilter(this);
}

void ComboWidget::showPopup() {
    keepTyped_ = false;
    pickedFromList_ = false;
    pickFromTheField();
    pickWhenOpened_ = currentIndex();
    const EditWidget::Selection kept = field()->selection();
    QComboBox::showPopup();
    field()->select(kept);  // Qt's opening drops the selection: a pick's, or the user's own
    // A click elsewhere only closes the open list, as in the standard control; Qt would pass
    // it on to what stands under the mouse.
    view()->window()->setAttribute(Qt::WA_NoMouseReplay);
    if (currentIndex() < 0) {
        view()->selectionModel()->clear();
        view()->setCurrentIndex(QModelIndex());
    }
}

// The field's caret and selection stay as they were when the list closes on the same text, as
// in the standard control, where the field kept the keyboard all along.
void ComboWidget::hidePopup() {
    const QString text = lineEdit()->text();
    const EditWidget::Selection kept = field()->selection();
    QComboBox::hidePopup();
    if (lineEdit()->text() == text) {
        field()->select(kept);
    }
}

EditWidget* ComboWidget::field() const {
    return static_cast<EditWidget*>(lineEdit());  // made so in the constructor
}

// Opening the list picks the first item that begins with the field's text, and shows it;
// with no such item, or an empty field, nothing is picked and the field keeps its text.
void ComboWidget::pickFromTheField() {
    const QString text = lineEdit()->text();
    const int match = firstBeginningWith(text);
    if (match >= 0) {
        showPick(match);
        pickedFromList_ = false;  // opening starts the rule afresh
        return;
    }
    if (currentIndex() >= 0) {
        const EditWidget::Selection kept = field()->selection();
        typing_ = true;
        setCurrentIndex(-1);
        setEditText(text);
        typing_ = false;
        field()->select(kept);
    }
}

// The first item that begins with `text`, or -1; an empty text begins none.
int ComboWidget::firstBeginningWith(const QString& text) const {
    return text.isEmpty() ? -1 : findText(text, Qt::MatchStartsWith);
}

// The control writes a pick's text into the field selected, so that typing replaces it, and
// leaves the pick alone on the field's next change.
void ComboWidget::showPick(int index) {
    typing_ = true;
    if (index != currentIndex()) {
        setCurrentIndex(index);
    }
    setEditText(itemText(index));
    typing_ = false;
    lineEdit()->selectAll();
    pickedFromList_ = true;
}

// A click elsewhere closes the list on the pick it had when it opened; the field keeps what
// the keys or the typing left in it.
void ComboWidget::closedByAClickElsewhere() {
    if (currentIndex() == pickWhenOpened_) {
        return;
    }
    const QString text = lineEdit()->text();
    const EditWidget::Selection kept = field()->selection();
    typing_ = true;
    setCurrentIndex(pickWhenOpened_);
    setEditText(text);
    typing_ = false;
    field()->select(kept);
}

bool ComboWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view()->window() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!view()->window()->rect().contains(press->position().toPoint())) {
            closedByAClickElsewhere();
        }
    }
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) {
        focusedByAPress_ = false;  // a press into the field's text is no first focus
    }
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        clickedOnItem_ = true;
    }
    if (watched == view() && event->type() == QEvent::KeyPress &&
        keyInOpenList(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

// While the list is open it has the keyboard in Qt; in the standard control the field keeps it
// and the list follows. True for a key taken here, false for one Qt's list handles.
bool ComboWidget::keyInOpenList(const QKeyEvent& key) {
    const int code = key.key();
    if (code == Qt::Key_Return || code == Qt::Key_Enter) {
        // Closes on what the keys or the typing picked, the field as it is; Qt's list would
        // stay open on nothing, and write a pick's text over what was typed.
        hidePopup();
        return true;
    }
    if (code == Qt::Key_Tab || code == Qt::Key_Backtab) {
        hidePopup();  // on what the keys picked; the focus moves on as ever
        QKeyEvent copy(key.type(), code, key.modifiers(), key.text());
        QCoreApplication::sendEvent(this, &copy);
        return true;
    }
    const bool arrow = code == Qt::Key_Up || code == Qt::Key_Down;
    if (arrow && key.modifiers().testFlag(Qt::AltModifier)) {
        hidePopup();  // closes on what the keys picked, as the standard list does
        return true;
    }
    if (arrow) {
        step(code == Qt::Key_Down ? 1 : -1);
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

void ComboWidget::keyPressEvent(QKeyEvent* event) {
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (arrow && !(event->modifiers() & Qt::AltModifier)) {
        step(event->key() == Qt::Key_Down ? 1 : -1);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// Up or Down, the list open or closed, picks as it goes: the next item; from none, the first
// item that begins with the field's text, or else the first of all; and at either end the same
// one shown again, selected, as the standard list does. Qt's would stay on nothing, or leave
// the field alone at an end.
void ComboWidget::step(int by) {
    if (count() == 0) {
        return;
    }
    const int fromNone = std::max(firstBeginningWith(lineEdit()->text()), 0);
    const int next =
        currentIndex() < 0 ? fromNone : std::clamp(currentIndex() + by, 0, count() - 1);
    if (view()->isVisible()) {
        view()->setCurrentIndex(model()->index(next, modelColumn()));  // leaves typing behind
    }
    showPick(next);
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

// The combo box itself takes only the presses on its button; the field takes its own.
void ComboWidget::mousePressEvent(QMouseEvent* event) {
    if (std::exchange(focusedByAPress_, false)) {
        beenFocused_ = true;
    }
    QComboBox::mousePressEvent(event);
}

void ComboWidget::edited(const QString& text) {
    if (std::exchange(pickedFromList_, false)) {
        return;  // the first change after a pick leaves the list alone
    }
    const bool listOpen = view()->isVisible();
    const int pick = listOpen ? firstBeginningWith(text) : -1;
    const int cursor = lineEdit()->cursorPosition();
    typing_ = true;
    setCurrentIndex(pick);  // replaces the field's text, which stays as typed
    setEditText(text);
    typing_ = false;
    lineEdit()->setCursorPosition(cursor);
    if (listOpen) {
        followingTyping_ = true;
        view()->setCurrentIndex(pick >= 0 ? model()->index(pick, modelColumn()) : QModelIndex());
        followingTyping_ = false;
        typedWhileOpen_ = text;
        keepTyped_ = true;
    }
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
