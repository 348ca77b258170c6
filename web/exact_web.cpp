// The page's exact arithmetic, a module of its own (adc-exact.js beside the page) with the
// details panel's converter part (exact.js): the page loads it when the panel first opens, so
// that the window neither waits for nor downloads Boost.Multiprecision. exact.js calls these
// and shows their answers.
#include <emscripten/emscripten.h>

#include <optional>
#include <string>

#include "network/exact_converter.h"
#include "network/number_syntax.h"
#include "web/panel_converter.h"

extern "C" {
// exact.js. Texts are UTF-8.
void adc_exact_problem(int problem);
void adc_exact_numbers(int failure, const char* code, const char* lsb, const char* integer,
                       const char* hex, const char* bin, const char* quantised, const char* error,
                       int clipped);
void adc_exact_voltage(int answer, const char* voltage);
}

namespace {

// The answers beyond the values of ExactFailure.
constexpr int kNoClickYet = 5;  // for the numbers
constexpr int kNotANumber = 5;  // for a code
constexpr int kNoConverter = 6;

// The converter described last; none while its description has a problem.
std::optional<adc::ExactConverter> converter;

std::optional<adc::Text> pickOf(const char* item) {
    return item != nullptr ? std::optional<adc::Text>(item) : std::nullopt;
}

void showNumbers(const char* voltage) {
    if (voltage == nullptr) {
        adc_exact_numbers(kNoClickYet, "", "", "", "", "", "", "", 0);
        return;
    }
    const adc::ExactCode c = converter->code(voltage);
    adc_exact_numbers(static_cast<int>(c.failure), c.code.c_str(), c.lsb.c_str(),
                      c.integerCode.c_str(), c.hex.c_str(), c.bin.c_str(),
                      c.quantisedVoltage.c_str(), c.quantisationError.c_str(), c.clipped);
}

}  // namespace

// The panel's converter fields as typed (coding -1: the range's default), the window's picks at
// the last click (null: none) and its voltage field then (null: no click yet). The voltage may
// come as UTF-8 rather than in the window's code page: the reading skips every byte beyond
// ASCII in both, so it reads the same number. Answers with a problem or with the numbers.
extern "C" EMSCRIPTEN_KEEPALIVE void adc_exact_describe(
    const char* umax, const char* umin, const char* bits, int span, int coding, int rounding,
    int topCode, const char* windowUmax, const char* windowBits, const char* voltage) {
    using namespace adc;
    auto made = details::describeConverter(
        {.umax = umax,
         .umin = umin,
         .bits = bits,
         .span = static_cast<details::Span>(span),
         .coding = coding < 0 ? std::nullopt : std::optional(static_cast<Coding>(coding)),
         .rounding = static_cast<Rounding>(rounding),
         .topCodeAtFullScale = topCode != 0},
        {pickOf(windowUmax), pickOf(windowBits)});
    if (const auto* problem = std::get_if<details::PanelProblem>(&made)) {
        converter.reset();
        adc_exact_problem(static_cast<int>(*problem));
        return;
    }
    converter = std::move(std::get<ExactConverter>(made));
    showNumbers(voltage);
}

// The panel's code field, for the converter described last: a register ("0x...", "0b...") as
// ExactConverter reads it, any other text strictly, so that "abc" is an error here and not the
// 0 the window would read. Any byte beyond ASCII makes a text no number.
extern "C" EMSCRIPTEN_KEEPALIVE void adc_exact_code(const char* typed) {
    using namespace adc;
    if (!converter) {
        adc_exact_voltage(kNoConverter, "");
        return;
    }
    const std::optional<std::string_view> number =
        isRegisterText(typed) ? std::optional<std::string_view>(typed) : strictNumber(typed);
    if (!number) {
        adc_exact_voltage(kNotANumber, "");
        return;
    }
    const ExactVoltage r = converter->voltageOfCode(*number);
    adc_exact_voltage(static_cast<int>(r.failure), r.voltage.c_str());
}
