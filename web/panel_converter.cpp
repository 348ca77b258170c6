/*
 * Turns the panel's typed fields into an ExactConverter, or into the first PanelProblem met. Umax,
 * the lower bound and N are each settled in that order, and a problem returns at once, so Umax
 * "abc" with an empty N reports UmaxNotANumber. Numbers stay text up to ExactConverter::make,
 * whose own refusals are translated last.
 */
#include "web/panel_converter.h"

#include <string>

#include "network/number_syntax.h"

namespace adc::details {

namespace {

// Lets one reader serve all three fields, each reporting under its own codes.
struct FieldProblems {
    PanelProblem missing;
    PanelProblem notANumber;
};

// A field's number without its blanks, the window's pick where it is empty.
std::variant<std::string, PanelProblem> fieldNumber(std::string_view typed,
                                                    const std::optional<Text>& pick,
                                                    FieldProblems problems) {
    // A field of spaces and tabs alone counts as empty.
    if (typed.find_first_not_of(" \t") == std::string_view::npos) {
        if (!pick) {
            return problems.missing;
        }
        // The pick passes the same strict check below, so a pick that is no number gives
        // notANumber.
        typed = *pick;
    }
    const std::optional<std::string_view> number = strictNumber(typed);
    if (!number) {
        return problems.notANumber;
    }
    // Copied, so the result doesn't depend on the buffers behind the field or the pick.
    return std::string(*number);
}

PanelProblem problemOf(ConverterProblem problem) {
    switch (problem) {
        case ConverterProblem::UmaxTooLarge:
            return PanelProblem::UmaxTooLarge;
        case ConverterProblem::UminTooLarge:
            return PanelProblem::UminTooLarge;
        case ConverterProblem::BitsNotWhole:
            return PanelProblem::BitsNotWhole;
        case ConverterProblem::EmptyRange:
            return PanelProblem::EmptyRange;
        case ConverterProblem::SignedNeedsSymmetry:
            return PanelProblem::SignedNeedsSymmetry;
        case ConverterProblem::NoSignedFullScale:
            break;
    }
    // Reached by NoSignedFullScale, and by a value that no case names.
    return PanelProblem::NoSignedFullScale;
}

}  // namespace

std::variant<ExactConverter, PanelProblem> describeConverter(const PanelFields& fields,
                                                             const WindowPicks& picks) {
    const auto umax = fieldNumber(fields.umax, picks.umax,
                                  {PanelProblem::UmaxMissing, PanelProblem::UmaxNotANumber});
    if (const auto* problem = std::get_if<PanelProblem>(&umax)) {
        return *problem;
    }
    // -Umax as adc-code's --bipolar writes it: "-" before the text, which reads as its negative.
    std::variant<std::string, PanelProblem> umin = std::string("0");
    if (fields.span == Span::Symmetric) {
        // The get can't throw, as a problem in Umax has already returned; " 5 " was read as "5"
        // and gives "-5".
        umin = "-" + std::get<std::string>(umax);
    } else if (fields.span == Span::Typed) {
        // Umin has no pick to fall back on, so an empty field is UminMissing.
        umin = fieldNumber(fields.umin, std::nullopt,
                           {PanelProblem::UminMissing, PanelProblem::UminNotANumber});
    }
    if (const auto* problem = std::get_if<PanelProblem>(&umin)) {
        return *problem;
    }
    const auto bits = fieldNumber(fields.bits, picks.bits,
                                  {PanelProblem::BitsMissing, PanelProblem::BitsNotANumber});
    if (const auto* problem = std::get_if<PanelProblem>(&bits)) {
        return *problem;
    }
    auto made = ExactConverter::make({.umax = std::get<std::string>(umax),
                                      .umin = std::get<std::string>(umin),
                                      .bits = std::get<std::string>(bits),
                                      .coding = fields.coding,
                                      .rounding = fields.rounding,
                                      .topCodeAtFullScale = fields.topCodeAtFullScale});
    if (const auto* problem = std::get_if<ConverterProblem>(&made)) {
        return problemOf(*problem);
    }
    // get yields an lvalue, so without the move the converter would be copied.
    return std::move(std::get<ExactConverter>(made));
}

}  // namespace adc::details
