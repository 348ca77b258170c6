#pragma once

// Qt's controls where they differ from the standard ones the program is defined on: the
// editable drop-down's pick, and the edit's sunken edge.

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <optional>

namespace adc::toolkit::qt {

// A drop-down with an editable field that keeps its list's pick as the standard one does:
// typing while the list is closed takes the pick away; typing while it is open picks the first
// item that begins with the typed text, or none, and the field keeps the typed text when the
// list closes on that pick. The first change of the field after the user picked from the list
// (with the keys or the mouse, not by typing) leaves the pick alone. Opening the list selects
// the field's text, and the list highlights the pick, or nothing, so that the first Down goes
// to the first item.
// Keeps a single-line field on one line as the standard edit does: a pasted text ends at its
// first line break. Qt would keep the breaks, and "1\n2" would read as 12 where Windows
// reads 1.
class SingleLineValidator final : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

// A single-line edit that can have the sunken 3D edge instead of Qt's own flat frame, and that
// keeps its selection while another control has the focus, as the standard edit does: Qt's
// drops it, and a result written after a click would put the caret at the selection's end.
class EditWidget final : public QLineEdit {
  public:
    // The selection runs from the anchor to the caret; they meet when nothing is selected.
    struct Selection {
        int anchor = 0;
        int caret = 0;
    };
    Selection selection() const;
    void select(Selection selection);
    explicit EditWidget(QWidget* parent);
    void setSunken(bool sunken);
    // Where the selection begins, or the caret when nothing is selected, the focus or not.
    int selectionBegin() const;
    // Nothing selected, the caret at `position`.
    void placeCaret(int position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool sunken_ = false;
    std::optional<Selection> kept_;  // while another control has the focus
};

class ComboWidget final : public QComboBox {
  public:
    explicit ComboWidget(QWidget* parent);
    void showPopup() override;
    void hidePopup() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void edited(const QString& text);
    void step(int by);
    void closedByAClickElsewhere();
    void pickFromTheField();
    int firstBeginningWith(const QString& text) const;
    EditWidget* field() const;
    bool keyInOpenList(const QKeyEvent& key);
    void showPick(int index);

    QString typedWhileOpen_;  // what the field keeps when the list closes on the typed pick
    bool keepTyped_ = false;
    bool followingTyping_ = false;
    bool pickedFromList_ = false;   // by the user, from the list: the next edit keeps the pick
    bool typing_ = false;           // the pick follows what was typed
    bool beenFocused_ = false;      // by the keys, or by a press on the list's button
    bool focusedByAPress_ = false;  // and no press has landed since
    int pickWhenOpened_ = -1;
    bool clickedOnItem_ = false;  // the open list closes on a click on an item
};

}  // namespace adc::toolkit::qt
