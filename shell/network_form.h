#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "network/hub.h"
#include "network/if_else.h"
#include "network/math.h"
#include "ui/controls.h"
#include "ui/led.h"
#include "ui/main_form.h"

namespace adc {

// The calculator's element network: creates its 24 elements one after another, writes their
// settings and initialises each windowed one at once, then writes every link and switches on
// Tab navigation. Nothing is reconfigured afterwards. The elements are destroyed in the exact
// reverse of their creation.
class TClassMainForm_1237DD0 {
  public:
    // Told of every element as it is created and destroyed, by name; for tests.
    using LifecycleObserver = void (*)(const char* element, bool created);
    static LifecycleObserver lifecycleObserver;
    // The one instance, set before its first element exists.
    static TClassMainForm_1237DD0* instance;

    TClassMainForm_1237DD0();
    ~TClassMainForm_1237DD0();
    TClassMainForm_1237DD0(const TClassMainForm_1237DD0&) = delete;
    TClassMainForm_1237DD0& operator=(const TClassMainForm_1237DD0&) = delete;

    MainForm& mainForm() { return *mainForm_; }
    ComboBox& bitsCombo() { return *bitsCombo_; }
    ComboBox& rangeCombo() { return *rangeCombo_; }
    Button& calcButton() { return *calcButton_; }
    Edit& voltageEdit() { return *voltageEdit_; }
    Edit& resultEdit() { return *resultEdit_; }
    LED& overLamp() { return *overLamp_; }
    LED& okLamp() { return *okLamp_; }
    Math& codeMath() { return *codeMath_; }
    // The labels in creation order.
    std::vector<Label*> labels() const;

  private:
    template <class Element, class... Args>
    Element& create(std::unique_ptr<Element>& slot, const char* name, Args&&... args);
    void createWindowAndControls();
    void writeLinks();

    std::unique_ptr<MainForm> mainForm_;
    std::unique_ptr<ComboBox> bitsCombo_;
    std::unique_ptr<Math> levelsMath_;
    std::unique_ptr<Button> calcButton_;
    std::unique_ptr<ComboBox> rangeCombo_;
    std::unique_ptr<Math> stepMath_;
    std::unique_ptr<Edit> voltageEdit_;
    std::unique_ptr<Math> codeMath_;
    std::unique_ptr<Hub> calcHub_;
    std::unique_ptr<Edit> resultEdit_;
    std::unique_ptr<Label> rangeLabel_;
    std::unique_ptr<Label> bitsLabel_;
    std::unique_ptr<Label> voltageLabel_;
    std::unique_ptr<Label> resultLabel_;
    std::unique_ptr<Label> rangeUnitLabel_;
    std::unique_ptr<Label> voltageUnitLabel_;
    std::unique_ptr<Label> bitsUnitLabel_;
    std::unique_ptr<Label> titleLabel_;
    std::unique_ptr<If_else> rangeCheck_;
    std::unique_ptr<LED> overLamp_;
    std::unique_ptr<Label> creditLabel_;
    std::unique_ptr<LED> okLamp_;
    std::unique_ptr<Hub> overHub_;
    std::unique_ptr<Hub> inRangeHub_;

    // One entry per element, in creation order: its name and how to destroy it.
    struct Created {
        const char* name;
        std::function<void()> destroy;
    };
    std::vector<Created> created_;
};

}  // namespace adc
