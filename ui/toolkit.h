#pragma once

// The control library: the small layer between the elements and a window system. Element
// code uses only what is declared here; each backend (one folder per window system)
// implements every function, and the build picks the backend. Texts cross this interface
// in code page 1251, as the rest of the program holds them; a backend converts at its edge.
//
// Ownership: a NativeWindow belongs to the element that asked for it, until destroyWindow
// or the destruction of its parent, which the backend reports through nativeDestroyed().
// Pens and brushes belong to whoever made them and are released with release().

#include <cstdint>
#include <exception>

#include "network/tdata.h"

namespace adc::toolkit {

// A plain colour, or one of the system's named colours, which the backend reads from the
// window system each time it is used.
enum class SystemColor : std::uint8_t {
    None,  // the plain colour below
    ButtonFace,
    WindowBackground,
    ButtonText,  // text on the button face
    WindowText,  // text on the window background
};

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    SystemColor system = SystemColor::None;
    bool operator==(const Color&) const = default;
};
constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {r, g, b};
}
inline constexpr Color kButtonFace{.system = SystemColor::ButtonFace};
inline constexpr Color kWindowBackground{.system = SystemColor::WindowBackground};
inline constexpr Color kButtonText{.system = SystemColor::ButtonText};
inline constexpr Color kWindowText{.system = SystemColor::WindowText};

// The colour a font's text takes on `background`. Plain black, every font's default, stands
// for the system's text colour for a system background, as the standard controls draw it: a
// dark or high-contrast scheme then keeps the text readable, and the default scheme, whose text
// colours are black, shows what it always did. Any other colour is the font's own.
constexpr Color textColorOn(Color background, Color font) {
    if (font != Color{}) {
        return font;
    }
    switch (background.system) {
        case SystemColor::ButtonFace:
            return kButtonText;
        case SystemColor::WindowBackground:
            return kWindowText;
        default:
            return font;
    }
}

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// Which glyphs a font is asked for; a window system without the notion ignores it.
enum class Charset : std::uint8_t {
    SystemDefault,
    Cyrillic,
};

struct FontSpec {
    Text face;
    std::uint8_t size = 0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Color color;
    Charset charset = Charset::SystemDefault;
};

// A control's own frame.
enum class Look3D : std::uint8_t {
    Sunken,  // the sunken 3D edge, no thin border
    Flat,    // no 3D edge; a thin border where the kind had the 3D edge
};

// An extra edge replacing a sunken control's extended frame.
enum class EdgeStyle : std::uint8_t {
    None,  // no extended frame at all
    Static,
    DialogFrame,
    DialogFrameSunken,
};

enum class ControlKind : std::uint8_t {
    ComboBox,  // drop-down with an editable field
    Edit,      // single line, scrolls sideways
    Button,    // push button, caption may wrap
    Label,     // static text, ampersands shown as they are
    Lamp,      // painted by its element, reports clicks
};

enum class MessageStyle : std::uint8_t {
    Plain,    // OK only, no icon
    Warning,  // OK with the warning icon, modal to its owner
    Error,    // task-modal, error icon: the last-resort report
};

struct NativeWindow;  // the backend's own record of a window or control
struct DrawingObject;
using Pen = DrawingObject*;
using Brush = DrawingObject*;

// Drawing inside a paint, in the control's client coordinates. Arcs run counter-clockwise on
// the ellipse inscribed in `box`, from the ray towards `from` to the ray towards `to`, in the
// selected pen.
class Surface {
  public:
    virtual Rect clientRect() const = 0;
    // Fills with a brush made for this call only.
    virtual void fill(const Rect& area, Color color) = 0;
    // Fills the ellipse inscribed in `box`; false when the region could not be made.
    virtual bool fillEllipse(const Rect& box, Brush brush) = 0;
    virtual void selectPen(Pen pen) = 0;
    virtual void arc(const Rect& box, Point from, Point to) = 0;

  protected:
    ~Surface() = default;
};

// What the window system tells the element that owns a native window.
class WindowEvents {
  public:
    virtual void nativeDestroyed() = 0;
    virtual void clicked() {}
    virtual void paint(Surface& /*surface*/) {}
    // Main window only.
    virtual void closeRequested() {}
    virtual bool endSessionAllowed() { return true; }
    virtual void sessionEnding() {}
    // Offered every Tab key press in the window before the focused control sees it.
    virtual bool tabPressed(bool /*shift*/) { return false; }
    virtual void activated() {}
    virtual void deactivated(NativeWindow* /*focused*/) {}
    // Main window only: it now shows at `pixelsPerInch` (moved to another screen, or the
    // screen's scale changed); `suggested` is the outer rectangle on the screen the window
    // system proposes for it.
    virtual void resolutionChanged(int /*pixelsPerInch*/, Rect /*suggested*/) {}

  protected:
    ~WindowEvents() = default;
};

// --- process ---------------------------------------------------------------------------------
void startUp();  // before any window; idempotent
// An exception never travels through the window system: one that escapes an element's event
// is caught where the window system called in and offered to this handler. When the handler
// takes it (returns true) the window goes on; otherwise the loop is asked to end and
// runMessageLoop rethrows it once the windows are gone.
using EventFailureHandler = bool (*)(std::exception_ptr failure);
void setEventFailureHandler(EventFailureHandler handler);
void runMessageLoop();  // until the quit message; then destroys the main window and its controls
void postQuit();
bool quitReceived();
void showMessage(NativeWindow* owner, const Text& text, const Text& caption, MessageStyle style);
// Ends the process at once with `code`, as when the user's session ends.
[[noreturn]] void exitProcess(int code);

// --- windows -----------------------------------------------------------------------------------
// Hidden, with a title bar, system menu and close box, no sizing border, no minimise or
// maximise box; the one taskbar entry of the program.
NativeWindow* createMainWindow(WindowEvents& events);
NativeWindow* createControl(NativeWindow* parent, ControlKind kind, WindowEvents& events);
void destroyWindow(NativeWindow* window);
// The resolution the window's coordinates are in, in pixels per inch: its own screen's on
// Win32, where the program scales itself per monitor; Qt's logical resolution, 96 while Qt
// scales every window by the device pixel ratio.
int pixelsPerInch(NativeWindow* window);

void setBackground(NativeWindow* window, Color color);
void setPosition(NativeWindow* window, Point topLeft);
void setOuterSize(NativeWindow* window, Size size);
void setLook3D(NativeWindow* window, Look3D look);
void setEdgeStyle(NativeWindow* window, EdgeStyle edge);
void setEnabled(NativeWindow* window, bool enabled);
void setFont(NativeWindow* window, const FontSpec& font, int pixelHeight);
void raiseHidden(NativeWindow* window);  // top of its siblings, not shown yet
void setVisible(NativeWindow* window, bool visible);
bool isVisible(NativeWindow* window);
bool isEnabled(NativeWindow* window);
// The outer rectangle: on the screen for the main window, in the parent's client area else.
Rect outerRect(NativeWindow* window);
void setIcon(NativeWindow* window, const char* resourceName);

void setText(NativeWindow* window, const Text& text);
Text text(NativeWindow* window);
Size measureText(NativeWindow* window, const Text& text);

void setFocus(NativeWindow* window);
NativeWindow* focusedWindow();  // in this program, or null

// --- combo boxes ---------------------------------------------------------------------------
void clearItems(NativeWindow* combo);
void addItem(NativeWindow* combo, const Text& item);
int itemCount(NativeWindow* combo);
int selectedIndex(NativeWindow* combo);  // negative when none is selected
Text itemText(NativeWindow* combo, int index);
void setDropDownCount(NativeWindow* combo, int count);  // items the open list shows at most

// --- edits ---------------------------------------------------------------------------------
void setTextLimit(NativeWindow* edit, int limit);  // 0: the system's maximum
int selectionStart(NativeWindow* edit);
void setCaret(NativeWindow* edit, int position);  // nothing selected

// --- assistive technology ------------------------------------------------------------------
// What a screen reader reads beyond what the kind itself tells (a frame named by its title for
// the main window, a combo box, an editable text, a push button, a label, an indicator for a
// lamp). A list's name stays put whatever is picked; its value is the text in its field.
void setAccessibleName(NativeWindow* window, const Text& name);
// `label` names `control`: its labelled-by relation, where the window system has one.
void setLabelFor(NativeWindow* label, NativeWindow* control);
// A lamp's on/off state as assistive technology reads it. A new lamp is off, and the caller
// hands in changes only (the lamp element keeps the one guard): each call is announced.
void setIndicatorOn(NativeWindow* lamp, bool on);

// --- painted controls ----------------------------------------------------------------------
void invalidate(NativeWindow* window);  // repaint the whole client area, erasing first
Pen makePen(int width, Color color);
Brush makeBrush(Color color);
void release(DrawingObject* object);

// --- accounting ----------------------------------------------------------------------------
// What the program's elements hold now through this interface: native windows, and the
// pens, brushes, fonts and icons that live with them.
struct ResourceCounts {
    int windows = 0;
    int drawingObjects = 0;
    bool operator==(const ResourceCounts&) const = default;
};
ResourceCounts liveResources();

}  // namespace adc::toolkit
