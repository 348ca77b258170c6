#pragma once

#include <cstdint>
#include <utility>

#include "network/links.h"
#include "network/tdata.h"

namespace adc {

// The relation tested, operand A on the left.
enum class Comparison : std::uint8_t {
    Equal = 0,
    Less = 1,
    Greater = 2,
    LessOrEqual = 3,
    GreaterOrEqual = 4,
    NotEqual = 5,
};

struct IfElseSettings {
    Comparison comparison = Comparison::Equal;
    TData defaultA;  // used for an unconnected operand unless null
    TData defaultB;
};

// Compares its two operands by the kind of A and hands the value it was called with on to
// whenTrue or whenFalse, as a follow-up once its own work is done.
class If_else {
  public:
    explicit If_else(IfElseSettings settings) : settings_(std::move(settings)) {}

    DataLink operandA;
    DataLink operandB;
    EventLink whenTrue;
    EventLink whenFalse;

    void compare(TData& value);

  private:
    bool holds(const TData& a, const TData& b) const;

    const IfElseSettings settings_;
};

}  // namespace adc
