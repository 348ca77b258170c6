#pragma once

#include <cstddef>
#include <vector>

#include "network/links.h"
#include "network/tdata.h"

namespace adc {

// Fans one event out to its outputs in list order, each run to completion with everything it
// triggers before the next, each with its own copy of the value, so that nothing one output's
// receivers do to it reaches the next.
class Hub {
  public:
    static constexpr std::size_t kMaxOutputs = 255;  // the count is stored in 8 bits

    // Throws std::invalid_argument above kMaxOutputs.
    explicit Hub(std::size_t outputCount);

    void fire(TData& value);

    EventLink& output(std::size_t i) { return outputs_.at(i); }
    std::size_t outputCount() const { return outputs_.size(); }

  private:
    std::vector<EventLink> outputs_;
};

}  // namespace adc
