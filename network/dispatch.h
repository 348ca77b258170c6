#pragma once

#include <cstdint>

#include "network/links.h"
#include "network/tdata.h"

namespace adc {

// Event dispatch. Until enableDispatch() every emit is dropped and every pull leaves the
// record as the reader prepared it, so nothing fired while the form is being built reaches
// anyone.

// Calls link's target on the caller's own record, then keeps going while the receiver asks
// for a follow-up: the whole run of follow-ups happens in this one loop, at one call depth.
void emit(const EventLink& link, TData& v);
// Emits a private copy; `v` is left as it was.
void emitCopy(const EventLink& link, const TData& v);
void emitInt(const EventLink& link, std::int32_t n);
void emitReal(const EventLink& link, double x);
void emitText(const EventLink& link, Text s);
void emitNull(const EventLink& link);

// Used by a receiver on the record it was handed, instead of firing one of its own outputs:
// the dispatch calls `link` with that record after the receiver returns. `link` must be a
// slot of the receiver (it outlives the dispatch), never a temporary.
void followUpWith(TData& v, const EventLink& link, const TData& kept);
void followUpInt(TData& v, const EventLink& link, std::int32_t n);

// Asks link's getter to fill `v`; no follow-up loop. An unconnected link leaves `v` alone.
void pull(const DataLink& link, TData& v);

void enableDispatch();
bool dispatchEnabled();
// Back to the inert start state with no queued start action. The program never needs it;
// tests that build more than one network in a process do.
void resetDispatch();

// Start actions run once, in the order queued, when the main window's start step runs.
using StartAction = void (*)(void* receiver);
void queueStartAction(StartAction action, void* receiver);
void runStartActions();

}  // namespace adc
