/*
 * Turns an element's settings into calls on its native window. Derived classes supply
 * createNative() and may hook in before and after the common steps; init() runs these in a fixed
 * order. Settings keep lengths at 96 per inch and scaling happens only when they are applied, so
 * rescale() starts from unrounded values each time.
 */
#include "ui/windowed_element.h"

#include "ui/main_form.h"

namespace adc {

int fontPixelHeight(int points, int pixelsPerInch) {
    return (points * pixelsPerInch + 36) / 72;
}

int scaledLength(int length, int pixelsPerInch) {
    constexpr long long kBase = 96;
    // Widened first, so the multiplication cannot overflow int.
    const long long product = static_cast<long long>(length) * pixelsPerInch;
    // Division truncates toward zero, so half the base is added with the product's own sign: -3 at
    // 144 gives -432, then -480 / 96 = -5.
    return static_cast<int>((product >= 0 ? product + kBase / 2 : product - kBase / 2) / kBase);
}

WindowedElement::WindowedElement(WindowedElement* parent) : parent_(parent) {
    if (parent != nullptr) {
        settings.color = parent->settings.color;
    }
}

WindowedElement::~WindowedElement() {
    // Null when init() made no window or nativeDestroyed() has cleared it, so a window already
    // gone is not destroyed again.
    if (native_ != nullptr) {
        toolkit::destroyWindow(native_);
    }
}

void WindowedElement::init() {
    native_ = createNative();
    // Read before the common steps, which scale place, size and font by it.
    pixelsPerInch_ = toolkit::pixelsPerInch(native_);
    beforeCommonSteps();
    applyCommonSteps();
    afterCommonSteps();
}

bool WindowedElement::takesPartInTab() const {
    return isTabStopKind() && settings.tabOrder >= 0 && native_ != nullptr &&
           toolkit::isEnabled(native_) && toolkit::isVisible(native_);
}

void WindowedElement::rescale(int dpi) {
    pixelsPerInch_ = dpi;
    applyPosition();
    applySize();
    applyFont();
}

void WindowedElement::applyPosition() {
    toolkit::setPosition(native_, {scaledLength(settings.left, pixelsPerInch_),
                                   scaledLength(settings.top, pixelsPerInch_)});
}

void WindowedElement::applySize() {
    // A zero stays zero: that dimension is left as it is.
    toolkit::setOuterSize(native_, {scaledLength(settings.width, pixelsPerInch_),
                                    scaledLength(settings.height, pixelsPerInch_)});
}

void WindowedElement::applyFont() {
    const CommonSettings& source = settings.parentFont && parent_ ? parent_->settings : settings;
    toolkit::FontSpec font = source.font;
    font.color = toolkit::textColorOn(settings.color, font.color);  // on this element's own
    toolkit::setFont(native_, font, fontPixelHeight(font.size, pixelsPerInch_));
}

void WindowedElement::applyCommonSteps() {
    toolkit::setBackground(native_, settings.color);
    applyPosition();
    applySize();
    if (settings.look3D) {
        toolkit::setLook3D(native_, *settings.look3D);
    }
    toolkit::setEnabled(native_, settings.enabled);
    applyFont();
    toolkit::raiseHidden(native_);
    toolkit::setVisible(native_, settings.visible);
    // An unset look3D does not equal Sunken, so an element left with its kind's own look gets no
    // edge style.
    if (settings.look3D == toolkit::Look3D::Sunken && settings.edgeStyle) {
        toolkit::setEdgeStyle(native_, *settings.edgeStyle);
    }
}

Control::Control(MainForm& form) : WindowedElement(&form), form_(form) {
    form.adopt(*this);
}

Control::~Control() {
    form_.forget(*this);
}

toolkit::NativeWindow* Control::createControl(toolkit::ControlKind kind) {
    // The form's window is the parent, so the form's init() has to run before its controls'.
    return toolkit::createControl(parent()->native(), kind, *this);
}

}  // namespace adc
