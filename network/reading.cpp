/*
 * Finds an operand's value by trying the link, then the fallback, then the incoming value. Only
 * the last source is consumed, which moves incoming on to the value queued behind it, so the order
 * in which an operation fetches its operands matters.
 */
#include "network/reading.h"

#include <optional>

#include "network/conversions.h"
#include "network/dispatch.h"

namespace adc {

namespace {

// The getter's answer, or nothing when the link is unconnected or the getter has nothing.
std::optional<TData> pulledAnswer(const DataLink& link) {
    if (!link.connected()) {
        return std::nullopt;
    }
    TData answer;
    pull(link, answer);
    // KindNothing counts as no answer and lets the fallback apply; a KindNull answer is still an
    // answer.
    if (answer.kind == KindNothing) {
        return std::nullopt;
    }
    return answer;
}

}  // namespace

void consume(TData& incoming) {
    if (incoming.nextValue != nullptr) {
        incoming = *incoming.nextValue;
    } else {
        incoming.kind = KindNull;
    }
}

double fetchReal(TData& incoming, const DataLink& link, double fallback) {
    if (std::optional<TData> answer = pulledAnswer(link)) {
        return asReal(*answer);
    }
    // Zero means no fallback, so a configured 0 does not take precedence over the incoming value.
    if (fallback != 0.0) {  // -0.0 counts as zero
        return fallback;
    }
    if (incoming.kind != KindNull) {
        // Convert before consuming, because consume overwrites incoming.
        const double result = asReal(incoming);
        consume(incoming);
        return result;
    }
    return fallback;
}

Text fetchText(TData& incoming, const DataLink& link, const Text& fallbackText) {
    if (std::optional<TData> answer = pulledAnswer(link)) {
        return asText(*answer);
    }
    if (!fallbackText.empty()) {
        return fallbackText;
    }
    if (incoming.kind != KindNull) {
        Text result = asText(incoming);
        consume(incoming);
        return result;
    }
    return fallbackText;
}

TData fetchValue(TData& incoming, const DataLink& link, const TData* fallbackValue) {
    if (std::optional<TData> answer = pulledAnswer(link)) {
        answer->nextValue = nullptr;
        return *answer;
    }
    if (fallbackValue != nullptr && fallbackValue->kind != KindNull) {
        return *fallbackValue;
    }
    if (incoming.kind == KindNull) {
        // Unlinking the queue makes consume below leave incoming null; otherwise a null would be
        // taken and the next reader would get the queued value.
        incoming.nextValue = nullptr;
    }
    TData result = incoming;
    // The result stands alone, without a pointer into the incoming queue.
    result.nextValue = nullptr;
    consume(incoming);
    return result;
}

std::int32_t fetchInt(const DataLink& link) {
    TData answer;
    pull(link, answer);
    return asInt(answer);
}

}  // namespace adc
