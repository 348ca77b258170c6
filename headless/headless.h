#pragma once

// The control library kept in memory: windows, focus, texts, list items and selection,
// repaint requests, message boxes and the drawing calls of a paint. It needs no display, so
// the element rules and the window's behaviour are tested on it in milliseconds. The calls
// below play the user and the window system; an element test reads the rest through the
// control library itself, the test driver (tests/driver_headless.cpp) from the records the
// window system keeps (backend_headless.h).
//
// Where a window system would decide, this one behaves as the standard Win32 controls do:
// - a window shown for the first time is activated, and a control is visible only while its
//   parent is;
// - a click or Space on a button presses it; Enter and the arrow keys do nothing there;
// - an edit is one line: a typed or pasted text ends at its first line break; it takes 32,767
//   characters until the program sets its limit, and keeps its selection without the focus;
// - a combo box is an editable drop-down. Typing into its field while the list is closed takes
//   the list's selection away; typing while it is open selects the first item that begins
//   with the field's text, or none, and the field keeps what was typed. Up and Down move the
//   selection, open or closed, and the field shows the item. Alt+Down opens the list with the
//   field's text selected and only the selected item highlighted, if any; Enter or Alt+Down
//   closes it. The first change of the field after the user moved the selection with the
//   keys leaves the selection alone;
// - text is measured with a fixed metric: every character is (pixel height + 1) / 2 wide and
//   a line is the pixel height + 2 high; the screen has 96 pixels per inch unless a test sets
//   another resolution.

#include <functional>
#include <vector>

#include "ui/toolkit.h"

namespace adc::toolkit::headless {

// Back to a fresh process: no quit received, no posted actions, no messages seen, 96 pixels
// per inch.
void reset();
// The resolution every window reports from now on, as a screen of that scale would.
void setPixelsPerInch(int dpi);

// --- the user --------------------------------------------------------------------------------
void click(NativeWindow* window);
// A mouse click at a control's centre. An open list takes it first and only closes, on the
// selection it had when it opened; a field takes the focus, and the caret goes to the
// character boundary nearest the click; a button is pressed.
void clickAtCentre(NativeWindow* window);
// Opens a combo box's list with its button and clicks item `index`; the next change of the
// field keeps that pick, as after a pick by the keys.
void pickWithMouse(NativeWindow* combo, int index);
// OpenList is Alt+Down and Escape closes the list; SelectAll (Ctrl+A) selects a field's whole
// text. Delete takes the selection away, or the character after the caret; Backspace the
// selection, or the character before it.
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
    Delete,
    Backspace,
    OpenList,
    Escape,
    SelectAll
};
// To whatever has the focus; Shift with Left, Right, Home or End extends the selection.
void pressKey(Key key, bool shift = false);
// Characters typed to whatever has the focus, an open list included, one at a time.
void typeKeys(const Text& text);
// Pastes `text` from the clipboard over the selection of whatever has the focus.
void paste(const Text& text);
// Focuses the window and selects all its text (or its field's), as a click into it and Ctrl+A.
void selectAll(NativeWindow* window);
// Replaces the whole text of an edit or of a combo box's field at once, taking the list's
// selection away.
void type(NativeWindow* window, const Text& text);
// Selects an item of a combo box's list, -1 for none, as the program does.
void choose(NativeWindow* combo, int index);
// Another program's window takes the activation, and gives it back.
void deactivate(NativeWindow* mainWindow);
void activate(NativeWindow* mainWindow);
// Asks the main window whether the user's session may end.
bool askEndSession(NativeWindow* mainWindow);
void requestClose(NativeWindow* mainWindow);
// The main window moves to a screen of `dpi`, and the window system suggests `suggested`.
void changeResolution(NativeWindow* mainWindow, int dpi, Rect suggested);

// --- the message loop ----------------------------------------------------------------------
// Queues an action for runMessageLoop, which runs the queue in order until the quit message.
// A loop that runs out of actions before the quit would wait for ever: it throws instead.
void post(std::function<void()> action);

// --- what the window system saw ------------------------------------------------------------
struct DrawCall {
    enum class Kind { Fill, FillEllipse, SelectPen, Arc };
    Kind kind;
    Rect box;          // Fill, FillEllipse, Arc
    Color color;       // Fill: its colour; FillEllipse: the brush's; SelectPen: the pen's
    int penWidth = 0;  // SelectPen
    Point from;        // Arc
    Point to;
    bool operator==(const DrawCall&) const = default;
};
// How the window system draws text: every character (pixel height + 1) / 2 wide, a line
// pixel height + 2 high, in the window's font.
Size textExtent(NativeWindow* window, const Text& text);
// Paints the window now, as the window system would, and tells what it drew.
std::vector<DrawCall> paint(NativeWindow* window);
// How many times the window asked to be repainted since it was made.
int repaintRequests(NativeWindow* window);

struct Message {
    NativeWindow* owner;
    Text text;
    Text caption;
    MessageStyle style;
};
// What assistive technology would read: a window's name, the label that names it (null for
// none), a lamp's state, and how often a lamp announced a change of its state.
struct Accessible {
    Text name;
    NativeWindow* labelledBy = nullptr;
    bool on = false;
    int announcements = 0;
};
Accessible accessibleOf(NativeWindow* window);

// Every message box shown since reset(), each closed with OK at once.
const std::vector<Message>& messages();

// The colour the window was told to draw its text in, a system colour left unresolved.
Color textColor(NativeWindow* window);
// The window's children, bottom of the stacking order first.
std::vector<NativeWindow*> children(NativeWindow* window);
// The elements told that their native window is gone, in that order.
const std::vector<WindowEvents*>& destroyed();

}  // namespace adc::toolkit::headless
