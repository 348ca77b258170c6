/*
 * Runs the main window from hidden construction to shutdown and keeps track of which control
 * should have the focus. The constructor queues showOnStart, and start makes the network live
 * before running it. Controls enter and leave through adopt and forget; the list holds plain
 * pointers in creation order, which is also the Tab order. Activation, deactivation and Tab share
 * current_, the control that gets the focus back.
 */
#include "ui/main_form.h"

#include <algorithm>
#include <cstddef>

#include "network/dispatch.h"
#include "network/reading.h"

namespace adc {

MainForm::MainForm() : WindowedElement(nullptr) {
    toolkit::startUp();
    queueStartAction(&MainForm::showOnStart, this);
}

MainForm::~MainForm() = default;

void MainForm::adopt(WindowedElement& control) {
    controls_.push_back(&control);
}

void MainForm::forget(WindowedElement& control) {
    std::erase(controls_, &control);
    // Otherwise the next activation would use a pointer to a control that has left the form.
    if (current_ == &control) {
        current_ = nullptr;
    }
}

toolkit::NativeWindow* MainForm::createNative() {
    return toolkit::createMainWindow(*this);
}

void MainForm::beforeCommonSteps() {
    // Built hidden; the start step shows it.
    visibleSetting_ = settings.visible;
    // Put back in afterCommonSteps, because showOnStart reads it to decide whether to show the
    // window.
    settings.visible = false;
    toolkit::setText(native(), caption);
    toolkit::setAccessibleName(native(), caption);
    if (icon != nullptr) {
        toolkit::setIcon(native(), icon);
    }
}

void MainForm::afterCommonSteps() {
    callPlaceRoutine(PlaceAction::Restore);
    settings.visible = visibleSetting_;
}

void MainForm::start() {
    enableDispatch();
    runStartActions();
}

void MainForm::showOnStart(void* form) {
    auto& self = *static_cast<MainForm*>(form);
    // Fires while the window is still hidden, and even if it is never shown.
    emitNull(self.createdOut);
    if (self.native() != nullptr && self.settings.visible) {
        toolkit::setVisible(self.native(), true);
        self.callPlaceRoutine(PlaceAction::Restore);
    }
}

void MainForm::resolutionChanged(int dpi, toolkit::Rect suggested) {
    if (native() == nullptr) {
        return;
    }
    // The suggested place keeps the window on the screen it moved to; the size is the
    // window's own, scaled, which the suggested one only approximates.
    setPixelsPerInch(dpi);
    toolkit::setPosition(native(), {suggested.left, suggested.top});
    applySize();
    applyFont();
    for (WindowedElement* control : controls_) {
        if (control->native() != nullptr) {
            control->rescale(dpi);
        }
    }
}

void MainForm::callPlaceRoutine(PlaceAction action) {
    if (placeRoutine != nullptr) {
        placeRoutine(*this, action);
    }
}

void MainForm::closeRequested() {
    // A refusal ends the close here: closeOut does not fire and no place is saved.
    if (fetchInt(closeRefusal) != 0) {
        return;
    }
    emitNull(closeOut);
    callPlaceRoutine(PlaceAction::Save);
    // The window is not destroyed here: the loop ends and tears every window down.
    toolkit::postQuit();
}

bool MainForm::endSessionAllowed() {
    // The event goes first, so that whatever it triggers can still affect the refusal read next.
    emitNull(endQueryOut);
    return fetchInt(endRefusal) == 0;
}

void MainForm::sessionEnding() {
    // The process exits right below without returning to the message loop, so the window is
    // destroyed here.
    if (native() != nullptr) {
        toolkit::destroyWindow(native());
    }
    toolkit::exitProcess(0);
}

WindowedElement* MainForm::controlOf(toolkit::NativeWindow* window) const {
    // Controls without a window return null from native(), so a null `window` would match the
    // first of them if it were not ruled out.
    const auto found = std::find_if(
        controls_.begin(), controls_.end(),
        [window](WindowedElement* c) { return window != nullptr && c->native() == window; });
    return found == controls_.end() ? nullptr : *found;
}

void MainForm::focusControl(WindowedElement* control) {
    if (control != nullptr && control->native() != nullptr) {
        current_ = control;
        toolkit::setFocus(control->native());
    }
}

bool MainForm::tabPressed(bool shift) {
    if (!keyboardNavigation_ || controls_.empty()) {
        return false;
    }
    WindowedElement* from = controlOf(toolkit::focusedWindow());
    if (from == nullptr) {
        from = current_;
    }
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(controls_.size());
    // Without a starting control, the search begins just outside the list, so the first step lands
    // on the first control, or on the last with Shift.
    std::ptrdiff_t at =
        from == nullptr ? (shift ? count : -1)
                        : std::find(controls_.begin(), controls_.end(), from) - controls_.begin();
    // Makes at most one full round, so the starting control is tried last and may keep the focus.
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        // Adding `count` keeps the index from going negative: with 3 controls, Shift+Tab from 0
        // gives (-1 + 3) % 3 = 2.
        at = ((shift ? at - 1 : at + 1) % count + count) % count;
        WindowedElement* candidate = controls_[static_cast<std::size_t>(at)];
        if (candidate->takesPartInTab()) {
            focusControl(candidate);
            return true;
        }
    }
    return true;  // nothing can take the focus; Tab still belongs to the window
}

void MainForm::activated() {
    // With no current control yet, the first one that takes part in Tab is chosen; if there is
    // none, focusControl ignores the null.
    if (current_ == nullptr) {
        const auto first = std::find_if(controls_.begin(), controls_.end(),
                                        [](WindowedElement* c) { return c->takesPartInTab(); });
        current_ = first == controls_.end() ? nullptr : *first;
    }
    focusControl(current_);
}

void MainForm::deactivated(toolkit::NativeWindow* focused) {
    // A focus outside the form's own controls leaves current_ as it was.
    if (WindowedElement* control = controlOf(focused)) {
        current_ = control;
    }
}

}  // namespace adc
