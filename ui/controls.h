#pragma once

#include <vector>

#include "network/links.h"
#include "ui/items.h"
#include "ui/main_form.h"
#include "ui/windowed_element.h"

namespace adc {

// A drop-down combo box with an editable field. Only the selection of its list is ever read.
class ComboBox : public Control {
  public:
    Text items;
    Text initialText;
    int dropDownCount = 8;

    explicit ComboBox(MainForm& form);
    bool isTabStopKind() const override { return true; }

    // Getter: the selected item as text, null when nothing is selected.
    void selectedText(TData& value);

  protected:
    toolkit::NativeWindow* createNative() override;
    void afterCommonSteps() override;
};

// A single-line edit with a sunken edge.
class Edit : public Control {
  public:
    Text initialText;
    int maxLength = 0;  // 0: the system's maximum
    DataLink textLink;  // where setText would read its text; unconnected here

    explicit Edit(MainForm& form);
    bool isTabStopKind() const override { return true; }

    // Getter: the whole current text, never null.
    void text(TData& value);
    // Input: replaces the text by the value as text and puts the caret back where the
    // selection started, with nothing selected.
    void setText(TData& value);

  protected:
    toolkit::NativeWindow* createNative() override;
    void afterCommonSteps() override;
};

// A push button; `clicked` fires a copy of `value` on every press, by mouse or Space.
class Button : public Control {
  public:
    Text caption;
    TData value;
    EventLink clickedOut;

    explicit Button(MainForm& form);
    bool isTabStopKind() const override { return true; }
    void clicked() override;

  protected:
    toolkit::NativeWindow* createNative() override;
    void beforeCommonSteps() override;
};

// Static text that sizes itself to its caption plus one pixel each way, measured in its font
// as shown, so at any resolution. A label placed beside an input names it for assistive
// technology.
class Label : public Control {
  public:
    Text caption;
    WindowedElement* labelFor = nullptr;  // created before the label

    explicit Label(MainForm& form);
    void rescale(int dpi) override;

  protected:
    toolkit::NativeWindow* createNative() override;
    void afterCommonSteps() override;

  private:
    void fitCaption();
};

}  // namespace adc
