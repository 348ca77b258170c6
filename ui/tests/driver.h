#pragma once

// Drives the real window through its window system, as a user would, for the behavioural
// tests of the window. Each backend implements it next to its own code, asking the window
// system itself: an answer never comes from the backend's own functions.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/toolkit.h"

namespace adc::toolkit::testing {

// OpenList is Alt+Down, which opens a combo box's list; Escape closes it again. SelectAll is
// Ctrl+A.
enum class Key {
    Tab,
    Space,
    Enter,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    OpenList,
    Escape,
    Backspace,
    SelectAll
};

// A gesture the driver could not make as a user would (no control has the keyboard, say):
// the harness failed, not the program. A runner reports it for its sequence and goes on.
struct HarnessError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Handles every pending event, paints included.
void pump();
// Pumps until `done` holds or `milliseconds` pass; returns whether it held.
bool pumpUntil(const std::function<bool()>& done, int milliseconds = 2000);

void click(NativeWindow* window);  // a mouse press and release at its centre
// Keys go to whatever has the focus; where nothing has it yet, they wait for it, as a user's
// keystroke waits for the window, and give a HarnessError when it never comes.
void pressKey(Key key, bool shift = false);
// Focuses `window`, selects all its text and types `text` over it, character by character.
void typeOver(NativeWindow* window, const Text& text);
// Types `text` to whatever has the keyboard, an open list included.
void typeKeys(const Text& text);
// Focuses `window`, selects all its text and pastes `text` over it from the clipboard.
void pasteOver(NativeWindow* window, const Text& text);
// Selects item `index` of a combo box's list (-1: none), as choosing it does.
void chooseItem(NativeWindow* combo, int index);
// The user's own ways, with the mouse as the window system routes it (an open list takes a
// click first): a click at a control's centre (a list's field, not its drop-down button);
// opening a list with its drop-down button and clicking item `index` in it.
void clickText(NativeWindow* control);
void pickWithMouse(NativeWindow* combo, int index);
// Pastes `text` from the clipboard into whatever has the keyboard, at its caret.
void pasteAtCaret(const Text& text);
// Asks the window to close, as its close box does.
void requestClose(NativeWindow* window);
// Forgets a quit message, so that later tests in the same process start afresh.
void forgetQuit();

// What the user sees, read back through the window system's own Unicode interface.
std::string visibleTextUtf8(NativeWindow* window);
// The caption's size in the window's own font, measured independently of the element.
Size textExtent(NativeWindow* window, const Text& text);
Color pixel(NativeWindow* window, Point client);  // as shown
// Every pixel of the control as shown, frame included, row by row.
std::vector<Color> pixels(NativeWindow* window);
Color resolve(Color color);  // a system colour's actual value
// A rectangle of pixels as shown, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Color> pixels;
};
// The window's whole client area as shown, its controls included.
Picture clientPicture(NativeWindow* window);
// Where a control shows its text, inside its own edge: a list's field, an edit's client area,
// a button's face within its bevel, the whole of a label.
Picture textAreaPicture(NativeWindow* control);

Rect clientArea(NativeWindow* window);
// A combo box's list as the window system holds it, and the index of its picked item
// (negative when none is).
std::vector<std::string> listItemsUtf8(NativeWindow* combo);
int pickedItem(NativeWindow* combo);
bool listIsOpen(NativeWindow* combo);
int caretPosition(NativeWindow* edit);
bool selectionIsEmpty(NativeWindow* edit);

// What a screen reader reads of a window, through the window system's accessibility
// interface (MSAA on Windows, QAccessible on Qt).
enum class Role { Frame, ComboBox, EditableText, PushButton, Label, Indicator, Other };
struct Accessible {
    Role role = Role::Other;
    std::string nameUtf8;
    std::string valueUtf8;
    bool checked = false;
};
Accessible accessibleOf(NativeWindow* window);
// The label that names `control` by its labelled-by relation; `supported` is false where the
// window system has no such relation.
struct LabelledBy {
    bool supported = false;
    NativeWindow* label = nullptr;
};
LabelledBy labelledBy(NativeWindow* control);
// How many state changes assistive technology was told of, for each window, while `action` ran.
std::vector<int> accessibleStateChanges(const std::vector<NativeWindow*>& windows,
                                        const std::function<void()>& action);

// Gives this process a dark colour scheme, as its user would choose one (Windows: the system
// colours of a high-contrast black scheme; Linux: a dark application palette like KDE's Breeze
// Dark), before the window is made or while it is open, until restoreColors() puts back the
// colours it found; restoreColors() alone does nothing.
void useDarkColors();
void restoreColors();

// Asks the window whether the user's session may end, as the system's session manager does.
bool askEndSession(NativeWindow* window);
// The character height in pixels of the font the window was given.
int fontCharacterHeight(NativeWindow* window);
// Whether the program's icon resource has an image of this many pixels square, and whether
// the window carries a big icon.
bool iconHasSize(const char* resourceName, int pixels);
bool hasBigIcon(NativeWindow* window);
// Activates another window of the program, runs `whileAway` while that one is active, then
// activates this one again.
void switchAwayAndBack(NativeWindow* window, const std::function<void()>& whileAway = {});

// Screen pixels per window coordinate: 1 where the program scales itself (Win32), the device
// pixel ratio where the window system scales (Qt).
double devicePixelRatio(NativeWindow* window);
// Tells the main window, as the window system does, that it now shows at `dpi` and where it
// should stand; false where the window system has no such notice and scales by itself (Qt).
bool sendResolutionChange(NativeWindow* window, int dpi, Rect suggested);

// The process's memory in KiB: its heap in use on Linux, its working set on Windows (which Wine
// reports; it reports no private bytes and no GDI or USER counts).
long processMemoryKib();

struct Frame {
    bool sizingBorder;
    bool minimizeBox;
    bool maximizeBox;
    bool titleBar;
    bool closeBox;
};
Frame frameOf(NativeWindow* window);

// Watches for a message box while `action` runs, presses its OK and tells what it said.
struct SeenMessage {
    bool shown = false;
    std::string textUtf8;
    bool ownedBy = false;  // owned by the window given to watchMessageBox
    bool warning = false;  // with the warning icon
};
SeenMessage watchMessageBox(NativeWindow* expectedOwner, const std::function<void()>& action);

}  // namespace adc::toolkit::testing
