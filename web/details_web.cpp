// The panel reads the window's inputs through the controls' own getters once a click of the
// button has been handled, and computes again on a chain of its own: the window and its form
// stay as they are, and the panel's code comes out of the same elements as the window's. The
// exact numbers beside it come from a module of their own (exact_web.cpp), which details.js
// loads when the panel first opens.
#include "web/details_web.h"

#include <optional>
#include <string>

#include "network/window_code.h"
#include "ui/cp1251.h"
#include "web/web.h"

extern "C" {
// details.js. Texts are UTF-8; a null Umax or N is an item not picked.
void adc_details_start();
void adc_details_end();
void adc_details_result(int failure, const char* voltage, const char* umax, const char* bits,
                        const char* code);
}

namespace adc::details {

namespace {

TClassMainForm_1237DD0* followed = nullptr;
// The window's chain for the panel; made at the first click.
std::optional<WindowCode> window;

std::optional<Text> picked(ComboBox& list) {
    TData item;
    list.selectedText(item);
    return item.kind == KindStr ? std::optional<Text>(item.strVal) : std::nullopt;
}

const char* orNull(const std::optional<Text>& item, const std::string& shown) {
    return item ? shown.c_str() : nullptr;
}

void clicked(toolkit::NativeWindow* control) {
    if (followed == nullptr || control != followed->calcButton().native()) {
        return;
    }
    TData voltage;
    followed->voltageEdit().text(voltage);
    const std::optional<Text> umax = picked(followed->rangeCombo());
    const std::optional<Text> bits = picked(followed->bitsCombo());
    if (!window) {
        window.emplace();
    }
    window->setConverter(umax, bits);
    const WindowReading r = window->code(voltage.strVal);
    const std::string umaxShown = umax ? utf8FromCp1251(*umax) : std::string();
    const std::string bitsShown = bits ? utf8FromCp1251(*bits) : std::string();
    // The code is ASCII, the same in both encodings.
    adc_details_result(static_cast<int>(r.failure), utf8FromCp1251(voltage.strVal).c_str(),
                       orNull(umax, umaxShown), orNull(bits, bitsShown), r.code.c_str());
}

}  // namespace

void start(TClassMainForm_1237DD0& network) {
    followed = &network;
    toolkit::web::afterEachClick(&clicked);
    adc_details_start();
}

void end() {
    toolkit::web::afterEachClick(nullptr);
    followed = nullptr;
    adc_details_end();
}

}  // namespace adc::details
