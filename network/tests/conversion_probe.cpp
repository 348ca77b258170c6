// Answers conversion requests, one per line, so that an independent reference can compare
// every bit:  "R <hex text>" -> bits of parseReal as 16 hex digits, or "overflow";
//             "F <16 hex digits>" -> formatReal of those bits, or "invalid";
//             "I <hex text>" -> parseInt in decimal.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>

#include "network/conversions.h"
#include "network/floating_point_failure.h"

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

std::string answer(char request, const std::string& argument) {
    try {
        switch (request) {
            case 'R': {
                char buffer[17];
                const auto bits = std::bit_cast<std::uint64_t>(adc::parseReal(fromHex(argument)));
                std::snprintf(buffer, sizeof buffer, "%016llx",
                              static_cast<unsigned long long>(bits));
                return buffer;
            }
            case 'F':
                return adc::formatReal(std::bit_cast<double>(std::stoull(argument, nullptr, 16)));
            case 'I':
                return std::to_string(adc::parseInt(fromHex(argument)));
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
