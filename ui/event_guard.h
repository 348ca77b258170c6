#pragma once

// For backends: how an exception escaping an element's event is kept out of the window system.

#include <exception>

#include "ui/toolkit.h"

namespace adc::toolkit {

struct EventFailures {
    EventFailureHandler handler = nullptr;
    std::exception_ptr pending;  // rethrown by runMessageLoop once the windows are gone
};

// Runs an element's event handler with no exception escaping: the handler takes it, or it is
// kept for the loop and the loop is asked to end.
template <class Fn>
void guarded(EventFailures& failures, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        if (failures.handler == nullptr || !failures.handler(std::current_exception())) {
            if (!failures.pending) {
                failures.pending = std::current_exception();
            }
            postQuit();
        }
    }
}

}  // namespace adc::toolkit
