#pragma once

// Shared by the web backend's files; nothing outside web/ includes it.

#include <string>
#include <vector>

#include "ui/backend_core.h"
#include "ui/drop_down.h"

namespace adc::toolkit {

struct NativeWindow : WindowRecord {
    int id = 0;    // how the page names the window in its events
    int node = 0;  // the page's handle of its element
    NativeWindow* parent = nullptr;
    std::vector<NativeWindow*> children;
    Rect outer;
    bool visible = false;
    bool enabled = true;
    bool shownOnce = false;
    bool beenFocused = false;  // other than by the mouse
    int fontPixelHeight = 0;
    int textLimit = kNewEditLimit;
    std::string font;  // as CSS has it, for measuring
    Text caption;      // the main window's title
    NativeWindow* labelledBy = nullptr;
    Text accessibleName;
    bool indicatorOn = false;
    DropDown dropDown;  // a list's items and pick
    int dropDownCount = 30;
};

namespace web {

// What the page hands over (dom.js), by number.
enum class Event {
    Key = 1,         // a: the key (Key below), b: 1 Shift, 2 Alt
    PagePress = 2,   // a: 1 in an open list
    PageFocus = 3,   // a: 1 gained, 0 lost
    Resize = 4,      // the device pixel ratio may have changed
    Click = 5,       // a button, a lamp, the main window's close box
    ListPress = 6,   // a: -1 its button, an item's index, -2 neither
    FieldBlur = 7,   // a list's field lost the focus
    Input = 8,       // the user changed a field
    Paste = 9,       // a: the text, UTF-8
    BoxClosed = 10,  // the window is the box's owner, or none
    Paint = 11,      // posted
    EndLoop = 12,    // posted
};
enum class Key {
    Other = 0,
    Tab = 1,
    Up = 2,
    Down = 3,
    Left = 4,
    Right = 5,
    Enter = 6,
    Escape = 7,
    F4 = 8,
    Space = 9
};
// The page's kinds of element: the main window's frame, or a control.
enum class PageKind { Frame = 0, List = 1, Edit = 2, Button = 3, Label = 4, Lamp = 5 };

std::string pixels(int length);
std::string utf8(const Text& text);
Text fromUtf8(const std::string& text);
std::string taken(char* fromThePage);  // frees it
// A colour as CSS has it: a system colour by its CSS name, which follows the page's scheme.
std::string cssColor(Color color);
NativeWindow* windowWithId(int id);
std::vector<NativeWindow*> allWindows();
void post(NativeWindow* window, Event type);

// input_web.cpp: true when the event is taken from the browser.
bool handle(NativeWindow* window, Event type, int a, int b);
void showListState(NativeWindow* combo);
Field fieldOf(NativeWindow* window);
void setField(NativeWindow* window, const Field& field);

// accessible_web.cpp: says a text the program wrote into an edit, as a screen reader reads
// the new value of a desktop field.
void announce(NativeWindow* edit, const Text& text);

// drawing_web.cpp
void paintLamp(NativeWindow* lamp);
void repaintLampsForRatio();

// messages_web.cpp
void boxClosed(NativeWindow* owner);
void endLoopWhenIdle();
void programEndedIfDone();

}  // namespace web
}  // namespace adc::toolkit
