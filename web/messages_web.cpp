// Message boxes and the end of the loop on the page. The browser's loop runs the page, and
// nothing waits in it: a box is a modal <dialog> that shows and returns, and the window goes
// on once the user presses OK, as it does after a desktop box. The quit message ends the loop
// when the page is next idle, as it would reach a desktop loop.
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "web/backend_web.h"
#include "web/dom.h"
#include "web/web.h"

namespace adc::toolkit {

namespace web {

namespace {

LoopEnded whenLoopEnds = nullptr;
bool programStarted = false;

}  // namespace

void programEndedIfDone() {
    if (programStarted && core::state().mainWindow == nullptr && adc_dom_message_open() == 0) {
        adc_dom_mark("ended");
    }
}

void boxClosed(NativeWindow* owner) {
    if (owner != nullptr) {
        core::guarded([owner] { owner->events->activated(); });
    }
    programEndedIfDone();
}

void endLoopWhenIdle() {
    if (!core::state().loopRunning) {
        return;
    }
    std::exception_ptr failure;
    try {
        core::loopEnded();
    } catch (...) {
        failure = std::current_exception();
    }
    if (whenLoopEnds != nullptr) {
        std::exchange(whenLoopEnds, nullptr)(failure);
    }
    programEndedIfDone();
}

void runLoop(LoopEnded ended) {
    whenLoopEnds = ended;
    core::loopStarted();
    if (quitReceived()) {
        post(nullptr, Event::EndLoop);
    }
}

void programStartedNow() {
    programStarted = true;
    adc_dom_mark("ready");
    programEndedIfDone();
}

}  // namespace web

void runUntilQuit() {
    throw std::logic_error("a page cannot wait in its loop: the browser runs it (web::runLoop)");
}

void postQuit() {
    core::quitArrived();
    if (core::state().loopRunning) {
        web::post(nullptr, web::Event::EndLoop);
    }
}

void showMessage(NativeWindow* owner, const Text& text, const Text& caption, MessageStyle style) {
    if (owner != nullptr) {
        NativeWindow* focused = focusedWindow();
        core::guarded([owner, focused] { owner->events->deactivated(focused); });
    }
    const int pageStyle = style == MessageStyle::Warning ? 1 : style == MessageStyle::Error ? 2 : 0;
    adc_dom_message(owner != nullptr ? owner->id : 0, web::utf8(text).c_str(),
                    web::utf8(caption).c_str(), pageStyle);
}

void exitProcess(int code) {
    if (NativeWindow* main = core::state().mainWindow) {
        destroyWindow(main);
    }
    adc_dom_mark("ended");
    std::_Exit(code);
}

}  // namespace adc::toolkit
