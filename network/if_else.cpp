/*
 * Tests a relation between two operands and passes the original value down one of two links.
 * compare reads A, then B; holds converts B to A's kind, so swapping the operands can change the
 * answer. Text has its own path, where ordering ignores Latin case and equality does not.
 */
#include "network/if_else.h"

#include <algorithm>
#include <cstddef>

#include "network/conversions.h"
#include "network/dispatch.h"
#include "network/reading.h"

namespace adc {

namespace {

template <class T>
bool relationHolds(Comparison comparison, const T& a, const T& b) {
    switch (comparison) {
        case Comparison::Equal:
            return a == b;
        case Comparison::Less:
            return a < b;
        case Comparison::Greater:
            return a > b;
        case Comparison::LessOrEqual:
            return a <= b;
        case Comparison::GreaterOrEqual:
            return a >= b;
        case Comparison::NotEqual:
            return a != b;
    }
    return false;
}

unsigned char latinUpper(char c) {
    // Unsigned, so that bytes from 128 up sort after ASCII instead of comparing as negative.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

// Byte order with only the Latin letters folded; other bytes, Cyrillic included, as they are.
int compareFoldingLatin(const Text& a, const Text& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = latinUpper(a[i]);
        const unsigned char y = latinUpper(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // With an equal common part the shorter text comes first: "ab" against "ABC" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool textRelationHolds(Comparison comparison, const Text& a, const Text& b) {
    if (comparison == Comparison::Equal || comparison == Comparison::NotEqual) {
        return relationHolds(comparison, a, b);  // exact, case included
    }
    // The order is tested as -1, 0 or 1 against 0. "abc" and "ABC" give 0, so LessOrEqual holds
    // for them although Equal does not.
    return relationHolds(comparison, compareFoldingLatin(a, b), 0);
}

}  // namespace

bool If_else::holds(const TData& a, const TData& b) const {
    const Comparison comparison = settings_.comparison;
    switch (a.kind) {
        case KindNull:
            return b.kind == KindNull;  // whatever the comparison
        case KindReal:
            return relationHolds(comparison, a.realVal, asReal(b));
        case KindInt:
            return relationHolds(comparison, a.intVal, asInt(b));
        case KindStr:
            return textRelationHolds(comparison, a.strVal, asText(b));
        default:
            return false;
    }
}

void If_else::compare(TData& value) {
    // Reading an operand may consume value, so the copy for the follow-up must be taken first.
    const TData kept = value;
    // A is read before B: with neither linked nor defaulted, A takes the incoming value and B the
    // one queued behind it, or null.
    const TData a = fetchValue(value, operandA, &settings_.defaultA);
    const TData b = fetchValue(value, operandB, &settings_.defaultB);
    followUpWith(value, holds(a, b) ? whenTrue : whenFalse, kept);
}

}  // namespace adc
