/*
 * Builds the native combo box, edit, button and label, and passes their texts and events between
 * window and network. Each createNative picks the toolkit kind, and the beforeCommonSteps or
 * afterCommonSteps override fills the window from the public fields, so these must be set
 * beforehand. A label also measures itself again on every rescale.
 */
#include "ui/controls.h"

#include "network/dispatch.h"
#include "network/reading.h"

namespace adc {

// --- ComboBox ----------------------------------------------------------------------------

ComboBox::ComboBox(MainForm& form) : Control(form) {}

toolkit::NativeWindow* ComboBox::createNative() {
    toolkit::NativeWindow* combo = createControl(toolkit::ControlKind::ComboBox);
    toolkit::setDropDownCount(combo, dropDownCount);
    return combo;
}

void ComboBox::afterCommonSteps() {
    toolkit::clearItems(native());
    for (const Text& item : splitItems(items)) {
        toolkit::addItem(native(), item);
    }
    toolkit::setText(native(), initialText);
}

void ComboBox::selectedText(TData& value) {
    // A missing window counts as no selection, so itemText is reached only with a window and an
    // index of 0 or more.
    const int index = native() != nullptr ? toolkit::selectedIndex(native()) : -1;
    if (index < 0) {
        makeNull(value);
    } else {
        makeText(value, toolkit::itemText(native(), index));
    }
}

// --- Edit --------------------------------------------------------------------------------

Edit::Edit(MainForm& form) : Control(form) {}

toolkit::NativeWindow* Edit::createNative() {
    return createControl(toolkit::ControlKind::Edit);
}

void Edit::afterCommonSteps() {
    toolkit::setTextLimit(native(), maxLength);
    toolkit::setText(native(), initialText);
}

void Edit::text(TData& value) {
    makeText(value, native() != nullptr ? toolkit::text(native()) : Text());
}

void Edit::setText(TData& value) {
    // Without a window the method ends before fetchText, so the value is not fetched either.
    if (native() == nullptr) {
        return;
    }
    // Read first, because once the text is replaced the old selection start can no longer be asked
    // for.
    const int caret = toolkit::selectionStart(native());
    toolkit::setText(native(), fetchText(value, textLink, Text()));
    toolkit::setCaret(native(), caret);
}

// --- Button ------------------------------------------------------------------------------

Button::Button(MainForm& form) : Control(form) {}

toolkit::NativeWindow* Button::createNative() {
    return createControl(toolkit::ControlKind::Button);
}

void Button::beforeCommonSteps() {
    toolkit::setText(native(), caption);
    toolkit::setAccessibleName(native(), caption);
}

void Button::clicked() {
    emitCopy(clickedOut, value);
}

// --- Label -------------------------------------------------------------------------------

Label::Label(MainForm& form) : Control(form) {}

toolkit::NativeWindow* Label::createNative() {
    return createControl(toolkit::ControlKind::Label);
}

void Label::afterCommonSteps() {
    toolkit::setText(native(), caption);
    fitCaption();
}

void Label::rescale(int dpi) {
    // The base class goes first, so that the caption is measured after its rescaling.
    Control::rescale(dpi);
    fitCaption();
}

void Label::fitCaption() {
    // An empty caption is not measured and gives a window of 1 by 1; one measuring 40 by 13 gives
    // 41 by 14.
    const toolkit::Size size =
        caption.empty() ? toolkit::Size{0, 0} : toolkit::measureText(native(), caption);
    toolkit::setOuterSize(native(), {size.width + 1, size.height + 1});
    // Skipped while the named control has no window; a later rescale tries again.
    if (labelFor != nullptr && labelFor->native() != nullptr) {
        toolkit::setAccessibleName(labelFor->native(), caption);
        toolkit::setLabelFor(native(), labelFor->native());
    }
}

}  // namespace adc
