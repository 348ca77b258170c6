// Answers conversion requests, one per line, so that an independent reference can compare
// every bit:  "R <hex text>" -> bits of parseReal as 16 hex digits, or "overflow";
//             "F <16 hex digits>" -> formatReal of those bits, or "invalid";
//             "I <hex text>" -> parseInt in decimal;
//             "P <16 hex digits> <16 hex digits>" -> bits of a Math power element's result
//                 for those two reals, or "overflow", or "failed" when the element fails.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "network/bit_cast.h"
#include "network/conversions.h"
#include "network/floating_point_failure.h"
#include "network/math.h"

namespace {

std::string fromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string failureWord(const adc::FloatingPointFailure& failure) {
    switch (failure.kind()) {
        case adc::FloatingPointFailure::Overflow:
            return "overflow";
        case adc::FloatingPointFailure::InvalidOperation:
            return "invalid";
    }
    return "failure";
}

std::string hexBits(double x) {
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx",
                  static_cast<unsigned long long>(adc::bitCast<std::uint64_t>(x)));
    return buffer;
}

double fromHexBits(const std::string& hex) {
    return adc::bitCast<double>(std::stoull(hex, nullptr, 16));
}

// The operands come in as the element's own fallbacks; with nothing connected and a null
// incoming value, a fallback of zero is read as zero too.
std::string power(const std::string& arguments) {
    const std::size_t blank = arguments.find(' ');
    adc::Math math({adc::MathOperation::Power, fromHexBits(arguments.substr(0, blank)),
                    fromHexBits(arguments.substr(blank + 1)), true});
    adc::TData click;
    math.compute(click);
    return math.failed() ? "failed" : hexBits(math.storedResult());
}

std::string answer(char request, const std::string& argument) {
    try {
        switch (request) {
            case 'R':
                return hexBits(adc::parseReal(fromHex(argument)));
            case 'F':
                return adc::formatReal(fromHexBits(argument));
            case 'I':
                return std::to_string(adc::parseInt(fromHex(argument)));
            case 'P':
                return power(argument);
            default:
                return "bad request";
        }
    } catch (const adc::FloatingPointFailure& failure) {
        return failureWord(failure);
    }
}

}  // namespace

int main() {
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty()) {
            continue;
        }
        const std::string argument = line.size() > 2 ? line.substr(2) : std::string();
        std::cout << answer(line[0], argument) << '\n';
    }
    return 0;
}
