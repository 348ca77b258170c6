#pragma once

// What the page's entry needs of the web backend beyond the control library: the browser runs
// the page's loop, so the program starts its window, hands the loop over and returns.

#include <exception>

namespace adc::toolkit {
struct NativeWindow;
}

namespace adc::toolkit::web {

// Called once the quit message has ended the loop and the windows are gone, with the failure
// an event left for the loop, if any.
using LoopEnded = void (*)(std::exception_ptr failure);
void runLoop(LoopEnded ended);
// The program has shown its window or its box: the page marks itself ready, and ended once no
// window and no box is left.
void programStartedNow();
// Called after the program has handled each click on a control, with the control: the page's
// parts outside the window follow what the window did. Null: none.
using ClickHandled = void (*)(NativeWindow* control);
void afterEachClick(ClickHandled hook);

}  // namespace adc::toolkit::web
