#pragma once

// The details panel under the page's window (page.html, details.js): after each click of
// «расчёт» it shows the window's code (network/window_code.h) and, for the converter the panel
// describes, the exact numbers adc-code gives, which a module of their own computes
// (exact_web.cpp, adc-exact.js); it turns a code back into a voltage. The desktop windows have
// none: there the command-line program gives the same.

#include "shell/network_form.h"

namespace adc::details {

// Shows the panel and follows the window's button from now on.
void start(TClassMainForm_1237DD0& network);
// Takes the panel away with the window.
void end();

}  // namespace adc::details
