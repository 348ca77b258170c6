#include "ui/led.h"

#include "network/dispatch.h"

namespace adc {

namespace {

constexpr toolkit::Color kShadowGrey = toolkit::rgb(128, 128, 128);
constexpr toolkit::Color kWhite = toolkit::rgb(255, 255, 255);

constexpr int kLongGlint = 13;  // 0.52
constexpr int kShortGlint = 6;  // 0.24

}  // namespace

// Both factors are n/25, so an exact product is never within 1/50 of a half: neither the tie
// rule nor the factors' binary representation can decide the rounding, and integers give the
// same result as the extended-precision product.
int glintSpan(int size, int twentyFifths) {
    const long long scaled = 2LL * size * twentyFifths;
    return static_cast<int>((scaled >= 0 ? scaled + 25 : scaled - 25) / 50);
}

LED::LED(MainForm& form) : Control(form) {}

LED::~LED() {
    for (toolkit::DrawingObject* object : {shadowPen_, lightPen_, litBrush_, darkBrush_, darkPen_,
                                           highlightPen_, whiteGlintPen_, litGlintPen_}) {
        if (object != nullptr) {
            toolkit::release(object);
        }
    }
}

toolkit::NativeWindow* LED::createNative() {
    return createControl(toolkit::ControlKind::Lamp);
}

void LED::afterCommonSteps() {
    shadowPen_ = toolkit::makePen(1, kShadowGrey);
    lightPen_ = toolkit::makePen(1, kWhite);
    litBrush_ = toolkit::makeBrush(onColor);
    darkBrush_ = toolkit::makeBrush(offColor);
    darkPen_ = toolkit::makePen(1, offColor);
    highlightPen_ = toolkit::makePen(1, highlightColor);
    whiteGlintPen_ = toolkit::makePen(2, kWhite);
    litGlintPen_ = toolkit::makePen(2, onColor);
    toolkit::setAccessibleName(native(), accessibleName);
    if (lit_) {  // lit before its window was made, which starts off
        toolkit::setIndicatorOn(native(), true);
    }
}

void LED::change(TData& value, bool on) {
    if (lit_ == on) {
        return;
    }
    lit_ = on;
    // After the quit message nothing will paint or be read again, so nothing is asked for.
    if (native() != nullptr && !toolkit::quitReceived()) {
        toolkit::invalidate(native());
        toolkit::setIndicatorOn(native(), on);
    }
    followUpInt(value, stateOut, on ? 1 : 0);
}

void LED::clicked() {
    emitNull(clickedOut);
}

void LED::paint(toolkit::Surface& surface) {
    const toolkit::Rect r = surface.clientRect();
    surface.fill(r, settings.color);
    surface.fillEllipse(r, lit_ ? litBrush_ : darkBrush_);  // no region: ring and glint only
    paintRing(surface, r);
    paintGlint(surface, r);
}

// The sunken ring: shadow on the upper left, white on the lower right, and when lit a rim in
// the dark colour just inside the white.
void LED::paintRing(toolkit::Surface& surface, toolkit::Rect r) {
    surface.selectPen(shadowPen_);
    surface.arc(r, {r.right, r.top}, {r.left, r.bottom});
    surface.selectPen(lightPen_);
    surface.arc(r, {r.left, r.bottom}, {r.right, r.top});
    if (lit_) {
        const int w8 = (r.right - r.left) / 8;
        const int h8 = (r.bottom - r.top) / 8;
        surface.selectPen(darkPen_);
        surface.arc({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1},
                    {r.left + w8 - 1, r.bottom - 1}, {r.right - 1, r.top + h8 - 1});
    }
}

// The glint on a box shrunk by a fifth on each side: a long arc and a shorter one over it.
// The rule divides the right and bottom edges, which are the size since the box starts at 0.
void LED::paintGlint(toolkit::Surface& surface, toolkit::Rect r) {
    r.left = r.right / 5;
    r.right -= r.left;
    r.top = r.bottom / 5;
    r.bottom -= r.top;
    const auto glintArc = [&](int twentyFifths) {
        surface.arc(r, {r.left + glintSpan(r.width(), twentyFifths), r.top},
                    {r.left, r.top + glintSpan(r.height(), twentyFifths)});
    };
    surface.selectPen(lit_ ? highlightPen_ : darkPen_);
    glintArc(kLongGlint);
    surface.selectPen(lit_ ? whiteGlintPen_ : litGlintPen_);
    glintArc(kShortGlint);
}

}  // namespace adc
