// The keyboard and the mouse of the web backend. The browser's own input edits the fields; what
// the standard controls do otherwise is done here: Up and Down in an edit act as Left and
// Right, and Left and Right move from the caret; a pasted text ends at its first line break;
// Enter does not press the button; Tab goes to the window's element; a list keeps the
// drop-down's rules, and while it is open it takes the next press anywhere else.
#include <algorithm>
#include <cstdint>

#include "web/backend_web.h"
#include "web/dom.h"
#include "web/web.h"

namespace adc::toolkit::web {

namespace {

ClickHandled clickHandled = nullptr;

NativeWindow* openList() {
    for (NativeWindow* window : allWindows()) {
        if (window->kind == ControlKind::ComboBox && window->dropDown.isOpen()) {
            return window;
        }
    }
    return nullptr;
}

void moveCaret(NativeWindow* window, int by, bool extend) {
    Field field = fieldOf(window);
    field.caret = std::clamp(field.caret + by, 0, static_cast<int>(field.text.size()));
    if (!extend) {
        field.anchor = field.caret;
    }
    setField(window, field);
}

template <class Change>
void changeList(NativeWindow* combo, Change&& change) {
    Field field = fieldOf(combo);
    change(field);
    setField(combo, field);
    showListState(combo);
}

bool isArrow(Key key) {
    return key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
}

// Left and Right step one character from the caret, Up and Down as well in a single line.
bool fieldArrow(NativeWindow* window, Key key, bool shift) {
    moveCaret(window, key == Key::Down || key == Key::Right ? 1 : -1, shift);
    return true;
}

bool listKey(NativeWindow* combo, Key key, bool shift, bool alt) {
    DropDown& list = combo->dropDown;
    if ((alt && (key == Key::Down || key == Key::Up)) || key == Key::F4) {
        changeList(combo, [&list](Field& field) { list.toggle(field); });
        return true;
    }
    if (key == Key::Down || key == Key::Up) {
        const int by = key == Key::Down ? 1 : -1;
        changeList(combo, [&list, by](Field& field) { list.step(field, by); });
        return true;
    }
    if ((key == Key::Enter || key == Key::Escape) && list.isOpen()) {
        list.close();
        showListState(combo);
        return true;
    }
    return isArrow(key) && fieldArrow(combo, key, shift);
}

// Tab order is creation order, and so is the order of the main window's children: a Tab that
// lands on an earlier control has wrapped round.
bool wrapped(const NativeWindow* main, const NativeWindow* from, const NativeWindow* to) {
    if (from == nullptr || to == nullptr || from->parent != main || to->parent != main) {
        return false;
    }
    const auto& all = main->children;
    return std::find(all.begin(), all.end(), to) <= std::find(all.begin(), all.end(), from);
}

// Tab is the window's while the focus is in it, as on the desktop, but a page must not trap
// the keyboard: Tab past the last control goes on to what follows the window on the page, and
// there the browser's own Tab holds (Shift+Tab from there comes back to the last control).
bool tab(bool shift) {
    NativeWindow* from = focusedWindow();
    if (from == nullptr && adc_dom_focus_on_page() != 0) {
        return false;
    }
    if (NativeWindow* main = core::state().mainWindow) {
        core::guarded([main, shift] { main->events->tabPressed(shift); });
        if (!shift && wrapped(main, from, focusedWindow())) {
            adc_dom_focus_after(main->node);
        }
    }
    return true;
}

bool keyDown(Key key, bool shift, bool alt) {
    if (key == Key::Tab) {
        return tab(shift);
    }
    NativeWindow* focused = focusedWindow();
    if (focused == nullptr) {
        return false;
    }
    switch (focused->kind) {
        case ControlKind::Button:
            return key == Key::Enter;  // Space presses it; Enter and the arrows do nothing
        case ControlKind::ComboBox:
            return listKey(focused, key, shift, alt);
        case ControlKind::Edit:
            // Alt with an arrow does nothing in an edit, and must not let the browser go back.
            return isArrow(key) && (alt || fieldArrow(focused, key, shift));
        default:
            return false;
    }
}

// An open list takes a press anywhere but in itself, and only closes.
bool pagePress(bool inOpenList) {
    NativeWindow* open = openList();
    if (open == nullptr || inOpenList) {
        return false;
    }
    open->dropDown.closeByClickElsewhere();
    showListState(open);
    return true;
}

// A pasted text ends at its first line break, and an edit takes what its limit leaves room for.
bool paste(NativeWindow* window, const char* pasted) {
    Field field = fieldOf(window);
    if (!field.replaceSelection(fromUtf8(pasted), window->textLimit)) {
        return true;
    }
    setField(window, field);
    if (window->kind == ControlKind::ComboBox) {
        window->dropDown.edited(field);
        showListState(window);
    }
    return true;
}

// The list's button gives the list the focus, as the keys do, and opens it; a click on an item
// picks it and closes the list.
bool listPress(NativeWindow* combo, int at) {
    DropDown& list = combo->dropDown;
    if (at == -1) {
        if (focusedWindow() != combo) {
            setFocus(combo);
        }
        changeList(combo, [&list](Field& field) { list.open(field); });
    } else if (at >= 0 && at < static_cast<int>(list.items().size())) {
        changeList(combo, [&list, at](Field& field) { list.pickWithMouse(field, at); });
    }
    return true;
}

bool pageEvent(Event type, int a, int b) {
    switch (type) {
        case Event::Key:
            return keyDown(static_cast<Key>(a), (b & 1) != 0, (b & 2) != 0);
        case Event::PagePress:
            return pagePress(a != 0);
        case Event::PageFocus:
            // The browser gives the focus back where it was: on the page below the window, it
            // stays there rather than going back to the window's current control.
            if (a != 0 && adc_dom_focus_on_page() != 0) {
                return false;
            }
            if (NativeWindow* main = core::state().mainWindow) {
                NativeWindow* focused = focusedWindow();
                core::guarded([main, focused, a] {
                    a != 0 ? main->events->activated() : main->events->deactivated(focused);
                });
            }
            return false;
        case Event::Resize:
            repaintLampsForRatio();  // a zoom changes the device pixel ratio
            return false;
        case Event::BoxClosed:
            boxClosed(nullptr);
            return false;
        case Event::EndLoop:
            endLoopWhenIdle();
            return false;
        default:
            return false;
    }
}

}  // namespace

void afterEachClick(ClickHandled hook) {
    clickHandled = hook;
}

Field fieldOf(NativeWindow* window) {
    Field field{.text = fromUtf8(taken(adc_dom_text(window->node)))};
    int selection[2] = {0, 0};
    adc_dom_selection(window->node, selection);
    field.anchor = selection[0];
    field.caret = selection[1];
    return field;
}

void setField(NativeWindow* window, const Field& field) {
    const std::string shown = utf8(field.text);
    if (taken(adc_dom_text(window->node)) != shown) {
        adc_dom_set_text(window->node, shown.c_str());
    }
    adc_dom_select(window->node, field.anchor, field.caret);
}

void showListState(NativeWindow* combo) {
    const Rect& r = combo->outer;
    adc_dom_list_state(combo->node, combo->dropDown.isOpen(), combo->dropDown.selected(), r.left,
                       r.bottom, r.width(),
                       combo->dropDownCount * (combo->fontPixelHeight + 2) + 2);
}

bool handle(NativeWindow* window, Event type, int a, int b) {
    if (window == nullptr) {
        return pageEvent(type, a, b);
    }
    switch (type) {
        case Event::Click:
            core::guarded([window] {
                window->isMain ? window->events->closeRequested() : window->events->clicked();
            });
            if (!window->isMain && clickHandled != nullptr) {
                core::guarded([window] { clickHandled(window); });
            }
            return false;
        case Event::ListPress:
            return listPress(window, a);
        case Event::FieldBlur:
            window->dropDown.focusLost();
            showListState(window);
            return false;
        case Event::Input:
            if (window->kind == ControlKind::ComboBox) {
                window->dropDown.edited(fieldOf(window));
                showListState(window);
            }
            return false;
        case Event::Paste:
            return paste(window, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(a)));
        case Event::BoxClosed:
            boxClosed(window);
            return false;
        case Event::Paint:
            paintLamp(window);
            return false;
        default:
            return false;
    }
}

}  // namespace adc::toolkit::web
