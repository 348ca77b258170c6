#pragma once

// The editable drop-down list (combo box) as the standard Win32 control behaves, apart from any
// window system. A backend whose own control behaves otherwise keeps the list here and hands in
// the field, wherever it lives, with each thing the user does; what changes in the field comes
// back through it.

#include <vector>

#include "network/tdata.h"
#include "ui/field.h"

namespace adc::toolkit {

class DropDown {
  public:
    void addItem(const Text& item);
    // No items, and none selected.
    void clear();
    const std::vector<Text>& items() const { return items_; }
    int selected() const { return selected_; }
    bool isOpen() const { return open_; }

    // The first item that begins with `text`, or -1; an empty text begins none.
    int firstBeginningWith(const Text& text) const;

    // The user changed the field. A closed list loses its selection; an open one selects the
    // first item that begins with the text. Right after a pick by the keys or the mouse, the
    // list is left alone once.
    void edited(const Field& field);
    // Up (-1) or Down (1), open or closed: the next item, shown selected in the field; from
    // none, the first item that begins with the field's text, or else the first of all.
    void step(Field& field, int by);
    // Selects the first item that begins with the field's text and shows it selected; with
    // none, nothing is selected and the field keeps its text and its selection.
    void open(Field& field);
    // Keeps the selection; one the keys moved to in the open list is a pick by the keys.
    void close();
    // Alt+Down.
    void toggle(Field& field);
    // Closes the list on the selection it had when it opened; the field keeps its text, and a
    // pick the keys made in the list still keeps the next change. False if the list was
    // closed already.
    bool closeByClickElsewhere();
    // The list closes with its combo box's focus, and everything else stays as it was.
    void focusLost();
    // Opens the list with its button and clicks `index`; the next change of the field keeps
    // that pick, as after a pick by the keys.
    void pickWithMouse(Field& field, int index);
    // Selects `index`, -1 for none, as the program does; the field shows it selected.
    void choose(Field& field, int index);

  private:
    void show(Field& field, int index);

    std::vector<Text> items_;
    int selected_ = -1;
    bool open_ = false;
    bool movedInList_ = false;   // since it opened, by Up or Down rather than by typing
    bool pickedByKeys_ = false;  // the next change of the field keeps the selection
    int selectedWhenOpened_ = -1;
};

}  // namespace adc::toolkit
