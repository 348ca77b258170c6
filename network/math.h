#pragma once

#include <cstdint>

#include "network/links.h"
#include "network/tdata.h"

namespace adc {

enum class MathOperation : std::uint8_t {
    Subtraction = 1,     // a - b
    Multiplication = 2,  // a * b
    Division = 3,        // a / b; fails when b is zero
    Power = 11,          // a to the power b
};

struct MathSettings {
    MathOperation operation = MathOperation::Division;
    double defaultA = 0.0;  // used when operandA is unconnected and this is not zero
    double defaultB = 0.0;
    bool resultIsReal = true;  // false: results travel as the nearest integer
};

// An arithmetic element: `compute` reads both operands, applies the operation, stores the
// result and fires resultOut, or on failure sets its failed flag and fires errorOut.
// A failure here is the element's own (division by zero, 0 to a negative power, a negative
// base to a fractional power); an overflow is not, and escapes as FloatingPointFailure with
// the stored result left as it was.
class Math {
  public:
    explicit Math(const MathSettings& settings) : settings_(settings) {}

    DataLink operandA;
    DataLink operandB;
    EventLink resultOut;
    EventLink errorOut;

    void compute(TData& value);
    // Getter: null while failed, else the stored result as a real or an integer.
    void result(TData& value);

    double storedResult() const { return stored_; }
    bool failed() const { return failed_; }
    const MathSettings& settings() const { return settings_; }

  private:
    const MathSettings settings_;
    double stored_ = 0.0;
    bool failed_ = false;
};

}  // namespace adc
