#pragma once

#include <stdexcept>

namespace adc {

// The one failure the arithmetic raises instead of letting an infinity or a NaN into a
// value. Nothing in the network catches it; it travels out of the dispatch to whoever
// started the chain.
class FloatingPointFailure : public std::runtime_error {
  public:
    // An infinity is an overflow, a NaN an invalid operation. A division by zero never gets
    // this far: the Math element answers it on its own error link.
    enum Kind { Overflow, InvalidOperation };

    explicit FloatingPointFailure(Kind kind);

    Kind kind() const noexcept { return kind_; }

  private:
    Kind kind_;
};

}  // namespace adc
