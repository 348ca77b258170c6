#pragma once

#include <cstdint>

#include "network/links.h"
#include "network/tdata.h"

namespace adc {

// How an operation reads an operand: from its link when connected, else from a non-zero
// fallback, else from the value the operation was called with, which it then consumes.
// Consuming matters when one operation reads two operands from the same incoming value:
// only the first can take it, the second finds null.

double fetchReal(TData& incoming, const DataLink& link, double fallback);
Text fetchText(TData& incoming, const DataLink& link, const Text& fallbackText);
// `fallbackValue` may be null (absent).
TData fetchValue(TData& incoming, const DataLink& link, const TData* fallbackValue);
// 0 when the link is unconnected or answers KindNothing.
std::int32_t fetchInt(const DataLink& link);

// The incoming value after a reader took it: the value queued behind it, or null.
void consume(TData& incoming);

}  // namespace adc
