// Assistive technology on the page: ARIA on the controls' own elements. An input is labelled
// by its label; a list is a combo box whose open list is a list box; a lamp is a read-only
// check box, checked while lit; a text the program writes into an edit, the result, is said
// through a polite live region, as a desktop screen reader reads a field's new value.
#include "web/backend_web.h"
#include "web/dom.h"

namespace adc::toolkit {

void web::announce(NativeWindow* edit, const Text& text) {
    if (isVisible(edit)) {
        const Text name =
            edit->labelledBy != nullptr ? toolkit::text(edit->labelledBy) : edit->accessibleName;
        adc_dom_say(utf8(name + " " + text).c_str());
    }
}

void setAccessibleName(NativeWindow* window, const Text& name) {
    window->accessibleName = name;
    adc_dom_attribute(window->node, "aria-label", web::utf8(name).c_str());
}

void setLabelFor(NativeWindow* label, NativeWindow* control) {
    control->labelledBy = label;
    adc_dom_attribute(control->node, "aria-labelledby",
                      web::taken(adc_dom_element_id(label->node)).c_str());
}

void setIndicatorOn(NativeWindow* lamp, bool on) {
    lamp->indicatorOn = on;
    adc_dom_attribute(lamp->node, "aria-checked", on ? "true" : "false");
}

}  // namespace adc::toolkit
