/*
 * Sizes the list of links once at construction and fires them in order.
 */
#include "network/hub.h"

#include <stdexcept>

#include "network/dispatch.h"

namespace adc {

namespace {

std::size_t checkedOutputCount(std::size_t count) {
    if (count > Hub::kMaxOutputs) {
        throw std::invalid_argument("a hub has at most 255 outputs");
    }
    return count;
}

}  // namespace

// The check runs before the vector is built, so 256 throws without allocating.
Hub::Hub(std::size_t outputCount) : outputs_(checkedOutputCount(outputCount)) {}

void Hub::fire(TData& value) {
    for (const EventLink& link : outputs_) {
        emitCopy(link, value);
    }
}

}  // namespace adc
