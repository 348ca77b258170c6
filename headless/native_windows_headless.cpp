// The control library in memory, for tests (see headless.h).
//
// Implements the whole interface. Nothing is drawn and nothing waits: a paint runs only when
// a test asks for one, and the loop runs the actions a test posted.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <utility>

#include "headless/backend_headless.h"

namespace adc::toolkit {

namespace headless {

namespace {

// What the window system itself would hold, shared by all windows of the process. The quit flag is
// not here but in core::state().
struct State {
    // Null while no window has the focus; destroyTree clears it when the focused window goes.
    NativeWindow* focused = nullptr;
    std::deque<std::function<void()>> posted;
    std::vector<Message> messages;
    // Not owned: these are the addresses of the elements, kept in order of destruction until
    // reset().
    std::vector<WindowEvents*> destroyed;
    int pixelsPerInch = 96;
};

State& state() {
    static State s;
    return s;
}

// The record is allocated here and deleted by destroyTree. Its text limit depends on the kind, so
// the default in NativeWindow is replaced before the record is attached.
NativeWindow* newRecord(WindowEvents& events, ControlKind kind, bool isMain) {
    auto* record = new NativeWindow{};
    record->events = &events;
    record->kind = kind;
    record->isMain = isMain;
    record->textLimit = newFieldLimit(kind == ControlKind::ComboBox);
    core::attached(record);
    return record;
}

// Children go from the top of the stacking order down, then the window itself, as a window
// system tears a window down.
void destroyTree(NativeWindow* window) {
    // Each call below removes the child from this vector, so the loop takes the last one afresh
    // every time instead of iterating. With children A and B, B on top, the order noted in
    // destroyed is B, A, then the window.
    while (!window->children.empty()) {
        destroyTree(window->children.back());
    }
    if (window->parent != nullptr) {
        std::erase(window->parent->children, window);
    }
    // Must happen before the delete, or focusedWindow() would hand out a freed record.
    if (state().focused == window) {
        state().focused = nullptr;
    }
    state().destroyed.push_back(window->events);
    core::gone(window);
    delete window;
}

}  // namespace

// Clears both the shared quit flag and this library's own state. Windows and the focus are left as
// they are; those go through destroyWindow.
void reset() {
    core::state().quitReceived = false;
    state().posted.clear();
    state().messages.clear();
    state().destroyed.clear();
    state().pixelsPerInch = 96;
}

// Null takes the focus from every window. Focusing the window that already has it tells its
// drop-down nothing, so focusLost() runs only on a real change.
void focusByTheMouse(NativeWindow* window) {
    NativeWindow*& focused = state().focused;
    if (focused != nullptr && focused != window) {
        focused->dropDown.focusLost();
    }
    focused = window;
}

void setPixelsPerInch(int dpi) {
    state().pixelsPerInch = dpi;
}

void click(NativeWindow* window) {
    if (!window->enabled) {
        return;
    }
    if (window->kind == ControlKind::Button) {
        // The focus moves before clicked() runs, so a handler that asks for the focused window
        // finds the button. A lamp is clicked without taking the focus, and the other kinds ignore
        // the click.
        setFocus(window);
    }
    if (window->kind == ControlKind::Button || window->kind == ControlKind::Lamp) {
        core::guarded([window] { window->events->clicked(); });
    }
}

void deactivate(NativeWindow* mainWindow) {
    // Read before the focus is dropped, so that the main window learns which control had it; null
    // if none did.
    NativeWindow* focused = state().focused;
    core::guarded([&] { mainWindow->events->deactivated(focused); });
    setFocus(nullptr);
}

// Sets no focus itself: which control gets it back is left to the main window's activated().
void activate(NativeWindow* mainWindow) {
    core::guarded([mainWindow] { mainWindow->events->activated(); });
}

bool askEndSession(NativeWindow* mainWindow) {
    // Stays true unless endSessionAllowed() comes back with an answer.
    bool allowed = true;
    core::guarded([&] { allowed = mainWindow->events->endSessionAllowed(); });
    return allowed;
}

void requestClose(NativeWindow* mainWindow) {
    core::guarded([mainWindow] { mainWindow->events->closeRequested(); });
}

void changeResolution(NativeWindow* mainWindow, int dpi, Rect suggested) {
    // Stored before the event, so that pixelsPerInch() already gives the new value while the main
    // window lays itself out again.
    state().pixelsPerInch = dpi;
    core::guarded([&] { mainWindow->events->resolutionChanged(dpi, suggested); });
}

void post(std::function<void()> action) {
    state().posted.push_back(std::move(action));
}

Size textExtent(NativeWindow* window, const Text& text) {
    const int height = window->fontPixelHeight;
    // The division is of integers: a pixel height of 13 gives 7 per character, so three characters
    // measure 21 by 15. Empty text is 0 wide but still a line high.
    return {static_cast<int>(text.size()) * ((height + 1) / 2), height + 2};
}

int repaintRequests(NativeWindow* window) {
    return window->repaintRequests;
}

Accessible accessibleOf(NativeWindow* window) {
    return {window->accessibleName, window->labelledBy, window->indicatorOn,
            window->indicatorAnnouncements};
}

const std::vector<Message>& messages() {
    return state().messages;
}

Color textColor(NativeWindow* window) {
    return window->textColor;
}

std::vector<NativeWindow*> children(NativeWindow* window) {
    return window->children;
}

const std::vector<WindowEvents*>& destroyed() {
    return state().destroyed;
}

}  // namespace headless

WindowRecord& recordOf(NativeWindow* window) {
    return *window;
}

// The quit is looked for before each action, so actions queued behind the one that quits are not
// run; they stay in the queue until reset() or the next loop.
void runUntilQuit() {
    auto& posted = headless::state().posted;
    while (!quitReceived()) {
        if (posted.empty()) {
            throw std::logic_error("the message loop ran out of work before the quit message");
        }
        // Taken out of the queue before it runs, because the action may itself post more work, and
        // an action that throws must not be left at the front.
        const std::function<void()> action = std::move(posted.front());
        posted.pop_front();
        action();
    }
}

void startUp() {}

void postQuit() {
    core::quitArrived();
}

void showMessage(NativeWindow* owner, const Text& text, const Text& caption, MessageStyle style) {
    // Noted and returned from at once, with no wait for an answer.
    headless::state().messages.push_back({owner, text, caption, style});
}

void exitProcess(int code) {
    // Ends the process without running static destructors or atexit handlers.
    std::_Exit(code);
}

int pixelsPerInch(NativeWindow*) {
    return headless::state().pixelsPerInch;
}

NativeWindow* createMainWindow(WindowEvents& events) {
    // The main window has no control kind of its own and is stored as a Label; code that tells
    // kinds apart has to test isMain first.
    return headless::newRecord(events, ControlKind::Label, true);
}

NativeWindow* createControl(NativeWindow* parent, ControlKind kind, WindowEvents& events) {
    NativeWindow* control = headless::newRecord(events, kind, false);
    control->parent = parent;
    // The end of the list is the top of the stacking order, so a new control lies above its older
    // siblings.
    parent->children.push_back(control);
    return control;
}

void destroyWindow(NativeWindow* window) {
    headless::destroyTree(window);
}

void setBackground(NativeWindow*, Color) {}

// Moves without resizing: the width and height are taken from the old rectangle before it is
// replaced. {10, 10, 60, 30} moved to 100, 50 becomes {100, 50, 150, 70}.
void setPosition(NativeWindow* window, Point topLeft) {
    window->outer = {topLeft.x, topLeft.y, topLeft.x + window->outer.width(),
                     topLeft.y + window->outer.height()};
}

// A zero width or height keeps the present one: a window 50 by 20 given {80, 0} becomes 80 by 20.
// The top left corner stays.
void setOuterSize(NativeWindow* window, Size size) {
    Rect& r = window->outer;
    r.right = r.left + (size.width != 0 ? size.width : r.width());
    r.bottom = r.top + (size.height != 0 ? size.height : r.height());
}

void setLook3D(NativeWindow*, Look3D) {}

void setEdgeStyle(NativeWindow*, EdgeStyle) {}

void setEnabled(NativeWindow* window, bool enabled) {
    window->enabled = enabled;
}

// Of the font only the colour is kept; the pixel height alone decides how text is measured.
void setFont(NativeWindow* window, const FontSpec& font, int pixelHeight) {
    window->fontPixelHeight = pixelHeight;
    window->textColor = font.color;
    core::holdsFont(window);
}

// Hides the window and moves it to the top of its siblings' stacking order. A window without a
// parent is only hidden.
void raiseHidden(NativeWindow* window) {
    window->visible = false;
    if (NativeWindow* parent = window->parent) {
        std::erase(parent->children, window);
        parent->children.push_back(window);
    }
}

void setVisible(NativeWindow* window, bool visible) {
    window->visible = visible;
    // As a window system activates a main window when it first shows.
    if (visible && window->isMain && !std::exchange(window->shownOnce, true)) {
        headless::activate(window);
    }
}

bool isVisible(NativeWindow* window) {
    for (NativeWindow* w = window; w != nullptr; w = w->parent) {
        if (!w->visible) {
            return false;
        }
    }
    return true;
}

bool isEnabled(NativeWindow* window) {
    return window->enabled;
}

Rect outerRect(NativeWindow* window) {
    return window->outer;
}

void setIcon(NativeWindow* window, const char*) {
    core::holdsIcon(window);
}

// Puts the caret at the start with nothing selected. The text limit does not apply to the
// program's own text, and a combo box's list selection is not touched.
void setText(NativeWindow* window, const Text& text) {
    window->text = text;
    window->anchor = window->caret = 0;
}

Text text(NativeWindow* window) {
    return window->text;
}

Size measureText(NativeWindow* window, const Text& text) {
    return headless::textExtent(window, text);
}

void setFocus(NativeWindow* window) {
    headless::focusByTheMouse(window);
    // The first time a combo box takes the focus other than by the mouse, its field's whole
    // text is selected.
    if (window != nullptr && window->kind == ControlKind::ComboBox &&
        !std::exchange(window->beenFocused, true)) {
        window->selectWhole();
    }
}

NativeWindow* focusedWindow() {
    return headless::state().focused;
}

void clearItems(NativeWindow* combo) {
    combo->dropDown.clear();
}

void addItem(NativeWindow* combo, const Text& item) {
    combo->dropDown.addItem(item);
}

int itemCount(NativeWindow* combo) {
    return static_cast<int>(combo->dropDown.items().size());
}

int selectedIndex(NativeWindow* combo) {
    return combo->dropDown.selected();
}

Text itemText(NativeWindow* combo, int index) {
    // An index out of range, such as the -1 of no selection, gives an empty text.
    return index >= 0 && index < itemCount(combo)
               ? combo->dropDown.items()[static_cast<std::size_t>(index)]
               : Text();
}

void setDropDownCount(NativeWindow*, int) {}

void setTextLimit(NativeWindow* edit, int limit) {
    edit->textLimit = editLimit(limit);
}

int selectionStart(NativeWindow* edit) {
    // The anchor lies after the caret when the selection was extended to the left, so the smaller
    // of the two is its start.
    return std::min(edit->anchor, edit->caret);
}

void setCaret(NativeWindow* edit, int position) {
    const int end = static_cast<int>(edit->text.size());
    edit->anchor = edit->caret = std::clamp(position, 0, end);
}

void setAccessibleName(NativeWindow* window, const Text& name) {
    window->accessibleName = name;
}

void setLabelFor(NativeWindow* label, NativeWindow* control) {
    // The link is kept on the control, so a second label set for it replaces the first.
    control->labelledBy = label;
}

void setIndicatorOn(NativeWindow* lamp, bool on) {
    lamp->indicatorOn = on;
    // Counts every call, without comparing the new state with the old.
    ++lamp->indicatorAnnouncements;
}

void invalidate(NativeWindow* window) {
    ++window->repaintRequests;
}

}  // namespace adc::toolkit
