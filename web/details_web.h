#pragma once

// The details panel under the page's window (page.html, details.js): after each click of
// «расчёт» it shows what the window computed with what an engineer reads beside it
// (network/code_extras.h), and it turns a code back into a voltage. The desktop windows have
// none: there the command-line program gives the same.

#include "shell/network_form.h"

namespace adc::details {

// Shows the panel and follows the window's button from now on.
void start(TClassMainForm_1237DD0& network);
// Takes the panel away with the window.
void end();

}  // namespace adc::details
