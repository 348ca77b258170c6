#pragma once

// Qt's controls where they differ from the standard ones the program is defined on: the
// editable drop-down's pick, and the edit's sunken edge.

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <optional>

#include "network/tdata.h"
#include "ui/drop_down.h"
#include "ui/field.h"

namespace adc::toolkit::qt {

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

// A drop-down with an editable field that keeps the standard control's rules, which a
// `DropDown` holds: Qt's own index and open list only show them. Qt's list would take the
// keyboard while it is open, write a pick's text over what was typed, and pick the item whose
// text was typed when the field loses the focus.
class ComboWidget final : public QComboBox {
  public:
    explicit ComboWidget(QWidget* parent);
    void showPopup() override;
    void hidePopup() override;
    void addChoice(const Text& item);
    void clearChoices();
    int chosen() const { return rules_.selected(); }
    // Selects `index`, -1 for none, as the program does.
    void choose(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    EditWidget* field() const;
    Field fieldNow() const;
    // Shows the rules' selection, in the field and in the open list, and `now` in the field.
    void showRules(const Field& now);
    template <class Change>
    void follow(Change&& change) {
        Field now = fieldNow();
        change(now);
        showRules(now);
    }
    bool keyInOpenList(const QKeyEvent& key);

    DropDown rules_;
    bool beenFocused_ = false;      // by the keys, or by a press on the list's button
    bool focusedByAPress_ = false;  // and no press has landed since
    bool clickedOnItem_ = false;    // the open list closes on a click on an item
};

}  // namespace adc::toolkit::qt
