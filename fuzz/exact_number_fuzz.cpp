// The extras' exact numbers (exact_number.h) and the converter built on them
// (exact_converter.h), on any bytes.
//
// An input is three selector bytes, then texts separated by newlines: umax, umin, bits, a
// voltage, a code, and up to eight bytes of a word. The first selector picks the coding (or
// none), the rounding, where the top code sits and whether umin is -umax whatever its text; the
// second the number of bits when the bits text is empty; the third which code a voltage is
// built on. The whole input is read as a number too, and so are the texts that hold numbers.
//
// Checks, for every text read:
//   - readDecimal refuses exactly the texts whose number, written in full, passes 400 integer
//     or 1100 fraction digits; otherwise writeExact of its value is that number in full, as
//     a model of the scan builds it from the digits, the point and the exponent;
//   - that text reads back as the same value (the round trip), and writeSignificant's text
//     lies within half a unit of the value's 15th significant digit, a tie on the even digit;
//   - every written text has the documented shape: an optional '-', digits without a leading
//     zero, an optional '.' and digits without a trailing zero, no exponent, never "-0".
// And for the converter the selectors and texts describe:
//   - make refuses exactly the descriptions with one of the documented problems;
//   - code(): the exact code to 15 digits, the integer code by the rounding, clamped to the
//     codes, clipped exactly when the clamp changed it; hex and bin hold ceil(N/4) and N
//     digits of its register bits; the quantised voltage and the error are exact;
//   - a voltage that is exactly a code times the LSB has that code and the error "0";
//   - the integer code, the hex and bin registers and the words read back as the quantised
//     voltage; any other code text is a register with its digits and width checked, or a
//     decimal (read without the blanks around it); any other word fails exactly where the
//     rules say.
//
// The bound keeps a row's time bounded: readDecimal refuses a number before building any
// integer of it once its digits in full would pass 400 + 1100, so every value read has a
// numerator and denominator below 10^1500 (about 5,000 bits), the scan is linear in the text,
// and a converter only multiplies and divides a few such values and 2^N (N <= 64). The harness
// asserts those sizes and the length of every text written from them, which follows from the
// same bound (each limit below says how); the time itself is left to libFuzzer's -timeout in
// scripts/fuzz.sh, far above what such a row takes, so that no check depends on the clock.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "network/exact_converter.h"
#include "network/exact_number.h"

namespace {

using adc::Coding;
using adc::ConverterProblem;
using adc::ConverterTexts;
using adc::ExactConverter;
using adc::ExactFailure;
using adc::Rounding;
using adc::exact::Integer;
using adc::exact::Rational;
using adc::fuzz::isDigit;

constexpr long kI = adc::exact::kMostIntegerDigits;
constexpr long kF = adc::exact::kMostFractionDigits;
// A value read is a multiple of 10^-F below 10^I: numerator and denominator below 10^(I+F),
// and 10^1500 < 2^4983.
constexpr unsigned kMostReadBits = 4983;
// 2^64 has 20 decimal digits, 2^-64 ends 64 places after the point.
constexpr long kWordDigits = 20;
constexpr long kWordPlaces = 64;

// How many digits a written text may have on each side of the point.
struct Limits {
    long integerDigits;
    long fractionDigits;
};

// A value read: written in full.
constexpr Limits kRead{kI, kF};
// Its 15 digits: a carry may reach 10^I, and the 15th digit of a value at or above 10^-F
// stands at most 14 places further.
constexpr Limits kReadSignificant{kI + 1, kF + 14};
// The LSB, a quantised voltage, an error, the voltage of a code within the codes: below
// 2 x 10^I. Exact ones end within F + 64 places (denominators divide 10^F 2^64); the others
// are multiples of 10^-F / (2^N (2^N - 1)) below 10^-F 2^-128, whose 15th digit stands within
// F + 39 + 14 places.
constexpr Limits kConverterVoltage{kI + 1, kF + kWordPlaces};
// The exact code (U - origin) / LSB: below 2 x 10^I / (10^-F 2^-64) and, when not zero, above
// 10^-F / (2 x 10^I); 15 digits.
constexpr Limits kExactCode{kI + kF + kWordDigits + 2, kI + kF + 1 + 14};
// The voltage of any decimal code: a code below 10^I times an LSB below 2 x 10^I, ending
// within twice the places of a voltage.
constexpr Limits kAnyCodeVoltage{2 * kI + 2, 2 * (kF + kWordPlaces)};

Integer powerOfTen(long exponent) {
    return boost::multiprecision::pow(Integer(10), static_cast<unsigned>(exponent));
}

// An exact number as a numerator over a positive denominator, not reduced: the checks compare
// by cross-multiplying, far cheaper than the gcd a reduced rational pays at every step on
// numbers of thousands of bits.
struct Fraction {
    Integer n;
    Integer d = 1;
};

Fraction fractionOf(const Rational& x) {
    return {numerator(x), denominator(x)};
}

Fraction operator+(const Fraction& a, const Fraction& b) {
    return {a.n * b.d + b.n * a.d, a.d * b.d};
}

Fraction operator-(const Fraction& a, const Fraction& b) {
    return {a.n * b.d - b.n * a.d, a.d * b.d};
}

Fraction operator*(const Fraction& a, const Fraction& b) {
    return {a.n * b.n, a.d * b.d};
}

Fraction operator/(const Fraction& a, const Fraction& b) {
    const Fraction q{a.n * b.d, a.d * b.n};
    return q.d < 0 ? Fraction{-q.n, -q.d} : q;
}

// The sign of a - b.
int compare(const Fraction& a, const Fraction& b) {
    return Integer(a.n * b.d).compare(Integer(b.n * a.d));
}

Integer floorOf(const Fraction& x) {
    Integer q;
    Integer r;
    divide_qr(x.n, x.d, q, r);
    return r < 0 ? Integer(q - 1) : q;
}

Fraction tenTo(long exponent) {
    return exponent >= 0 ? Fraction{powerOfTen(exponent)} : Fraction{1, powerOfTen(-exponent)};
}

// Decimal digits as an integer, 18 at a time: Boost's own reading is slow on thousands of
// digits, and takes a leading zero for octal.
Integer digitsValue(std::string_view digits) {
    Integer value = 0;
    while (!digits.empty()) {
        const std::size_t count = std::min<std::size_t>(18, digits.size());
        std::uint64_t chunk = 0;
        for (const char c : digits.substr(0, count)) {
            chunk = chunk * 10 + static_cast<std::uint64_t>(c - '0');
        }
        value = value * powerOfTen(static_cast<long>(count)) + chunk;
        digits.remove_prefix(count);
    }
    return value;
}

// The documented shape, and the limits; returns the value the text shows.
Fraction valueOfWritten(const std::string& text, const Limits& limits, const std::string& what) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string body = text.substr(negative ? 1 : 0);
    const std::size_t point = body.find('.');
    const std::string whole = body.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
    ADC_FUZZ_REQUIRE(!whole.empty() && (whole == "0" || whole[0] != '0'), what);
    ADC_FUZZ_REQUIRE(point == std::string::npos || (!fraction.empty() && fraction.back() != '0'),
                     what);
    ADC_FUZZ_REQUIRE(std::all_of(whole.begin(), whole.end(), isDigit), what);
    ADC_FUZZ_REQUIRE(std::all_of(fraction.begin(), fraction.end(), isDigit), what);
    ADC_FUZZ_REQUIRE(text != "-0", what);
    ADC_FUZZ_REQUIRE(static_cast<long>(whole.size()) <= limits.integerDigits, what);
    ADC_FUZZ_REQUIRE(static_cast<long>(fraction.size()) <= limits.fractionDigits, what);
    const Integer magnitude = digitsValue(whole + fraction);
    return {negative ? Integer(-magnitude) : magnitude,
            powerOfTen(static_cast<long>(fraction.size()))};
}

// The unit of the 15th significant digit of x != 0: 10^(floor(log10 |x|) - 14).
Fraction unitOf15thDigit(const Fraction& x) {
    const Fraction magnitude{abs(x.n), x.d};
    // A first guess from the binary lengths; the loops make it exact.
    const long guess =
        (static_cast<long>(msb(magnitude.n)) - static_cast<long>(msb(magnitude.d))) * 3 / 10;
    Fraction leading = tenTo(guess);  // 10^floor(log10 |x|) once the loops end
    while (compare(magnitude, {leading.n * 10, leading.d}) >= 0) {
        leading.n *= 10;
    }
    while (compare(magnitude, leading) < 0) {
        leading.d *= 10;
    }
    return {leading.n, leading.d * powerOfTen(14)};
}

// writeSignificant's rule: a multiple of the unit of x's 15th significant digit, within half
// of it, the even multiple on a tie.
void checkSignificant(const Fraction& x, const std::string& text, const Limits& limits,
                      const std::string& what) {
    const Fraction shown = valueOfWritten(text, limits, what);
    if (x.n == 0) {
        ADC_FUZZ_REQUIRE(text == "0", what);
        return;
    }
    const Fraction unit = unitOf15thDigit(x);
    const Fraction units = shown / unit;
    Integer whole;
    Integer rest;
    divide_qr(units.n, units.d, whole, rest);
    ADC_FUZZ_REQUIRE(rest == 0, what);
    const Fraction miss = shown - x;
    const Fraction twiceMiss{abs(miss.n) * 2, miss.d};
    const int againstHalf = compare(twiceMiss, unit);
    ADC_FUZZ_REQUIRE(againstHalf <= 0, what);
    ADC_FUZZ_REQUIRE(againstHalf < 0 || !bit_test(abs(whole), 0), what + " (a tie)");
}

// Whether x's decimal ends: its reduced denominator is 2^a 5^b. With d = 2^t o, o odd, that is
// when o divides n 5^m for m >= b, and 5^b <= o gives b <= msb(o) / 2 + 1.
bool decimalEnds(const Fraction& x) {
    const Integer odd = x.d >> static_cast<unsigned>(lsb(x.d));
    return x.n * boost::multiprecision::pow(Integer(5), msb(odd) / 2 + 1) % odd == 0;
}

// A value written as writeExact documents: in full when its decimal ends, else to 15 digits.
void checkExactText(const Fraction& x, const std::string& text, const Limits& limits,
                    const std::string& what) {
    if (decimalEnds(x)) {
        ADC_FUZZ_REQUIRE(compare(valueOfWritten(text, limits, what), x) == 0, what);
    } else {
        checkSignificant(x, text, limits, what);
    }
}

// The number a text shows by the window's scan, written in full, or nothing when that passes
// the bound. Each digit's place follows from where the point and the exponent put it.
std::optional<std::string> inFull(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits;
    long fractionDigits = 0;
    long exponent = 0;
    bool inFraction = false;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' || c == ',') {
            if (inFraction) {
                break;
            }
            inFraction = true;
        } else if (isDigit(c)) {
            digits += c;
            fractionDigits += inFraction ? 1 : 0;
        } else if (c == 'e' || c == 'E') {
            exponent = adc::fuzz::parseIntModel(text.substr(i + 1));
            break;
        }
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return "0";
    }
    const std::size_t last = digits.find_last_not_of('0');
    const long unitsPlace = static_cast<long>(digits.size()) - fractionDigits - 1 + exponent;
    const long top = unitsPlace - static_cast<long>(first);
    const long bottom = unitsPlace - static_cast<long>(last);
    if (top + 1 > kI || -bottom > kF) {
        return std::nullopt;
    }
    const std::string significant = digits.substr(first, last - first + 1);
    std::string full;
    if (bottom >= 0) {
        full = significant + std::string(static_cast<std::size_t>(bottom), '0');
    } else if (top >= 0) {
        const auto wholeDigits = static_cast<std::size_t>(top + 1);
        full = significant.substr(0, wholeDigits) + "." + significant.substr(wholeDigits);
    } else {
        full = "0." + std::string(static_cast<std::size_t>(-top - 1), '0') + significant;
    }
    return negative ? "-" + full : full;
}

std::optional<Rational> checkedRead(std::string_view text) {
    const std::optional<Rational> value = adc::exact::readDecimal(text);
    const std::optional<std::string> expected = inFull(text);
    const std::string what =
        adc::fuzz::quoted(text) + ", in full " + adc::fuzz::quoted(expected.value_or("too large"));
    ADC_FUZZ_REQUIRE(value.has_value() == expected.has_value(), what);
    if (!value) {
        return value;
    }
    ADC_FUZZ_REQUIRE(msb(abs(numerator(*value)) + 1) < kMostReadBits, what);
    ADC_FUZZ_REQUIRE(msb(denominator(*value)) < kMostReadBits, what);

    const Fraction x = fractionOf(*value);
    const std::string exact = adc::exact::writeExact(*value);
    ADC_FUZZ_REQUIRE(exact == *expected, what + ", written " + adc::fuzz::quoted(exact));
    ADC_FUZZ_REQUIRE(compare(valueOfWritten(exact, kRead, what), x) == 0, what);
    const std::optional<Rational> back = adc::exact::readDecimal(exact);
    ADC_FUZZ_REQUIRE(back && *back == *value, what + ", written " + adc::fuzz::quoted(exact));

    const std::string significant = adc::exact::writeSignificant(*value);
    const std::string rounded = what + ", to 15 digits " + adc::fuzz::quoted(significant);
    checkSignificant(x, significant, kReadSignificant, rounded);
    // It reads back, except where the rounding carries to 10^I, one digit past the bound.
    const Fraction shown = valueOfWritten(significant, kReadSignificant, rounded);
    const std::optional<Rational> roundedBack = adc::exact::readDecimal(significant);
    ADC_FUZZ_REQUIRE(roundedBack ? compare(fractionOf(*roundedBack), shown) == 0
                                 : compare({abs(shown.n), shown.d}, tenTo(kI)) == 0,
                     rounded);
    return value;
}

// What an input asks of the converter.
struct Request {
    std::optional<Coding> coding;
    Rounding rounding = Rounding::Floor;
    bool topCodeAtFullScale = false;
    bool symmetric = false;  // umin is -umax, whatever its text
    int bitsFromSelector = 1;
    std::uint8_t codePick = 0;  // which code the built voltage is, from the lowest to the highest
    std::vector<std::string_view> texts;  // umax, umin, bits, voltage, code, word
};

Request requestOf(std::string_view input) {
    std::uint8_t selector[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3 && i < input.size(); ++i) {
        selector[i] = static_cast<std::uint8_t>(input[i]);
    }
    input.remove_prefix(std::min<std::size_t>(3, input.size()));
    Request r;
    const int options = selector[0] % 40;
    const int coding = options % 5;
    r.coding = coding == 0 ? std::nullopt : std::optional(static_cast<Coding>(coding - 1));
    r.rounding = (options / 5) % 2 == 0 ? Rounding::Floor : Rounding::Nearest;
    r.topCodeAtFullScale = (options / 10) % 2 == 1;
    r.symmetric = options / 20 == 1;
    r.bitsFromSelector = 1 + selector[1] % 64;
    r.codePick = selector[2];
    for (;;) {
        const std::size_t end = input.find('\n');
        r.texts.push_back(input.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        input.remove_prefix(end + 1);
    }
    r.texts.resize(std::max<std::size_t>(r.texts.size(), 6));
    return r;
}

bool isSigned(Coding coding) {
    return coding == Coding::TwosComplement || coding == Coding::SignMagnitude;
}

// The converter by the documented rules, to compare with.
struct Model {
    Coding coding;
    Rounding rounding;
    int bits;
    Fraction origin;
    Fraction lsb;
    Integer lowest;
    Integer highest;
    std::string name;  // for the reports

    Fraction voltage(const Fraction& code) const { return origin + code * lsb; }

    Integer registerBits(const Integer& code) const {
        const Integer top = Integer(1) << bits;
        if (code >= 0) {
            return code;
        }
        return coding == Coding::SignMagnitude ? Integer((top >> 1) - code) : Integer(top + code);
    }

    Integer codeOfRegister(const Integer& value) const {
        const Integer half = Integer(1) << (bits - 1);
        if (!isSigned(coding) || value < half) {
            return value;
        }
        return coding == Coding::SignMagnitude ? Integer(half - value) : Integer(value - 2 * half);
    }
};

struct Description {
    std::string umin;  // the text given, kept alive for ConverterTexts
    ConverterTexts texts;
};

Description describe(const Request& r) {
    Description d;
    d.umin = std::string(r.texts[1].empty() ? "0" : r.texts[1]);
    if (r.symmetric) {
        if (const std::optional<Rational> umax = adc::exact::readDecimal(r.texts[0])) {
            d.umin = adc::exact::writeExact(-*umax);
        }
    }
    d.texts.umax = r.texts[0];
    d.texts.coding = r.coding;
    d.texts.rounding = r.rounding;
    d.texts.topCodeAtFullScale = r.topCodeAtFullScale;
    return d;
}

// Every problem the description has, and the model when it has none.
std::optional<Model> modelOf(const ConverterTexts& texts, std::vector<ConverterProblem>& problems) {
    const std::optional<Rational> umax = checkedRead(texts.umax);
    const std::optional<Rational> umin = checkedRead(texts.umin);
    const std::optional<Rational> bits = checkedRead(texts.bits);
    if (!umax) {
        problems.push_back(ConverterProblem::UmaxTooLarge);
    }
    if (!umin) {
        problems.push_back(ConverterProblem::UminTooLarge);
    }
    const bool wholeBits = bits && denominator(*bits) == 1 && *bits >= 1 && *bits <= 64;
    if (!wholeBits) {
        problems.push_back(ConverterProblem::BitsNotWhole);
    }
    if (umax && umin && *umax <= *umin) {
        problems.push_back(ConverterProblem::EmptyRange);
    }
    if (!umax || !umin || !wholeBits) {
        return std::nullopt;
    }
    Model m;
    m.bits = numerator(*bits).convert_to<int>();
    const bool symmetric = *umin == -*umax;
    m.coding = texts.coding.value_or(symmetric ? Coding::TwosComplement : Coding::Binary);
    m.rounding = texts.rounding;
    if (isSigned(m.coding) && !symmetric) {
        problems.push_back(ConverterProblem::SignedNeedsSymmetry);
    }
    if (isSigned(m.coding) && m.bits == 1 && texts.topCodeAtFullScale) {
        problems.push_back(ConverterProblem::NoSignedFullScale);
    }
    if (!problems.empty()) {
        return std::nullopt;
    }
    const Integer half = Integer(1) << (m.bits - 1);
    const Integer steps = isSigned(m.coding) ? half : Integer(2 * half);
    const Fraction fullScale{texts.topCodeAtFullScale ? Integer(steps - 1) : steps};
    if (isSigned(m.coding)) {
        m.lsb = fractionOf(*umax) / fullScale;
        m.lowest = m.coding == Coding::TwosComplement ? Integer(-half) : Integer(1 - half);
    } else {
        m.origin = fractionOf(*umin);
        m.lsb = (fractionOf(*umax) - m.origin) / fullScale;
        m.lowest = 0;
    }
    m.highest = steps - 1;
    m.name = std::to_string(m.bits) + " bits, coding " +
             std::to_string(static_cast<int>(m.coding)) + ", rounding " +
             std::to_string(static_cast<int>(m.rounding)) + ", top code at full scale " +
             std::to_string(texts.topCodeAtFullScale) + ", umax " + adc::fuzz::quoted(texts.umax) +
             ", umin " + adc::fuzz::quoted(texts.umin);
    return m;
}

// Register digits of a base, most significant first, as an unbounded value.
Integer registerOf(const std::string& digits, unsigned digitBits) {
    Integer value = 0;
    for (const char c : digits) {
        const unsigned digit = isDigit(c) ? static_cast<unsigned>(c - '0')
                                          : static_cast<unsigned>((c | 0x20) - 'a' + 10);
        value = (value << digitBits) + digit;
    }
    return value;
}

// One voltage through code().
void checkCode(const ExactConverter& converter, const Model& m, std::string_view voltage) {
    const std::string what = m.name + ": " + adc::fuzz::quoted(voltage);
    const adc::ExactCode c = converter.code(voltage);
    const std::optional<Rational> u = checkedRead(voltage);
    if (!u) {
        ADC_FUZZ_REQUIRE(c.failure == ExactFailure::TooLarge, what);
        return;
    }
    ADC_FUZZ_REQUIRE(c.failure == ExactFailure::None, what);
    const Fraction x = (fractionOf(*u) - m.origin) / m.lsb;
    checkSignificant(x, c.code, kExactCode, what + ", code " + c.code);
    const Integer ideal = floorOf(m.rounding == Rounding::Nearest ? x + Fraction{1, 2} : x);
    const Integer k = std::clamp(ideal, m.lowest, m.highest);
    ADC_FUZZ_REQUIRE(c.integerCode == k.str(), what + ", integer code " + c.integerCode);
    ADC_FUZZ_REQUIRE(c.clipped == (k != ideal), what);
    ADC_FUZZ_REQUIRE(c.lsb == converter.lsb(), what);

    const std::size_t hexDigits = static_cast<std::size_t>((m.bits + 3) / 4);
    const std::string registerText = what + ", hex " + c.hex + ", bin " + c.bin;
    ADC_FUZZ_REQUIRE(c.hex.size() == 2 + hexDigits && c.hex.rfind("0x", 0) == 0, registerText);
    ADC_FUZZ_REQUIRE(c.hex.find_first_not_of("0123456789ABCDEF", 2) == std::string::npos,
                     registerText);
    ADC_FUZZ_REQUIRE(c.bin.size() == static_cast<std::size_t>(m.bits), registerText);
    ADC_FUZZ_REQUIRE(c.bin.find_first_not_of("01") == std::string::npos, registerText);
    const Integer bits = m.registerBits(k);
    ADC_FUZZ_REQUIRE(registerOf(c.hex.substr(2), 4) == bits, registerText);
    ADC_FUZZ_REQUIRE(registerOf(c.bin, 1) == bits, registerText);

    const Fraction quantised = m.voltage({k});
    checkExactText(quantised, c.quantisedVoltage, kConverterVoltage,
                   what + ", quantised " + c.quantisedVoltage);
    checkExactText(fractionOf(*u) - quantised, c.quantisationError, kConverterVoltage,
                   what + ", error " + c.quantisationError);

    // Every way to name that code gives its voltage.
    const std::string back = what + ", quantised " + c.quantisedVoltage + ", read back from ";
    for (const std::string& name : {c.integerCode, c.hex, "0b" + c.bin, " " + c.hex + "\t"}) {
        const adc::ExactVoltage v = converter.voltageOfCode(name);
        ADC_FUZZ_REQUIRE(v.failure == ExactFailure::None && v.voltage == c.quantisedVoltage,
                         back + adc::fuzz::quoted(name) + ": " + v.voltage);
    }
    const adc::ExactVoltage word =
        converter.voltageOfUnsignedWord(bits.convert_to<std::uint64_t>());
    ADC_FUZZ_REQUIRE(word.voltage == c.quantisedVoltage, back + "the unsigned word");
    if (isSigned(m.coding)) {
        const adc::ExactVoltage signedWord =
            converter.voltageOfSignedWord(k.convert_to<std::int64_t>());
        ADC_FUZZ_REQUIRE(signedWord.voltage == c.quantisedVoltage, back + "the signed word");
    }
}

// A voltage that is exactly one of the codes times the LSB has that code and no error.
void checkVoltageOnACode(const ExactConverter& converter, const Model& m, std::uint8_t pick) {
    const Integer k = m.lowest + (m.highest - m.lowest) * pick / 255;
    const Fraction u = m.voltage({k});
    if (!decimalEnds(u)) {
        return;  // no text holds it exactly (the LSB of a top code at full scale)
    }
    const std::string text = adc::exact::writeExact(Rational(u.n, u.d));
    const std::string what = m.name + ": code " + k.str() + " at " + adc::fuzz::quoted(text);
    ADC_FUZZ_REQUIRE(compare(valueOfWritten(text, kConverterVoltage, what), u) == 0, what);
    const adc::ExactCode c = converter.code(text);
    if (!adc::exact::readDecimal(text)) {
        ADC_FUZZ_REQUIRE(c.failure == ExactFailure::TooLarge, what);  // the LSB's places pass F
        return;
    }
    ADC_FUZZ_REQUIRE(c.failure == ExactFailure::None, what);
    ADC_FUZZ_REQUIRE(c.integerCode == k.str() && !c.clipped, what + " -> " + c.integerCode);
    ADC_FUZZ_REQUIRE(c.quantisationError == "0", what + ", error " + c.quantisationError);
    ADC_FUZZ_REQUIRE(c.quantisedVoltage == text, what + ", quantised " + c.quantisedVoltage);
    if (abs(k) < powerOfTen(15)) {
        ADC_FUZZ_REQUIRE(c.code == k.str(), what + ", code " + c.code);
    }
}

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// voltageOfCode on any text: a register by its digits, anything else as a decimal code.
void checkVoltageOfCode(const ExactConverter& converter, const Model& m, std::string_view text) {
    const std::string what = m.name + ": code " + adc::fuzz::quoted(text);
    const adc::ExactVoltage v = converter.voltageOfCode(text);
    const std::string_view code = trimBlanks(text);
    const bool isRegister = code.size() >= 2 && code[0] == '0' &&
                            (code[1] == 'x' || code[1] == 'X' || code[1] == 'b' || code[1] == 'B');
    ADC_FUZZ_REQUIRE(adc::isRegisterText(text) == isRegister, what);
    if (!isRegister) {
        const std::optional<Rational> value = checkedRead(code);
        ADC_FUZZ_REQUIRE(
            value ? v.failure == ExactFailure::None : v.failure == ExactFailure::TooLarge, what);
        if (value) {
            checkExactText(m.voltage(fractionOf(*value)), v.voltage, kAnyCodeVoltage,
                           what + " -> " + v.voltage);
        }
        return;
    }
    const bool hex = code[1] == 'x' || code[1] == 'X';
    const std::string digits(code.substr(2));
    const char* const base = hex ? "0123456789abcdefABCDEF" : "01";
    if (digits.empty() || digits.find_first_not_of(base) != std::string::npos) {
        ADC_FUZZ_REQUIRE(v.failure == ExactFailure::NotARegister, what);
        return;
    }
    const Integer value = registerOf(digits, hex ? 4 : 1);
    if ((value >> m.bits) != 0) {
        ADC_FUZZ_REQUIRE(v.failure == ExactFailure::TooManyBits, what);
        return;
    }
    ADC_FUZZ_REQUIRE(v.failure == ExactFailure::None, what);
    checkExactText(m.voltage({m.codeOfRegister(value)}), v.voltage, kConverterVoltage,
                   what + " -> " + v.voltage);
}

// A word from up to eight bytes, little-endian: zero-extended, and sign-extended from the last.
void checkWords(const ExactConverter& converter, const Model& m, std::string_view bytes) {
    bytes = bytes.substr(0, 8);
    std::uint64_t word = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        word = (word << 8) | static_cast<std::uint8_t>(bytes[i]);
    }
    const std::size_t width = bytes.size() * 8;
    if (width > 0 && width < 64 && (word >> (width - 1)) != 0) {
        word |= ~std::uint64_t{0} << width;
    }
    const auto signedWord = static_cast<std::int64_t>(word);
    const std::string what = m.name + ": word " + adc::fuzz::quoted(bytes);

    const Integer unsignedValue(bytes.size() < 8 ? word & ((std::uint64_t{1} << width) - 1) : word);
    const adc::ExactVoltage u =
        converter.voltageOfUnsignedWord(unsignedValue.convert_to<std::uint64_t>());
    if ((unsignedValue >> m.bits) != 0) {
        ADC_FUZZ_REQUIRE(u.failure == ExactFailure::TooManyBits, what);
    } else {
        ADC_FUZZ_REQUIRE(u.failure == ExactFailure::None, what);
        checkExactText(m.voltage({m.codeOfRegister(unsignedValue)}), u.voltage, kConverterVoltage,
                       what + ", unsigned -> " + u.voltage);
    }

    const adc::ExactVoltage s = converter.voltageOfSignedWord(signedWord);
    const Integer code(signedWord);
    if (code < m.lowest || code > m.highest) {
        ADC_FUZZ_REQUIRE(s.failure == ExactFailure::OutsideCodes, what);
    } else {
        ADC_FUZZ_REQUIRE(s.failure == ExactFailure::None, what);
        checkExactText(m.voltage({code}), s.voltage, kConverterVoltage,
                       what + ", signed -> " + s.voltage);
    }
}

void checkConverter(std::string_view input) {
    const Request r = requestOf(input);
    Description d = describe(r);
    const std::string bits =
        r.texts[2].empty() ? std::to_string(r.bitsFromSelector) : std::string(r.texts[2]);
    d.texts.umin = d.umin;
    d.texts.bits = bits;

    std::vector<ConverterProblem> problems;
    const std::optional<Model> model = modelOf(d.texts, problems);
    auto made = ExactConverter::make(d.texts);
    const std::string what = adc::fuzz::quoted(input) + ": umax " +
                             adc::fuzz::quoted(d.texts.umax) + ", umin " +
                             adc::fuzz::quoted(d.texts.umin) + ", bits " + adc::fuzz::quoted(bits);
    if (const auto* problem = std::get_if<ConverterProblem>(&made)) {
        ADC_FUZZ_REQUIRE(std::find(problems.begin(), problems.end(), *problem) != problems.end(),
                         what + ", problem " + std::to_string(static_cast<int>(*problem)));
        return;
    }
    ADC_FUZZ_REQUIRE(model.has_value(), what + " makes a converter");
    const ExactConverter& converter = std::get<ExactConverter>(made);
    const Model& m = *model;
    ADC_FUZZ_REQUIRE(converter.bits() == m.bits && converter.coding() == m.coding, what);
    checkExactText(m.lsb, converter.lsb(), kConverterVoltage, what + ", LSB " + converter.lsb());

    checkCode(converter, m, r.texts[3]);
    checkVoltageOnACode(converter, m, r.codePick);
    checkVoltageOfCode(converter, m, r.texts[4]);
    checkWords(converter, m, r.texts[5]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    checkedRead(input);
    checkConverter(input);
    return 0;
}
