// The keyboard and the mouse of the headless control library: keys, typing, pasting and clicks
// into the standard single-line edit and editable drop-down, as headless.h tells.
#include <algorithm>
#include <cstddef>

#include "headless/backend_headless.h"

namespace adc::toolkit::headless {

namespace {

int length(const NativeWindow* window) {
    return static_cast<int>(window->text.size());
}

bool hasField(const NativeWindow* window) {
    return window->kind == ControlKind::Edit || window->kind == ControlKind::ComboBox;
}

// Typing or a paste.
void insert(NativeWindow* window, const Text& inserted) {
    if (!window->replaceSelection(inserted, window->textLimit)) {
        return;
    }
    if (window->kind == ControlKind::ComboBox) {
        window->dropDown.edited(*window);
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

void comboKey(NativeWindow* combo, Key key) {
    DropDown& list = combo->dropDown;
    switch (key) {
        case Key::OpenList:
            list.toggle(*combo);
            break;
        case Key::Enter:
        case Key::Escape:
            list.close();
            break;
        case Key::Up:
            list.step(*combo, -1);
            break;
        case Key::Down:
            list.step(*combo, 1);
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
            window->selectWhole();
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
    if (window->kind == ControlKind::ComboBox && window->dropDown.isOpen()) {
        return window;
    }
    for (NativeWindow* child : window->children) {
        if (NativeWindow* open = openListOf(child)) {
            return open;
        }
    }
    return nullptr;
}

NativeWindow* topLevel(NativeWindow* window) {
    while (window->parent != nullptr) {
        window = window->parent;
    }
    return window;
}

// An open list anywhere in the window takes the click, which does nothing else.
bool clickClosesAnOpenList(NativeWindow* window) {
    NativeWindow* open = openListOf(topLevel(window));
    return open != nullptr && open->dropDown.closeByClickElsewhere();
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
    combo->dropDown.pickWithMouse(*combo, index);
}

void selectAll(NativeWindow* window) {
    setFocus(window);
    window->selectWhole();
}

void type(NativeWindow* window, const Text& text) {
    setFocus(window);
    if (window->kind == ControlKind::ComboBox) {
        window->dropDown.choose(*window, -1);  // the list's selection goes before the text comes
    }
    window->text = text;
    window->anchor = window->caret = static_cast<int>(text.size());
}

void choose(NativeWindow* combo, int index) {
    combo->dropDown.choose(*combo, index);
}

}  // namespace adc::toolkit::headless
