#include "qt/controls_qt.h"

#include <qdrawutil.h>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <utility>

namespace adc::toolkit::qt {

ComboWidget::ComboWidget(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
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
        }
        pickedFromList_ = !typed;
    });
    // Moving through the open list leaves the typed text behind.
    connect(view()->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!followingTyping_) {
            keepTyped_ = false;
        }
    });
    view()->installEventFilter(this);
}

void ComboWidget::showPopup() {
    keepTyped_ = false;
    pickedFromList_ = false;
    lineEdit()->selectAll();  // what is typed into the open list replaces the field
    QComboBox::showPopup();
    if (currentIndex() < 0) {
        view()->selectionModel()->clear();
        view()->setCurrentIndex(QModelIndex());
    }
}

// While the list is open it has the keyboard; what would type goes to the field, as in the
// standard control, where the field keeps the keyboard and the list follows it.
bool ComboWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool edits = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                           (!key->text().isEmpty() && key->text().at(0).isPrint());
        if (edits) {
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(lineEdit(), &copy);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboWidget::edited(const QString& text) {
    if (std::exchange(pickedFromList_, false)) {
        return;  // the first change after a pick leaves the list alone
    }
    const bool listOpen = view()->isVisible();
    const int pick = listOpen && !text.isEmpty() ? findText(text, Qt::MatchStartsWith) : -1;
    const int cursor = lineEdit()->cursorPosition();
    setCurrentIndex(pick);  // replaces the field's text, which stays as typed
    setEditText(text);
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

EditWidget::Selection EditWidget::current() const {
    return hasSelectedText() ? Selection{selectionStart(), selectionLength()}
                             : Selection{cursorPosition(), 0};
}

int EditWidget::selectionBegin() const {
    return kept_ ? kept_->start : current().start;
}

void EditWidget::placeCaret(int position) {
    kept_.reset();
    deselect();
    setCursorPosition(position);
}

void EditWidget::focusOutEvent(QFocusEvent* event) {
    const Selection before = current();
    QLineEdit::focusOutEvent(event);
    kept_ = before;
}

void EditWidget::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (const std::optional<Selection> kept = std::exchange(kept_, std::nullopt)) {
        setSelection(kept->start, kept->length);
    }
}

}  // namespace adc::toolkit::qt
