// The test driver on the headless control library: the user's input goes through its user
// calls (headless.h), and the answers are read from its records of the windows, as the window
// system holds them. What only a real window system shows (pixels, fonts, frames, icons,
// colour schemes, memory) is left out: the behaviour tests never ask for it.
#include <algorithm>
#include <cstddef>

#include "headless/backend_headless.h"
#include "ui/cp1251.h"
#include "ui/tests/driver.h"

namespace adc::toolkit::testing {

namespace {

// Turns the driver's keys into the headless library's, name by name. Delete has no case here;
// typeOver presses it on the headless library directly. The return after the switch is reached
// only by a value without a case.
headless::Key headlessKey(Key key) {
    switch (key) {
        case Key::Tab:
            return headless::Key::Tab;
        case Key::Space:
            return headless::Key::Space;
        case Key::Enter:
            return headless::Key::Enter;
        case Key::Up:
            return headless::Key::Up;
        case Key::Down:
            return headless::Key::Down;
        case Key::Left:
            return headless::Key::Left;
        case Key::Right:
            return headless::Key::Right;
        case Key::Home:
            return headless::Key::Home;
        case Key::End:
            return headless::Key::End;
        case Key::OpenList:
            return headless::Key::OpenList;
        case Key::Escape:
            return headless::Key::Escape;
        case Key::Backspace:
            return headless::Key::Backspace;
        case Key::SelectAll:
            return headless::Key::SelectAll;
    }
    return headless::Key::Enter;
}

Role roleOf(const NativeWindow* window) {
    // Tested before the kind, because the main window's record carries the kind Label and would
    // otherwise be reported as a label.
    if (window->isMain) {
        return Role::Frame;
    }
    switch (window->kind) {
        case ControlKind::ComboBox:
            return Role::ComboBox;
        case ControlKind::Edit:
            return Role::EditableText;
        case ControlKind::Button:
            return Role::PushButton;
        case ControlKind::Label:
            return Role::Label;
        case ControlKind::Lamp:
            return Role::Indicator;
    }
    return Role::Other;
}

}  // namespace

// Nothing happens later than the call that caused it.
void pump() {}

// Asks once and ignores the time limit: no work goes on in the background, so waiting could not
// turn a false answer into a true one.
bool pumpUntil(const std::function<bool()>& done, int) {
    return done();
}

void click(NativeWindow* window) {
    headless::click(window);
}

void pressKey(Key key, bool shift) {
    headless::pressKey(headlessKey(key), shift);
}

// Replaces the text as a user would, so the text limit and the drop-down's rules apply, unlike
// with setText. Over "12", typing "345" replaces the selection with the 3 and then adds 4 and 5.
void typeOver(NativeWindow* window, const Text& text) {
    headless::selectAll(window);
    // Typing no characters would leave the selected text in place, so Delete has to remove it.
    if (text.empty()) {
        headless::pressKey(headless::Key::Delete);
    }
    headless::typeKeys(text);
}

void typeKeys(const Text& text) {
    headless::typeKeys(text);
}

// The text arrives as one change, where typeOver makes one change per character; a combo box's
// list therefore reacts once.
void pasteOver(NativeWindow* window, const Text& text) {
    headless::selectAll(window);
    headless::paste(text);
}

void chooseItem(NativeWindow* combo, int index) {
    headless::choose(combo, index);
}

void requestClose(NativeWindow* window) {
    headless::requestClose(window);
}

// Clears the quit flag alone, so that another loop can run. Noted messages, destroyed elements and
// the resolution stay, unlike after headless::reset().
void forgetQuit() {
    core::state().quitReceived = false;
}

std::string visibleTextUtf8(NativeWindow* window) {
    // Texts are held in CP1251, one byte per character, which is why carets and lengths can be
    // plain byte counts; the tests compare UTF-8.
    return utf8FromCp1251(window->text);
}

Size textExtent(NativeWindow* window, const Text& text) {
    return headless::textExtent(window, text);
}

std::vector<std::string> listItemsUtf8(NativeWindow* combo) {
    std::vector<std::string> items;
    for (const Text& item : combo->dropDown.items()) {
        items.push_back(utf8FromCp1251(item));
    }
    return items;
}

void clickText(NativeWindow* control) {
    headless::clickAtCentre(control);
}

void pickWithMouse(NativeWindow* combo, int index) {
    headless::pickWithMouse(combo, index);
}

void pasteAtCaret(const Text& text) {
    headless::paste(text);
}

bool listIsOpen(NativeWindow* combo) {
    return combo->dropDown.isOpen();
}

int pickedItem(NativeWindow* combo) {
    return combo->dropDown.selected();
}

int caretPosition(NativeWindow* edit) {
    return std::min(edit->anchor, edit->caret);  // where the selection begins, as Win32 tells
}

bool selectionIsEmpty(NativeWindow* edit) {
    return edit->anchor == edit->caret;
}

Accessible accessibleOf(NativeWindow* window) {
    const headless::Accessible read = headless::accessibleOf(window);
    // Only the kinds with a field report their text as a value; for a label, a button or a lamp
    // the value is empty.
    const bool hasValue =
        window->kind == ControlKind::ComboBox || window->kind == ControlKind::Edit;
    return {roleOf(window), utf8FromCp1251(read.name),
            hasValue ? utf8FromCp1251(window->text) : std::string(), read.on};
}

LabelledBy labelledBy(NativeWindow* control) {
    return {true, headless::accessibleOf(control).labelledBy};
}

// Tells how many announcements each window made during the action, in the order of `windows`: a
// lamp at 3 before and 5 after gives 2. The windows must survive the action, as their counts are
// read again afterwards.
std::vector<int> accessibleStateChanges(const std::vector<NativeWindow*>& windows,
                                        const std::function<void()>& action) {
    std::vector<int> before;
    for (NativeWindow* window : windows) {
        before.push_back(headless::accessibleOf(window).announcements);
    }
    action();
    std::vector<int> changes;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        changes.push_back(headless::accessibleOf(windows[i]).announcements - before[i]);
    }
    return changes;
}

// No colour scheme to restore: the headless library draws nothing.
void restoreColors() {}

bool askEndSession(NativeWindow* window) {
    return headless::askEndSession(window);
}

int fontCharacterHeight(NativeWindow* window) {
    return window->fontPixelHeight;
}

// While away no window has the focus, since deactivate drops it; whileAway may be empty. Anything
// that reads the restored focus must come after this returns.
void switchAwayAndBack(NativeWindow* window, const std::function<void()>& whileAway) {
    headless::deactivate(window);
    if (whileAway) {
        whileAway();
    }
    headless::activate(window);
}

SeenMessage watchMessageBox(NativeWindow* expectedOwner, const std::function<void()>& action) {
    // The messages are never cleared here, so the count before the action marks where its own
    // begin. With 2 noted earlier, the action's first box is at index 2; any further boxes it
    // shows are not reported.
    const std::size_t before = headless::messages().size();
    action();
    if (headless::messages().size() == before) {
        return {};
    }
    const headless::Message& box = headless::messages()[before];
    // The owner is compared by address, so a box shown with a null owner matches only a null
    // expectedOwner.
    return {true, utf8FromCp1251(box.text), box.owner == expectedOwner,
            box.style == MessageStyle::Warning};
}

}  // namespace adc::toolkit::testing
