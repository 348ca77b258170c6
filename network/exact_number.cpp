#include "network/exact_number.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "network/conversions.h"

namespace adc::exact {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits the window's scan takes, and where the point stands among them.
struct Scanned {
    bool negative = false;
    std::string digits;
    long fractionDigits = 0;
    long exponent = 0;
};

Scanned scan(std::string_view text) {
    Scanned s;
    s.negative = !text.empty() && text.front() == '-';
    bool inFraction = false;
    for (std::size_t i = s.negative ? 1 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' || c == ',') {
            if (inFraction) {
                break;
            }
            inFraction = true;
        } else if (isDigit(c)) {
            s.digits += c;
            s.fractionDigits += inFraction ? 1 : 0;
        } else if (c == 'e' || c == 'E') {
            s.exponent = parseInt(text.substr(i + 1));
            break;
        }
    }
    return s;
}

// The integer the decimal digits spell; up to 19 of them in a machine word, as nearly every
// input has.
Integer digitsValue(std::string_view digits) {
    if (digits.size() <= 19) {
        std::uint64_t value = 0;
        for (const char c : digits) {
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return Integer(value);
    }
    return Integer(std::string(digits));
}

// Decimal digits of a non-negative integer with a point `scale` places from the right, its
// trailing zeros (and a bare point) dropped: (12500, 3) -> "12.5", (5, 3) -> "0.005".
std::string withPoint(std::string digits, long scale) {
    if (scale <= 0) {
        return digits;
    }
    const auto places = static_cast<std::size_t>(scale);
    if (digits.size() <= places) {
        digits.insert(0, places + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - places, 1, '.');
    while (digits.back() == '0') {
        digits.pop_back();
    }
    if (digits.back() == '.') {
        digits.pop_back();
    }
    return digits;
}

std::string withSign(bool negative, std::string magnitude) {
    return negative && magnitude != "0" ? "-" + magnitude : magnitude;
}

// How many times `d` divides by `factor`, dividing it out.
long strip(Integer& d, unsigned factor) {
    long count = 0;
    Integer q;
    Integer r;
    for (;;) {
        divide_qr(d, Integer(factor), q, r);
        if (r != 0) {
            return count;
        }
        d = q;
        ++count;
    }
}

// floor(log10(n / d)) for positive n and d, give or take one: n / d lies between 2^(bits - 1)
// and 2^(bits + 1), and log10(2) is 0.30103 to five places.
long estimatedLog10(const Integer& n, const Integer& d) {
    const long scaled = (static_cast<long>(msb(n)) - static_cast<long>(msb(d))) * 30103L;
    return scaled >= 0 ? scaled / 100000L : -((-scaled + 99999L) / 100000L);
}

}  // namespace

Integer powerOfTen(long exponent) {
    // Every row scales by a few small powers: made once, before any thread can ask.
    static const std::array<Integer, 64> kSmall = [] {
        std::array<Integer, 64> powers;
        powers[0] = 1;
        for (std::size_t i = 1; i < powers.size(); ++i) {
            powers[i] = powers[i - 1] * 10;
        }
        return powers;
    }();
    if (exponent < static_cast<long>(kSmall.size())) {
        return kSmall[static_cast<std::size_t>(exponent)];
    }
    return boost::multiprecision::pow(Integer(10), static_cast<unsigned>(exponent));
}

std::optional<Decimal> readDecimalParts(std::string_view text) {
    const Scanned s = scan(text);
    const std::size_t first = s.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return Decimal{};
    }
    const std::size_t last = s.digits.find_last_not_of('0');
    // The value is digits[first..last] x 10^power: every place from power to top.
    const long trailing = static_cast<long>(s.digits.size() - 1 - last);
    const long power = s.exponent - s.fractionDigits + trailing;
    const long top = power + static_cast<long>(last - first);
    if (top >= kMostIntegerDigits || power < -kMostFractionDigits) {
        return std::nullopt;
    }
    Decimal value{digitsValue(std::string_view(s.digits).substr(first, last - first + 1)),
                  power < 0 ? -power : 0};
    if (power > 0) {
        value.significand *= powerOfTen(power);
    }
    if (s.negative) {
        value.significand = -value.significand;
    }
    return value;
}

std::optional<Rational> readDecimal(std::string_view text) {
    const std::optional<Decimal> parts = readDecimalParts(text);
    if (!parts) {
        return std::nullopt;
    }
    return Rational(parts->significand, powerOfTen(parts->scale));
}

std::string decimalText(const Integer& value) {
    // 10^19 is the largest power of ten in a limb: the digits go by 19, lowest first.
    constexpr std::uint64_t kBlock = 10'000'000'000'000'000'000u;
    constexpr int kBlockDigits = 19;
    std::array<char, 24> text{};
    Integer rest = abs(value);
    if (rest == 0 || msb(rest) < 64) {  // as nearly every number here
        text[0] = '-';
        const std::size_t sign = value < 0 ? 1 : 0;
        const auto written = std::to_chars(text.data() + sign, text.data() + text.size(),
                                           rest.convert_to<std::uint64_t>());
        return std::string(text.data(), written.ptr);
    }
    Integer block;
    std::string digits;
    for (;;) {
        divide_qr(rest, Integer(kBlock), rest, block);
        const auto written = std::to_chars(text.data(), text.data() + text.size(),
                                           block.convert_to<std::uint64_t>());
        const std::string_view part(text.data(),
                                    static_cast<std::size_t>(written.ptr - text.data()));
        if (rest == 0) {
            digits.insert(0, part);
            break;
        }
        digits.insert(0, part);
        digits.insert(0, static_cast<std::size_t>(kBlockDigits) - part.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

std::string writeScaled(const Integer& value, long scale) {
    return withSign(value < 0, withPoint(decimalText(abs(value)), scale));
}

std::optional<DecimalScale> decimalScale(Integer d) {
    const long twos = static_cast<long>(lsb(d));
    d >>= static_cast<unsigned>(twos);
    const long fives = strip(d, 5);
    if (d != 1) {
        return std::nullopt;
    }
    // d = 2^twos 5^fives divides 10^scale: the multiplier is the other factors.
    const long scale = std::max(twos, fives);
    return DecimalScale{
        (Integer(1) << static_cast<unsigned>(scale - twos)) *
            boost::multiprecision::pow(Integer(5), static_cast<unsigned>(scale - fives)),
        scale};
}

std::string writeExact(const Rational& value) {
    const std::optional<DecimalScale> ending = decimalScale(denominator(value));
    if (!ending) {
        return writeSignificant(value);
    }
    return writeScaled(numerator(value) * ending->multiplier, ending->scale);
}

std::string writeSignificant(const Rational& value, int digits) {
    return writeSignificant(numerator(value), denominator(value), digits);
}

std::string writeSignificant(const Integer& signedN, const Integer& d, int digits) {
    if (signedN == 0) {
        return "0";
    }
    const Integer n = abs(signedN);
    const Integer lowest = powerOfTen(digits - 1);
    const Integer highest = lowest * 10;
    // q = n / d / 10^(exponent - digits + 1) lands in [10^(digits-1), 10^digits).
    long exponent = estimatedLog10(n, d);
    Integer q;
    Integer r;
    Integer divisor;
    for (;;) {
        const long shift = digits - 1 - exponent;
        divisor = shift >= 0 ? d : d * powerOfTen(-shift);
        divide_qr(shift >= 0 ? Integer(n * powerOfTen(shift)) : n, divisor, q, r);
        if (q >= highest) {
            ++exponent;
        } else if (q < lowest) {
            --exponent;
        } else {
            break;
        }
    }
    const Integer twice = r * 2;
    if (twice > divisor || (twice == divisor && bit_test(q, 0))) {
        ++q;
    }
    if (q == highest) {
        q = lowest;
        ++exponent;
    }
    const long scale = digits - 1 - exponent;
    std::string text = decimalText(scale >= 0 ? q : Integer(q * powerOfTen(-scale)));
    return withSign(signedN < 0, withPoint(std::move(text), scale));
}

Integer floorDivide(const Integer& n, const Integer& d) {
    Integer q;
    Integer r;
    divide_qr(n, d, q, r);
    return r < 0 ? Integer(q - 1) : q;
}

Integer floorOf(const Rational& value) {
    return floorDivide(numerator(value), denominator(value));
}

}  // namespace adc::exact
