// The control library on the browser's DOM: the main window is a frame of boxes on the page,
// the controls <input>, <button> and <span>, a list an <input> with a list of our own that
// keeps the standard drop-down's rules (ui/drop_down.h), and a lamp a <canvas> painted by its
// element. Coordinates are CSS pixels; the browser scales them by the device pixel ratio, so
// the resolution is 96 pixels per inch, and the lamps are painted at the screen's own pixels.
//
// Implements the whole interface but for what a page has no notion of:
// - the window's icon: a page's icon belongs to the browser's tab;
// - edge styles and character sets, as on Qt;
// - the end of the user's session: a page is closed without asking;
// - a process and a loop to wait in: the browser runs the page (web.h), the program ends when
//   its window closes, and the page then stays empty.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "ui/cp1251.h"
#include "web/backend_web.h"
#include "web/dom.h"

namespace adc::toolkit {

namespace web {

namespace {

std::map<int, NativeWindow*>& windows() {
    static std::map<int, NativeWindow*> all;
    return all;
}

// The frame around the main window's client area, as a fixed, unsizable window has it.
constexpr int kBorder = 3;
constexpr int kTitleBar = 19;

PageKind pageKind(ControlKind kind, bool isMain) {
    if (isMain) {
        return PageKind::Frame;
    }
    switch (kind) {
        case ControlKind::ComboBox:
            return PageKind::List;
        case ControlKind::Edit:
            return PageKind::Edit;
        case ControlKind::Button:
            return PageKind::Button;
        case ControlKind::Label:
            return PageKind::Label;
        case ControlKind::Lamp:
            return PageKind::Lamp;
    }
    return PageKind::Label;
}

NativeWindow* newRecord(WindowEvents& events, ControlKind kind, bool isMain) {
    static int lastId = 0;
    auto* record = new NativeWindow{};
    record->id = ++lastId;
    record->events = &events;
    record->kind = kind;
    record->isMain = isMain;
    record->textLimit = newFieldLimit(kind == ControlKind::ComboBox);
    record->node = adc_dom_make(static_cast<int>(pageKind(kind, isMain)), record->id);
    if (kind == ControlKind::Edit) {
        adc_dom_max_length(record->node, record->textLimit);
    }
    windows()[record->id] = record;
    core::attached(record);
    return record;
}

void place(NativeWindow* window) {
    const Rect& r = window->outer;
    adc_dom_place(window->node, r.left, r.top, r.width(), r.height(), 2 * kBorder,
                  kTitleBar + 2 * kBorder);
    if (window->kind == ControlKind::ComboBox) {
        showListState(window);
    }
}

void destroyTree(NativeWindow* window) {
    while (!window->children.empty()) {
        destroyTree(window->children.back());
    }
    if (window->parent != nullptr) {
        std::erase(window->parent->children, window);
    }
    adc_dom_remove(window->node);
    windows().erase(window->id);
    core::gone(window);
    delete window;
}

std::string fontFamily(const Text& face) {
    // The faces the window asks for, or metric-compatible ones where they are missing.
    if (face == "MS Sans Serif") {
        return "'MS Sans Serif','Microsoft Sans Serif','Liberation Sans',Arimo,sans-serif";
    }
    if (face == "Arial") {
        return "Arial,'Liberation Sans',Arimo,sans-serif";
    }
    return "'" + utf8(face) + "',sans-serif";
}

}  // namespace

std::string pixels(int length) {
    return std::to_string(length) + "px";
}

std::string utf8(const Text& text) {
    return utf8FromCp1251(text);
}

Text fromUtf8(const std::string& text) {
    return cp1251FromUtf8(text);
}

std::string taken(char* fromThePage) {
    std::string text = fromThePage != nullptr ? fromThePage : "";
    std::free(fromThePage);
    return text;
}

std::string cssColor(Color color) {
    switch (color.system) {
        case SystemColor::None:
            break;
        case SystemColor::ButtonFace:
            return "ButtonFace";
        case SystemColor::WindowBackground:
            return "Field";
        case SystemColor::ButtonText:
            return "ButtonText";
        case SystemColor::WindowText:
            return "FieldText";
    }
    return "rgb(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," +
           std::to_string(color.blue) + ")";
}

NativeWindow* windowWithId(int id) {
    const auto found = windows().find(id);
    return found != windows().end() ? found->second : nullptr;
}

std::vector<NativeWindow*> allWindows() {
    std::vector<NativeWindow*> all;
    for (const auto& [id, window] : windows()) {
        all.push_back(window);
    }
    return all;
}

void post(NativeWindow* window, Event type) {
    adc_dom_post(window != nullptr ? window->id : 0, static_cast<int>(type));
}

}  // namespace web

WindowRecord& recordOf(NativeWindow* window) {
    return *window;
}

void startUp() {}

int pixelsPerInch(NativeWindow*) {
    return 96;
}

NativeWindow* createMainWindow(WindowEvents& events) {
    return web::newRecord(events, ControlKind::Label, true);
}

NativeWindow* createControl(NativeWindow* parent, ControlKind kind, WindowEvents& events) {
    NativeWindow* record = web::newRecord(events, kind, false);
    record->parent = parent;
    parent->children.push_back(record);
    adc_dom_append(parent->node, record->node);
    return record;
}

void destroyWindow(NativeWindow* window) {
    web::destroyTree(window);
    web::programEndedIfDone();
}

void setBackground(NativeWindow* window, Color color) {
    adc_dom_style(window->node, "backgroundColor", web::cssColor(color).c_str());
}

void setPosition(NativeWindow* window, Point topLeft) {
    window->outer = {topLeft.x, topLeft.y, topLeft.x + window->outer.width(),
                     topLeft.y + window->outer.height()};
    web::place(window);
}

void setOuterSize(NativeWindow* window, Size size) {
    Rect& r = window->outer;
    r.right = r.left + (size.width != 0 ? size.width : r.width());
    r.bottom = r.top + (size.height != 0 ? size.height : r.height());
    web::place(window);
}

void setLook3D(NativeWindow* window, Look3D look) {
    adc_dom_class(window->node, "sunken", look == Look3D::Sunken);
}

void setEdgeStyle(NativeWindow*, EdgeStyle) {}

void setEnabled(NativeWindow* window, bool enabled) {
    window->enabled = enabled;
    adc_dom_enable(window->node, enabled);
}

bool isEnabled(NativeWindow* window) {
    return window->enabled;
}

void setFont(NativeWindow* window, const FontSpec& font, int pixelHeight) {
    window->font = std::string(font.italic ? "italic " : "") + (font.bold ? "bold " : "") +
                   web::pixels(pixelHeight) + " " + web::fontFamily(font.face);
    window->fontPixelHeight = pixelHeight;
    const std::string decoration =
        std::string(font.underline ? "underline " : "") + (font.strikeOut ? "line-through" : "");
    adc_dom_style(window->node, "font", window->font.c_str());
    adc_dom_style(window->node, "color", web::cssColor(font.color).c_str());
    adc_dom_style(window->node, "textDecoration", decoration.empty() ? "none" : decoration.c_str());
    core::holdsFont(window);
}

void raiseHidden(NativeWindow* window) {
    window->visible = false;
    adc_dom_show(window->node, false);
    if (NativeWindow* parent = window->parent) {
        std::erase(parent->children, window);
        parent->children.push_back(window);
        adc_dom_append(parent->node, window->node);
    }
}

void setVisible(NativeWindow* window, bool visible) {
    window->visible = visible;
    adc_dom_show(window->node, visible);
    // As a window system activates a main window when it first shows.
    if (visible && window->isMain && !std::exchange(window->shownOnce, true)) {
        core::guarded([window] { window->events->activated(); });
    }
    if (visible && window->kind == ControlKind::Lamp) {
        web::post(window, web::Event::Paint);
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

Rect outerRect(NativeWindow* window) {
    return window->outer;
}

void setIcon(NativeWindow* window, const char*) {
    core::holdsIcon(window);
}

void setText(NativeWindow* window, const Text& text) {
    adc_dom_set_text(window->node, web::utf8(text).c_str());
    if (window->isMain) {
        window->caption = text;
    } else if (window->kind == ControlKind::Edit || window->kind == ControlKind::ComboBox) {
        adc_dom_select(window->node, 0, 0);  // the caret at the start, as the standard edit
        if (window->kind == ControlKind::Edit) {
            web::announce(window, text);
        }
    }
}

Text text(NativeWindow* window) {
    return window->isMain ? window->caption : web::fromUtf8(web::taken(adc_dom_text(window->node)));
}

Size measureText(NativeWindow* window, const Text& text) {
    int size[2] = {0, 0};
    adc_dom_measure(window->font.c_str(), web::utf8(text).c_str(), size);
    return {size[0], size[1]};
}

void setFocus(NativeWindow* window) {
    adc_dom_focus(window != nullptr ? window->node : 0);
    // The first time a list takes the focus other than by the mouse, its field's whole text
    // is selected.
    if (window != nullptr && window->kind == ControlKind::ComboBox &&
        !std::exchange(window->beenFocused, true)) {
        Field field = web::fieldOf(window);
        field.selectWhole();
        web::setField(window, field);
    }
}

NativeWindow* focusedWindow() {
    return web::windowWithId(adc_dom_focused());
}

namespace {
void showItems(NativeWindow* combo) {
    std::string lines;
    for (const Text& item : combo->dropDown.items()) {
        lines += web::utf8(item) + "\n";
    }
    adc_dom_items(combo->node, lines.c_str());
    web::showListState(combo);
}
}  // namespace

void clearItems(NativeWindow* combo) {
    combo->dropDown.clear();
    showItems(combo);
}

void addItem(NativeWindow* combo, const Text& item) {
    combo->dropDown.addItem(item);
    showItems(combo);
}

int itemCount(NativeWindow* combo) {
    return static_cast<int>(combo->dropDown.items().size());
}

int selectedIndex(NativeWindow* combo) {
    return combo->dropDown.selected();
}

Text itemText(NativeWindow* combo, int index) {
    return index >= 0 && index < itemCount(combo)
               ? combo->dropDown.items()[static_cast<std::size_t>(index)]
               : Text();
}

void setDropDownCount(NativeWindow* combo, int count) {
    combo->dropDownCount = count;
    web::showListState(combo);
}

void setTextLimit(NativeWindow* edit, int limit) {
    edit->textLimit = editLimit(limit);
    adc_dom_max_length(edit->node, edit->textLimit);
}

int selectionStart(NativeWindow* edit) {
    const Field field = web::fieldOf(edit);
    return std::min(field.anchor, field.caret);
}

void setCaret(NativeWindow* edit, int position) {
    const int at = std::clamp(position, 0, static_cast<int>(text(edit).size()));
    adc_dom_select(edit->node, at, at);
}

void invalidate(NativeWindow* window) {
    web::post(window, web::Event::Paint);
}

}  // namespace adc::toolkit

extern "C" EMSCRIPTEN_KEEPALIVE int adc_event(int id, int type, int a, int b) {
    using namespace adc::toolkit;
    NativeWindow* window = web::windowWithId(id);
    if (id != 0 && window == nullptr) {
        return 0;  // gone since the page queued it
    }
    return web::handle(window, static_cast<web::Event>(type), a, b) ? 1 : 0;
}
