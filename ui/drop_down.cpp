/*
 * Keeps the items, the selection and the open state of a drop-down list and writes each pick into
 * the caller's field. Picks by keys or mouse set pickedByKeys_, and the next call of edited uses
 * that flag up, so the change that a pick makes in the field does not undo the selection. Typing
 * goes through edited as well, but without the flag it selects by prefix or clears the selection.
 */
#include "ui/drop_down.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace adc::toolkit {

void DropDown::addItem(const Text& item) {
    items_.push_back(item);
}

void DropDown::clear() {
    items_.clear();
    selected_ = -1;
}

int DropDown::firstBeginningWith(const Text& text) const {
    if (text.empty()) {
        return -1;
    }
    const auto begins = [&](const Text& item) { return item.starts_with(text); };
    const auto item = std::find_if(items_.begin(), items_.end(), begins);
    return item == items_.end() ? -1 : static_cast<int>(item - items_.begin());
}

void DropDown::edited(const Field& field) {
    // Reads and clears the flag in one step, so just one change is let through.
    if (std::exchange(pickedByKeys_, false)) {
        return;
    }
    selected_ = open_ ? firstBeginningWith(field.text) : -1;
    movedInList_ = false;
}

void DropDown::step(Field& field, int by) {
    const int last = static_cast<int>(items_.size()) - 1;
    if (last < 0) {
        return;
    }
    const int fromNone = std::max(firstBeginningWith(field.text), 0);
    // Without a selection the direction does not matter. With one, the ends hold: of three items
    // with index 2 selected, Down clamps 3 back to 2.
    show(field, selected_ < 0 ? fromNone : std::clamp(selected_ + by, 0, last));
    movedInList_ = open_;
    pickedByKeys_ = true;
}

void DropDown::open(Field& field) {
    selected_ = firstBeginningWith(field.text);
    if (selected_ >= 0) {
        show(field, selected_);
    }
    open_ = true;
    // Remembered after the prefix match, so closeByClickElsewhere returns to the matched item, or
    // to -1.
    selectedWhenOpened_ = selected_;
    movedInList_ = false;
    pickedByKeys_ = false;
}

void DropDown::close() {
    if (!open_) {
        return;
    }
    open_ = false;
    // A selection that came from opening or typing clears the flag, so the next change of the
    // field is judged afresh.
    pickedByKeys_ = movedInList_ && selected_ >= 0;
}

void DropDown::toggle(Field& field) {
    open_ ? close() : open(field);
}

bool DropDown::closeByClickElsewhere() {
    if (!open_) {
        return false;
    }
    open_ = false;
    selected_ = selectedWhenOpened_;  // a pick by the keys in it still keeps the next change
    return true;
}

void DropDown::focusLost() {
    open_ = false;
}

void DropDown::pickWithMouse(Field& field, int index) {
    open(field);
    show(field, index);
    open_ = false;
    pickedByKeys_ = true;  // a pick by the mouse, which the next change keeps as well
}

void DropDown::choose(Field& field, int index) {
    selected_ = index;
    pickedByKeys_ = false;
    field.text = index >= 0 ? items_.at(static_cast<std::size_t>(index)) : Text();
    field.selectWhole();  // the field shows the item selected, as after any pick
}

// The index must belong to an existing item, as it is not checked here.
void DropDown::show(Field& field, int index) {
    selected_ = index;
    field.text = items_[static_cast<std::size_t>(index)];
    field.selectWhole();
}

}  // namespace adc::toolkit
