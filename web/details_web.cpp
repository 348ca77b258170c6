// The panel reads the window's inputs through the controls' own getters once a click of the
// button has been handled, and computes again on a chain of its own: the window and its form
// stay as they are, and the panel's numbers come out of the same elements as the window's.
#include "web/details_web.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string>

#include "network/code_extras.h"
#include "network/number_syntax.h"
#include "ui/cp1251.h"
#include "web/web.h"

extern "C" {
// details.js. Texts are UTF-8; a null Umax or N is an item not picked.
void adc_details_start();
void adc_details_end();
void adc_details_result(int failure, const char* voltage, const char* umax, const char* bits,
                        const char* code, const char* lsb, const char* integer, const char* hex,
                        const char* bin, const char* quantised, const char* error);
void adc_details_voltage(int answer, const char* voltage);
}

namespace adc::details {

namespace {

// The code field's answers beyond the values of ExtrasFailure.
constexpr int kNotANumber = 4;
constexpr int kNoResultYet = 5;

TClassMainForm_1237DD0* followed = nullptr;
// Holds the converter of the last result; made at the first click.
std::optional<CodeExtras> extras;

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
    if (!extras) {
        extras.emplace();
    }
    extras->setConverter(umax, bits);
    const CodeReading r = extras->code(voltage.strVal, true);
    const std::string umaxShown = umax ? utf8FromCp1251(*umax) : std::string();
    const std::string bitsShown = bits ? utf8FromCp1251(*bits) : std::string();
    // The numbers are ASCII, the same in both encodings.
    adc_details_result(static_cast<int>(r.failure), utf8FromCp1251(voltage.strVal).c_str(),
                       orNull(umax, umaxShown), orNull(bits, bitsShown), r.code.c_str(),
                       r.lsb.c_str(), r.integerCode.c_str(), r.hex.c_str(), r.bin.c_str(),
                       r.quantisedVoltage.c_str(), r.quantisationError.c_str());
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

// The panel's code field, for the converter of the last result. Read strictly: "abc" is an
// error here, not the 0 the window would read. Any byte beyond ASCII makes a text no number,
// so the page's UTF-8 needs no conversion.
extern "C" EMSCRIPTEN_KEEPALIVE void adc_details_code(const char* typed) {
    using namespace adc;
    if (!details::extras) {
        adc_details_voltage(details::kNoResultYet, "");
        return;
    }
    const std::optional<std::string_view> number = strictNumber(typed);
    if (!number) {
        adc_details_voltage(details::kNotANumber, "");
        return;
    }
    const VoltageReading r = details::extras->voltageOfCode(*number);
    adc_details_voltage(static_cast<int>(r.failure), r.voltage.c_str());
}
