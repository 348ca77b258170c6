#include "ui/windowed_element.h"

#include "ui/main_form.h"

namespace adc {

int fontPixelHeight(int points, int pixelsPerInch) {
    return (points * pixelsPerInch + 36) / 72;
}

WindowedElement::WindowedElement(WindowedElement* parent) : parent_(parent) {
    if (parent != nullptr) {
        settings.color = parent->settings.color;
    }
}

WindowedElement::~WindowedElement() {
    if (native_ != nullptr) {
        toolkit::destroyWindow(native_);
    }
}

void WindowedElement::init() {
    native_ = createNative();
    beforeCommonSteps();
    applyCommonSteps();
    afterCommonSteps();
}

bool WindowedElement::takesPartInTab() const {
    return isTabStopKind() && settings.tabOrder >= 0 && native_ != nullptr &&
           toolkit::isEnabled(native_) && toolkit::isVisible(native_);
}

void WindowedElement::applyFont() {
    const CommonSettings& source = settings.parentFont && parent_ ? parent_->settings : settings;
    toolkit::FontSpec font = source.font;
    font.color = toolkit::textColorOn(settings.color, font.color);  // on this element's own
    toolkit::setFont(native_, font, fontPixelHeight(font.size, toolkit::screenPixelsPerInch()));
}

void WindowedElement::applyCommonSteps() {
    toolkit::setBackground(native_, settings.color);
    toolkit::setPosition(native_, {settings.left, settings.top});
    toolkit::setOuterSize(native_, {settings.width, settings.height});
    if (settings.look3D) {
        toolkit::setLook3D(native_, *settings.look3D);
    }
    toolkit::setEnabled(native_, settings.enabled);
    applyFont();
    toolkit::raiseHidden(native_);
    toolkit::setVisible(native_, settings.visible);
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
    return toolkit::createControl(parent()->native(), kind, *this);
}

}  // namespace adc
