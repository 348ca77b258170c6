/*
 * Carries a record along a link to its receiver, and on to further receivers as long as each one
 * asks for it. A receiver asks by leaving a flag and a link in the record through the followUp
 * functions, and emit reads both once the receiver has returned. The start actions are a separate
 * queue, which the switch that gates emit and pull does not hold back.
 */
#include "network/dispatch.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace adc {

namespace {

// Process-wide, written only during start-up, on the one thread the program has.
bool enabled = false;

struct QueuedAction {
    StartAction action;
    void* receiver;
};

std::vector<QueuedAction>& startActions() {
    static std::vector<QueuedAction> actions;
    return actions;
}

}  // namespace

void emit(const EventLink& link, TData& v) {
    if (!enabled) {
        return;
    }
    const EventLink* next = &link;
    while (next != nullptr && next->connected()) {
        next->target(next->receiver, v, next->index);
        if ((v.kind & FollowUpFlag) == 0) {
            return;
        }
        // Cleared before the next call, so the next receiver sees the plain kind and the loop ends
        // unless that receiver sets the flag again.
        v.kind = static_cast<std::uint8_t>(v.kind & ~FollowUpFlag);
        next = v.chainLink;
    }
}

void emitCopy(const EventLink& link, const TData& v) {
    TData copy = v;
    emit(link, copy);
}

void emitInt(const EventLink& link, std::int32_t n) {
    TData v;
    makeInt(v, n);
    emit(link, v);
}

void emitReal(const EventLink& link, double x) {
    TData v;
    makeReal(v, x);
    emit(link, v);
}

void emitText(const EventLink& link, Text s) {
    TData v;
    makeText(v, std::move(s));
    emit(link, v);
}

void emitNull(const EventLink& link) {
    TData v;
    emit(link, v);
}

void followUpWith(TData& v, const EventLink& link, const TData& kept) {
    // The copy comes first because it overwrites the whole record, kind and link included.
    v = kept;
    v.kind = static_cast<std::uint8_t>(v.kind | FollowUpFlag);
    v.chainLink = &link;
}

void followUpInt(TData& v, const EventLink& link, std::int32_t n) {
    v.kind = KindInt | FollowUpFlag;
    v.intVal = n;
    v.nextValue = nullptr;
    v.chainLink = &link;
}

void pull(const DataLink& link, TData& v) {
    if (enabled && link.connected()) {
        link.target(link.receiver, v, link.index);
    }
}

void enableDispatch() {
    enabled = true;
}

bool dispatchEnabled() {
    return enabled;
}

void resetDispatch() {
    enabled = false;
    startActions().clear();
}

void queueStartAction(StartAction action, void* receiver) {
    startActions().push_back({action, receiver});
}

void runStartActions() {
    // By index: an action that queues another has it run in this same pass.
    std::vector<QueuedAction>& actions = startActions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Copied out, since an action that queues another may make the vector reallocate, which
        // would leave a reference into it dangling.
        const QueuedAction queued = actions[i];
        queued.action(queued.receiver);
    }
    actions.clear();
}

}  // namespace adc
