#pragma once

#include <cstdint>

#include "network/tdata.h"

namespace adc {

// The one calling form of every input operation and every getter.
using Operation = void (*)(void* receiver, TData& value, std::uint16_t index);

// A connection from an output or operand slot to an operation or getter of another element.
// All zero when unconnected. `index` travels with every call; the wiring chooses it.
struct EventLink {
    Operation target = nullptr;
    void* receiver = nullptr;
    std::uint16_t index = 0;

    bool connected() const noexcept { return target != nullptr; }
};

// Same fields; the name only says that a getter stands at the far end.
using DataLink = EventLink;

constexpr EventLink makeLink(std::uint16_t index, Operation target, void* receiver) noexcept {
    return EventLink{target, receiver, index};
}

namespace detail {

template <auto Member>
struct MemberOperation;

// Elements declare their operations as `void op(TData&)`; none reads the index.
template <class Element, void (Element::*Member)(TData&)>
struct MemberOperation<Member> {
    static void call(void* receiver, TData& value, std::uint16_t /*index*/) {
        (static_cast<Element*>(receiver)->*Member)(value);
    }
};

}  // namespace detail

// The Operation that runs the member function `Member` on its receiver.
template <auto Member>
inline constexpr Operation operation = &detail::MemberOperation<Member>::call;

// makeLink for a member operation: makeLink<&Math::compute>(0, codeMath).
template <auto Member, class Element>
EventLink makeLink(std::uint16_t index, Element& receiver) noexcept {
    return makeLink(index, operation<Member>, &receiver);
}

}  // namespace adc
