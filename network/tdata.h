#pragma once

#include <cstdint>
#include <string>

namespace adc {

// Every text in the network is a byte string in Windows code page 1251; only the window
// layer converts, at its boundary.
using Text = std::string;

// Kind codes of a value record. FollowUpFlag is added to one of them by a receiver that
// wants the dispatch to go on to `chainLink`.
enum : std::uint8_t {
    KindNull = 0,
    KindInt = 1,
    KindStr = 2,
    KindReal = 7,
    KindNothing = 21,  // a getter's "I have nothing": readers fall back as if unconnected
};
inline constexpr std::uint8_t FollowUpFlag = 128;

struct EventLink;

// The value record that travels along every link. Only the payload that `kind` names is
// meaningful. A record belongs to whoever declared it: a receiver never keeps the one it
// was handed. Copies share nothing observable; the references are copied, never followed.
struct TData {
    std::uint8_t kind = KindNull;
    std::int32_t intVal = 0;
    Text strVal;
    double realVal = 0.0;
    const EventLink* chainLink = nullptr;  // next link for the dispatch; not owned
    const TData* nextValue = nullptr;      // value queued behind this one; not owned
};

// The makers set the kind and its payload and empty both references; the other payloads
// keep what they held.
void makeNull(TData& v);
void makeInt(TData& v, std::int32_t n);
// Throws FloatingPointFailure for an infinity or a NaN, so that none ever enters a value.
void makeReal(TData& v, double x);
void makeText(TData& v, Text s);

}  // namespace adc
