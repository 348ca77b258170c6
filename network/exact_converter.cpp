/*
 * Turns voltages into a converter's codes and register bits, and codes back into voltages, in
 * integer arithmetic that rounds no number before the code is chosen or a text is written. make
 * checks the typed description and fills one Model with products of the origin's and the LSB's
 * numerators and denominators; later calls only read it. A voltage becomes an unreduced fraction x
 * / y, which is rounded to an integer, clamped and then encoded as a register. On the way back,
 * decimal codes go straight into the voltage formula, while registers are parsed and decoded
 * first.
 */
#include "network/exact_converter.h"

#include <algorithm>
#include <cstddef>

#include "network/exact_number.h"
#include "network/number_syntax.h"

namespace adc {

using exact::Integer;
using exact::Rational;

namespace {

// A register travels in a std::uint64_t, and shifting that by 64 is undefined, so shifts by the
// converter's width are guarded at this limit.
constexpr int kWidestConverter = 64;

bool isSigned(Coding coding) {
    return coding == Coding::TwosComplement || coding == Coding::SignMagnitude;
}

// N digits of `bits` in base 2^digitBits, most significant first.
Text registerDigits(std::uint64_t bits, int width, int digitBits) {
    // Rounds up so that a partial top digit keeps its place: 10 bits in hexadecimal take (10 + 3)
    // / 4 = 3 digits.
    const int count = (width + digitBits - 1) / digitBits;
    Text digits(static_cast<std::size_t>(count), '0');
    for (int i = count - 1; i >= 0; --i, bits >>= digitBits) {
        digits[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[bits & ((1u << digitBits) - 1)];
    }
    return digits;
}

// The value of base-16 or base-2 digits; a digit not of the base makes no register, and a value
// past `width` bits none of the converter's. Leading zeros cost nothing.
std::optional<std::uint64_t> registerValue(std::string_view digits, int digitBits, int width,
                                           ExactFailure& failure) {
    std::uint64_t value = 0;
    bool past64Bits = false;
    for (const char c : digits) {
        const auto lower = static_cast<char>(c | 0x20);
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (digitBits == 4 && lower >= 'a' && lower <= 'f') {
            digit = lower - 'a' + 10;
        }
        if (digit < 0 || digit >= (1 << digitBits)) {
            failure = ExactFailure::NotARegister;
            return std::nullopt;
        }
        // Tests the top digitBits bits before the shift pushes them out. The flag is only kept
        // here, so a bad digit further on still gives NotARegister rather than TooManyBits.
        past64Bits = past64Bits || (value >> (kWidestConverter - digitBits)) != 0;
        value = (value << digitBits) | static_cast<std::uint64_t>(digit);
    }
    if (digits.empty()) {
        failure = ExactFailure::NotARegister;
        return std::nullopt;
    }
    // At 64 bits the flag alone decides. At 10 bits 0x3FF passes, while 0x400 >> 10 leaves 1 and
    // fails.
    if (past64Bits || (width < kWidestConverter && (value >> width) != 0)) {
        failure = ExactFailure::TooManyBits;
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Every row keeps to integers over denominators fixed by the converter, so that it needs no
// greatest common divisor: with the origin o = oN / oD and the LSB l = lN / lD, a voltage
// U = u / 10^f has the exact code x = (u oD - oN 10^f) lD / (10^f oD lN), and code k has the
// voltage (oN lD + k lN oD) / (oD lD).
struct ExactConverter::Model {
    Coding coding = Coding::Binary;
    Rounding rounding = Rounding::Floor;
    int bits = 0;
    Integer originNumerator;                          // oN
    Integer originDenominator;                        // oD
    Integer lsbDenominator;                           // lD
    Integer codeDenominator;                          // oD lN
    Integer voltageDenominator;                       // oD lD
    Integer originOverVoltage;                        // oN lD
    Integer lsbOverVoltage;                           // lN oD
    std::optional<exact::DecimalScale> voltageScale;  // when oD lD = 2^a 5^b
    // Stays 0 in the unsigned codings, where make sets highestCode alone.
    Integer lowestCode;
    Integer highestCode;
    // Written once and kept here, because lsb() returns a reference to it.
    Text lsbText;

    // The LSB must be above 0: that makes codeDenominator positive, as floorDivide and
    // writeSignificant need of their divisor.
    void describe(const Rational& origin, const Rational& lsb) {
        originNumerator = numerator(origin);
        originDenominator = denominator(origin);
        lsbDenominator = denominator(lsb);
        codeDenominator = originDenominator * numerator(lsb);
        voltageDenominator = originDenominator * lsbDenominator;
        originOverVoltage = originNumerator * lsbDenominator;
        lsbOverVoltage = numerator(lsb) * originDenominator;
        voltageScale = exact::decimalScale(voltageDenominator);
        lsbText = exact::writeExact(lsb);
    }

    // n / (10^f oD lD), exactly.
    Text voltageText(const Integer& n, long f) const {
        // With oD lD = 16000 = 2^7 5^3 the multiplier is 625 and the scale 7, so n = 1 gives 625 /
        // 10^7, written "0.0000625".
        if (voltageScale) {
            return exact::writeScaled(n * voltageScale->multiplier, voltageScale->scale + f);
        }
        // A single voltage can still end when the common denominator has other factors, and
        // reducing the fraction finds that out: with an LSB of 11/13650, code 4095 gives
        // 45045/13650 = 33/10, written "3.3".
        return exact::writeExact(Rational(n, voltageDenominator * exact::powerOfTen(f)));
    }

    // The numerator of code k's voltage over oD lD.
    Integer voltageOfCode(const Integer& code) const {
        return originOverVoltage + code * lsbOverVoltage;
    }

    // Needs y > 0. Nearest is floor(x / y + 1/2) with both sides doubled to stay in integers: x /
    // y = -1/2 gives floor(0 / 4) = 0, and 1/2 gives floor(4 / 4) = 1.
    Integer integerCode(const Integer& x, const Integer& y) const {
        return rounding == Rounding::Nearest ? exact::floorDivide(x * 2 + y, y * 2)
                                             : exact::floorDivide(x, y);
    }

    // The register's bits of a code within the codes.
    std::uint64_t registerBits(const Integer& code) const {
        // An Integer, since 2^64 at 64 bits does not fit a machine word. For code -3 at 4 bits,
        // sign-magnitude gives 8 + 3 = 1011 and two's complement 16 - 3 = 1101.
        const Integer top = Integer(1) << bits;
        Integer value = code;
        if (code < 0) {
            value =
                coding == Coding::SignMagnitude ? Integer((top >> 1) - code) : Integer(top + code);
        }
        return value.convert_to<std::uint64_t>();
    }

    // Undoes registerBits and needs a value of at most `bits` bits, which both callers check. At 4
    // bits 1011 in sign-magnitude is 8 - 11 = -3, and 1000 is 0.
    Integer codeOfRegister(std::uint64_t value) const {
        if (!isSigned(coding) || (value >> (bits - 1)) == 0) {
            return Integer(value);
        }
        const Integer top = Integer(1) << bits;
        return coding == Coding::SignMagnitude ? Integer((top >> 1) - value)
                                               : Integer(Integer(value) - top);
    }

    Text voltage(const Integer& code) const { return voltageText(voltageOfCode(code), 0); }

    // A decimal code c / 10^f: (oN lD 10^f + c lN oD) / (10^f oD lD).
    Text voltage(const exact::Decimal& code) const {
        return voltageText(
            originOverVoltage * exact::powerOfTen(code.scale) + code.significand * lsbOverVoltage,
            code.scale);
    }
};

std::variant<ExactConverter, ConverterProblem> ExactConverter::make(const ConverterTexts& texts) {
    const std::optional<Rational> umax = exact::readDecimal(texts.umax);
    const std::optional<Rational> umin = exact::readDecimal(texts.umin);
    const std::optional<Rational> bits = exact::readDecimal(texts.bits);
    if (!umax) {
        return ConverterProblem::UmaxTooLarge;
    }
    if (!umin) {
        return ConverterProblem::UminTooLarge;
    }
    // The value is tested, not the spelling, so "12.0" and "1.2e1" both pass. The bounds come
    // before the conversion to int below.
    if (!bits || denominator(*bits) != 1 || *bits < 1 || *bits > kWidestConverter) {
        return ConverterProblem::BitsNotWhole;
    }
    if (*umax <= *umin) {
        return ConverterProblem::EmptyRange;
    }
    auto m = std::make_unique<Model>();
    m->bits = numerator(*bits).convert_to<int>();
    // An exact comparison of values: "0.256" and "-0.2560" are symmetric.
    const bool symmetric = *umin == -*umax;
    m->coding = texts.coding.value_or(symmetric ? Coding::TwosComplement : Coding::Binary);
    m->rounding = texts.rounding;
    const Integer half = Integer(1) << (m->bits - 1);
    if (isSigned(m->coding)) {
        if (!symmetric) {
            return ConverterProblem::SignedNeedsSymmetry;
        }
        // Here half - 1 is 0, and the LSB below would divide by it.
        if (texts.topCodeAtFullScale && m->bits == 1) {
            return ConverterProblem::NoSignedFullScale;
        }
        m->describe(Rational(0),
                    *umax / Rational(texts.topCodeAtFullScale ? Integer(half - 1) : half));
        // Sign-magnitude has one negative code fewer: at 4 bits it starts at -7, two's complement
        // at -8.
        m->lowestCode = m->coding == Coding::TwosComplement ? Integer(-half) : Integer(1 - half);
        m->highestCode = half - 1;
    } else {
        const Integer levels = half * 2;
        // At 2 bits over 0 to 3 V the step is 3 / 3 = 1 V with the top code at full scale,
        // otherwise 3 / 4 = 0.75 V.
        m->describe(*umin, (*umax - *umin) /
                               Rational(texts.topCodeAtFullScale ? Integer(levels - 1) : levels));
        m->highestCode = levels - 1;
    }
    return ExactConverter(std::move(m));
}

ExactConverter::ExactConverter(std::unique_ptr<Model> model) : model_(std::move(model)) {}
// The moves and the destructor are defined here because unique_ptr needs the complete Model to
// delete it. A moved-from converter holds no model, so it may only be assigned to or destroyed.
ExactConverter::ExactConverter(ExactConverter&&) noexcept = default;
ExactConverter& ExactConverter::operator=(ExactConverter&&) noexcept = default;
ExactConverter::~ExactConverter() = default;

Coding ExactConverter::coding() const {
    return model_->coding;
}

int ExactConverter::bits() const {
    return model_->bits;
}

const Text& ExactConverter::lsb() const {
    return model_->lsbText;
}

ExactCode ExactConverter::code(std::string_view voltage) const {
    const Model& m = *model_;
    const std::optional<exact::Decimal> u = exact::readDecimalParts(voltage);
    if (!u) {
        return {.failure = ExactFailure::TooLarge};
    }
    const Integer& uN = u->significand;
    const Integer power = exact::powerOfTen(u->scale);
    // For 2.048 V on a 4.096 V, 16-bit converter, u = 2048, f = 3 and the LSB is 1/16000: x = 2048
    // * 16000 and y = 1000, so the code is 32768.
    const Integer x = (uN * m.originDenominator - m.originNumerator * power) * m.lsbDenominator;
    const Integer y = power * m.codeDenominator;
    const Integer ideal = m.integerCode(x, y);
    // Clamping must precede registerBits, which encodes only codes that the converter has. The
    // unclamped value is kept to set `clipped`.
    const Integer integer = std::clamp(ideal, m.lowestCode, m.highestCode);
    const std::uint64_t bits = m.registerBits(integer);
    const Integer quantised = m.voltageOfCode(integer);
    return {
        .code = exact::writeSignificant(x, y),
        .lsb = m.lsbText,
        .integerCode = exact::decimalText(integer),
        .hex = "0x" + registerDigits(bits, m.bits, 4),
        .bin = registerDigits(bits, m.bits, 1),
        .quantisedVoltage = m.voltageText(quantised, 0),
        // U - Q = (u oD lD - Q 10^f) / (10^f oD lD)
        .quantisationError = m.voltageText(uN * m.voltageDenominator - quantised * power, u->scale),
        .clipped = integer != ideal,
    };
}

ExactVoltage ExactConverter::voltageOfCode(std::string_view text) const {
    const std::string_view code = trimBlanks(text);
    if (!isRegisterText(code)) {
        const std::optional<exact::Decimal> value = exact::readDecimalParts(code);
        if (!value) {
            return {.failure = ExactFailure::TooLarge};
        }
        // Neither rounded nor clamped, so fractional codes and codes beyond the ends also get a
        // voltage.
        return {.voltage = model_->voltage(*value)};
    }
    // isRegisterText has already made sure of two characters and of an x or b in either case.
    const int digitBits = (code[1] | 0x20) == 'x' ? 4 : 1;
    ExactFailure failure = ExactFailure::None;
    const std::optional<std::uint64_t> value =
        registerValue(code.substr(2), digitBits, model_->bits, failure);
    if (!value) {
        return {.failure = failure};
    }
    return {.voltage = model_->voltage(model_->codeOfRegister(*value))};
}

ExactVoltage ExactConverter::voltageOfSignedWord(std::int64_t word) const {
    const Integer code(word);
    // The limits follow the coding: at 8 bits -128 is a code in two's complement but not in
    // sign-magnitude, and the unsigned codings refuse negative words.
    if (code < model_->lowestCode || code > model_->highestCode) {
        return {.failure = ExactFailure::OutsideCodes};
    }
    return {.voltage = model_->voltage(code)};
}

ExactVoltage ExactConverter::voltageOfUnsignedWord(std::uint64_t word) const {
    // Higher bits are refused rather than masked off, so a sign-extended negative word fails below
    // 64 bits.
    if (model_->bits < kWidestConverter && (word >> model_->bits) != 0) {
        return {.failure = ExactFailure::TooManyBits};
    }
    return {.voltage = model_->voltage(model_->codeOfRegister(word))};
}

bool isRegisterText(std::string_view text) {
    text = trimBlanks(text);
    if (text.size() < 2 || text[0] != '0') {
        return false;
    }
    const auto base = static_cast<char>(text[1] | 0x20);
    return base == 'x' || base == 'b';
}

}  // namespace adc
