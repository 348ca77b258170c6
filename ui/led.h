#pragma once

#include "network/links.h"
#include "ui/main_form.h"
#include "ui/windowed_element.h"

namespace adc {

// The glint's length on a box side of `size`: size x twentyFifths / 25 rounded to the nearest
// integer, as the lamp's factors 0.52 and 0.24 (13 and 6) give it.
//   glintSpan(15, 13) == 8 (7.8);  glintSpan(15, 6) == 4 (3.6)
int glintSpan(int size, int twentyFifths);

// A round indicator lamp: a lit or dark fill with a sunken ring and a glint. Its eight pens
// and brushes are made once by init() and released when the lamp is destroyed; a paint
// makes only its background brush and its ellipse region.
class LED : public Control {
  public:
    toolkit::Color onColor = toolkit::rgb(255, 0, 0);
    toolkit::Color offColor = toolkit::rgb(128, 0, 0);
    toolkit::Color highlightColor = toolkit::rgb(255, 255, 255);
    Text accessibleName;   // what a lit lamp means, for a screen reader
    EventLink stateOut;    // 1 after lighting, 0 after darkening
    EventLink clickedOut;  // null on every click on the lamp

    explicit LED(MainForm& form);
    ~LED() override;

    bool lit() const { return lit_; }
    void switchOn(TData& value) { change(value, true); }
    void switchOff(TData& value) { change(value, false); }

    void paint(toolkit::Surface& surface) override;
    void clicked() override;

  protected:
    toolkit::NativeWindow* createNative() override;
    void afterCommonSteps() override;

  private:
    void change(TData& value, bool on);
    void paintRing(toolkit::Surface& surface, toolkit::Rect r);
    void paintGlint(toolkit::Surface& surface, toolkit::Rect r);

    bool lit_ = false;
    // In the order they are made and released.
    toolkit::Pen shadowPen_ = nullptr;
    toolkit::Pen lightPen_ = nullptr;
    toolkit::Brush litBrush_ = nullptr;
    toolkit::Brush darkBrush_ = nullptr;
    toolkit::Pen darkPen_ = nullptr;
    toolkit::Pen highlightPen_ = nullptr;
    toolkit::Pen whiteGlintPen_ = nullptr;
    toolkit::Pen litGlintPen_ = nullptr;
};

}  // namespace adc
