// The keyboard and the mouse of the headless control library: keys, typing, pasting and clicks
// into the standard single-line edit and editable drop-down, as headless.h tells.
#include <algorithm>
#include <cstddef>
#include <utility>

#include "headless/backend_headless.h"

namespace adc::toolkit::headless {

namespace {

int length(const NativeWindow* window) {
    return static_cast<int>(window->text.size());
}

bool hasField(const NativeWindow* window) {
    return window->kind == ControlKind::Edit || window->kind == ControlKind::ComboBox;
}

void selectWhole(NativeWindow* window) {
    window->anchor = 0;
    window->caret = length(window);
}

// The first item that begins with `text`, or -1; an empty text begins none.
int firstBeginningWith(const NativeWindow* combo, const Text& text) {
    if (text.empty()) {
        return -1;
    }
    const auto begins = [&](const Text& item) { return item.starts_with(text); };
    const auto item = std::find_if(combo->items.begin(), combo->items.end(), begins);
    return item == combo->items.end() ? -1 : static_cast<int>(item - combo->items.begin());
}

// The field changed by the user. A closed list loses its selection; an open one selects the
// first item that begins with the text. Right after a selection moved by the keys, the list
// is left alone once.
void fieldEdited(NativeWindow* combo) {
    if (std::exchange(combo->pickedByKeys, false)) {
        return;
    }
    combo->selected = combo->listOpen ? firstBeginningWith(combo, combo->text) : -1;
    combo->movedInList = false;
}

// Replaces the selection by `inserted`, up to its first line break and as much as the limit
// leaves room for.
void insert(NativeWindow* window, const Text& inserted) {
    const auto from = static_cast<std::size_t>(std::min(window->anchor, window->caret));
    const auto to = static_cast<std::size_t>(std::max(window->anchor, window->caret));
    Text kept = inserted.substr(0, inserted.find_first_of("\r\n"));
    if (window->kind == ControlKind::Edit) {
        const long room =
            long{window->textLimit} - static_cast<long>(window->text.size() - (to - from));
        kept.resize(std::min(kept.size(), static_cast<std::size_t>(std::max(room, 0L))));
    }
    if (kept.empty() && from == to) {
        return;  // nothing changes, and the control tells nobody
    }
    window->text.replace(from, to - from, kept);
    window->anchor = window->caret = static_cast<int>(from + kept.size());
    if (window->kind == ControlKind::ComboBox) {
        fieldEdited(window);
    }
}

// Takes the selection away, or else the character `by` steps from the caret (1: after it,
// -1: before it).
void erase(NativeWindow* window, int by) {
    const int neighbour = window->caret + by;
    if (window->anchor == window->caret && neighbour >= 0 && neighbour <= length(window)) {
        window->caret = neighbour;
    }
    insert(window, Text());
}

void moveCaret(NativeWindow* window, int to, bool extend) {
    window->caret = std::clamp(to, 0, length(window));
    if (!extend) {
        window->anchor = window->caret;
    }
}

void showItem(NativeWindow* combo, int index) {
    combo->selected = index;
    combo->text = combo->items[static_cast<std::size_t>(index)];
    selectWhole(combo);
}

// Up or Down in a combo box: the next item, open or closed; from none, the first item that
// begins with the field's text, or else the first of all.
void step(NativeWindow* combo, int by) {
    const int last = static_cast<int>(combo->items.size()) - 1;
    if (last < 0) {
        return;
    }
    const int fromNone = std::max(firstBeginningWith(combo, combo->text), 0);
    showItem(combo, combo->selected < 0 ? fromNone : std::clamp(combo->selected + by, 0, last));
    combo->movedInList = combo->listOpen;
    combo->pickedByKeys = true;
}

// Opening selects the first item that begins with the field's text and shows it selected; with
// none, nothing is selected and the field keeps its text and its selection.
void openList(NativeWindow* combo) {
    const int match = firstBeginningWith(combo, combo->text);
    combo->selected = match;
    if (match >= 0) {
        combo->text = combo->items[static_cast<std::size_t>(match)];
    }
    combo->listOpen = true;
    combo->selectedWhenOpened = combo->selected;
    combo->movedInList = false;
    combo->pickedByKeys = false;
    if (match >= 0) {
        selectWhole(combo);
    }
}

// Closing keeps the selection; one moved to by the keys is a pick by the keys.
void closeList(NativeWindow* combo) {
    combo->listOpen = false;
    combo->pickedByKeys = combo->movedInList && combo->selected >= 0;
}

void comboKey(NativeWindow* combo, Key key) {
    switch (key) {
        case Key::OpenList:
            combo->listOpen ? closeList(combo) : openList(combo);
            break;
        case Key::Enter:
        case Key::Escape:
            if (combo->listOpen) {
                closeList(combo);
            }
            break;
        case Key::Up:
            step(combo, -1);
            break;
        case Key::Down:
            step(combo, 1);
            break;
        default:
            break;
    }
}

// The edit keys of a field; a single-line edit takes Up and Down as Left and Right.
void fieldKey(NativeWindow* window, Key key, bool shift) {
    switch (key) {
        case Key::Left:
        case Key::Up:
            moveCaret(window, window->caret - 1, shift);
            break;
        case Key::Right:
        case Key::Down:
            moveCaret(window, window->caret + 1, shift);
            break;
        case Key::Home:
            moveCaret(window, 0, shift);
            break;
        case Key::End:
            moveCaret(window, length(window), shift);
            break;
        case Key::Delete:
            erase(window, 1);
            break;
        case Key::Backspace:
            erase(window, -1);
            break;
        case Key::SelectAll:
            selectWhole(window);
            break;
        case Key::Space:
            insert(window, " ");
            break;
        default:
            break;
    }
}

// The list that is open, if any: it takes the next click.
NativeWindow* openListOf(NativeWindow* window) {
    if (window->kind == ControlKind::ComboBox && window->listOpen) {
        return window;
    }
    for (NativeWindow* child : window->children) {
        if (NativeWindow* open = openListOf(child)) {
            return open;
        }
    }
    return nullptr;
}

// A click elsewhere closes the list on the selection it had when it opened; the field keeps
// its text.
bool clickClosesAnOpenList(NativeWindow* window) {
    NativeWindow* top = window;
    while (top->parent != nullptr) {
        top = top->parent;
    }
    NativeWindow* open = openListOf(top);
    if (open == nullptr) {
        return false;
    }
    open->listOpen = false;
    open->selected = open->selectedWhenOpened;
    open->pickedByKeys = false;
    return true;
}

NativeWindow* topLevel(NativeWindow* window) {
    while (window->parent != nullptr) {
        window = window->parent;
    }
    return window;
}

}  // namespace

void pressKey(Key key, bool shift) {
    NativeWindow* focused = focusedWindow();
    if (focused == nullptr) {
        return;
    }
    if (key == Key::Tab) {
        NativeWindow* top = topLevel(focused);
        core::guarded([&] { top->events->tabPressed(shift); });
    } else if (focused->kind == ControlKind::Button) {
        if (key == Key::Space) {
            core::guarded([focused] { focused->events->clicked(); });
        }
    } else if (focused->kind == ControlKind::ComboBox &&
               (key == Key::Up || key == Key::Down || key == Key::Enter || key == Key::OpenList ||
                key == Key::Escape)) {
        comboKey(focused, key);
    } else if (hasField(focused)) {
        fieldKey(focused, key, shift);
    }
}

void typeKeys(const Text& text) {
    NativeWindow* focused = focusedWindow();
    if (focused == nullptr || !hasField(focused)) {
        return;
    }
    for (const char c : text) {
        if (c != '\r' && c != '\n') {  // Enter types nothing into one line
            insert(focused, Text(1, c));
        }
    }
}

void paste(const Text& text) {
    NativeWindow* focused = focusedWindow();
    if (focused != nullptr && hasField(focused)) {
        insert(focused, text);
    }
}

void clickAtCentre(NativeWindow* window) {
    if (clickClosesAnOpenList(window)) {
        return;
    }
    if (!hasField(window)) {
        click(window);
        return;
    }
    focusByTheMouse(window);
    // The caret goes to the character boundary nearest the click, in the fixed metric.
    const int characterWidth = std::max(1, (window->fontPixelHeight + 1) / 2);
    const int centre = window->outer.width() / 2;
    moveCaret(window, (centre + characterWidth / 2) / characterWidth, false);
}

void pickWithMouse(NativeWindow* combo, int index) {
    if (clickClosesAnOpenList(combo)) {
        return;
    }
    if (focusedWindow() != combo) {
        setFocus(combo);  // the combo box's own focus, as by the keys: its button is no field
    }
    openList(combo);
    showItem(combo, index);
    combo->listOpen = false;
    combo->pickedByKeys = true;  // a pick by the mouse, which the next change keeps as well
}

void selectAll(NativeWindow* window) {
    setFocus(window);
    selectWhole(window);
}

void type(NativeWindow* window, const Text& text) {
    setFocus(window);
    window->text = text;
    window->anchor = window->caret = static_cast<int>(text.size());
    if (window->kind == ControlKind::ComboBox) {
        window->selected = -1;
        window->pickedByKeys = false;
    }
}

void choose(NativeWindow* combo, int index) {
    combo->selected = index;
    combo->pickedByKeys = false;
    combo->text = index >= 0 ? combo->items.at(static_cast<std::size_t>(index)) : Text();
    selectWhole(combo);  // the field shows the item selected, as after any pick
}

}  // namespace adc::toolkit::headless
