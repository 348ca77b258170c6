#include "shell/network_form.h"

#include <utility>

#include "network/adc_chain.h"
#include "ui/cp1251.h"

namespace adc {

namespace {

using toolkit::Color;
using toolkit::FontSpec;

const FontSpec kSansSerif8{"MS Sans Serif", 8, 0, 0, 1};

FontSpec arial(std::uint8_t points) {
    return {"Arial", points, 0, 0, 204};
}

void place(WindowedElement& element, int left, int top, int width, int height, Color color,
           const FontSpec& font, int look3D) {
    CommonSettings& s = element.settings;
    s.left = left;
    s.top = top;
    s.width = width;
    s.height = height;
    s.color = color;
    s.font = font;
    s.parentFont = false;
    s.visible = true;
    s.enabled = true;
    s.look3D = look3D;
    s.edgeStyle = 0;
    s.tabOrder = 0;
}

void setUpCombo(ComboBox& combo, int top, const char* items) {
    place(combo, 240, top, 90, 21, toolkit::kWindowBackground, kSansSerif8, 1);
    combo.items = items;
    combo.dropDownCount = 8;
}

void setUpEdit(Edit& edit, int top) {
    place(edit, 240, top, 90, 20, toolkit::kWindowBackground, kSansSerif8, 0);
}

void setUpLabel(Label& label, int left, int top, int width, int height, const FontSpec& font,
                const char* captionUtf8) {
    place(label, left, top, width, height, toolkit::kButtonFace, font, 1);
    label.caption = cp1251FromUtf8(captionUtf8);
}

void setUpLamp(LED& lamp, int left, Color on, Color off) {
    place(lamp, left, 465, 25, 25, toolkit::kButtonFace, kSansSerif8, 1);
    lamp.onColor = on;
    lamp.offColor = off;
    lamp.highlightColor = toolkit::rgb(255, 255, 255);
}

void doNotKeepPlace(MainForm&, int) {}

}  // namespace

TClassMainForm_1237DD0::LifecycleObserver TClassMainForm_1237DD0::lifecycleObserver = nullptr;
TClassMainForm_1237DD0* TClassMainForm_1237DD0::instance = nullptr;

template <class Element, class... Args>
Element& TClassMainForm_1237DD0::create(std::unique_ptr<Element>& slot, const char* name,
                                        Args&&... args) {
    slot = std::make_unique<Element>(std::forward<Args>(args)...);
    created_.push_back({name, [&slot] { slot.reset(); }});
    if (lifecycleObserver != nullptr) {
        lifecycleObserver(name, true);
    }
    return *slot;
}

TClassMainForm_1237DD0::TClassMainForm_1237DD0() {
    instance = this;
    createWindowAndControls();
    writeLinks();
    mainForm_->enableKeyboardNavigation();
}

TClassMainForm_1237DD0::~TClassMainForm_1237DD0() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
        it->destroy();
        if (lifecycleObserver != nullptr) {
            lifecycleObserver(it->name, false);
        }
    }
    if (instance == this) {
        instance = nullptr;
    }
}

void TClassMainForm_1237DD0::createWindowAndControls() {
    MainForm& form = create(mainForm_, "MainForm");
    place(form, 0, 0, 507, 653, toolkit::kButtonFace, kSansSerif8, 1);
    form.settings.edgeStyle = 2;  // not applied: look3D is 1
    form.caption = cp1251FromUtf8("Калькулятор АЦП");
    form.icon = "KEVA";
    form.placeRoutine = &doNotKeepPlace;
    form.init();

    setUpCombo(create(bitsCombo_, "BitsCombo", form), 300, "4\r\n8\r\n10\r\n12\r\n16\r\n");
    bitsCombo_->init();
    create(levelsMath_, "LevelsMath", kLevelsMathSettings);
    Button& button = create(calcButton_, "CalcButton", form);
    place(button, 240, 355, 90, 30, button.settings.color, kSansSerif8, 1);
    button.caption = cp1251FromUtf8("расчёт");
    button.init();
    setUpCombo(create(rangeCombo_, "RangeCombo", form), 235, "3.3\r\n5\r\n9\r\n12\r\n24");
    rangeCombo_->init();
    create(stepMath_, "StepMath", kStepMathSettings);
    setUpEdit(create(voltageEdit_, "VoltageEdit", form), 175);
    voltageEdit_->init();
    create(codeMath_, "CodeMath", kCodeMathSettings);
    create(calcHub_, "CalcHub", kCalcHubOutputs);
    setUpEdit(create(resultEdit_, "ResultEdit", form), 425);
    resultEdit_->init();

    struct LabelRow {
        std::unique_ptr<Label>& slot;
        const char* name;
        int left, top, width, height;
        std::uint8_t points;
        const char* caption;
    };
    const LabelRow rows[] = {
        {rangeLabel_, "RangeLabel", 70, 240, 153, 25, 10, "Максимальный сигнал"},
        {bitsLabel_, "BitsLabel", 90, 305, 113, 20, 10, "Разрядность АЦП"},
        {voltageLabel_, "VoltageLabel", 90, 175, 78, 20, 10, "Напряжение"},
        {resultLabel_, "ResultLabel", 95, 430, 96, 20, 10, "Результат АЦП"},
        {rangeUnitLabel_, "RangeUnitLabel", 360, 240, 14, 21, 11, "В"},
        {voltageUnitLabel_, "VoltageUnitLabel", 360, 180, 14, 21, 11, "В"},
        {bitsUnitLabel_, "BitsUnitLabel", 360, 300, 29, 21, 11, "Бит"},
        {titleLabel_, "TitleLabel", 165, 70, 185, 35, 16, "Калькулятор АЦП"},
    };
    for (const LabelRow& row : rows) {
        Label& label = create(row.slot, row.name, form);
        setUpLabel(label, row.left, row.top, row.width, row.height, arial(row.points), row.caption);
        label.init();
    }

    create(rangeCheck_, "RangeCheck", rangeCheckSettings());
    setUpLamp(create(overLamp_, "OverLamp", form), 290, toolkit::rgb(255, 0, 0),
              toolkit::rgb(128, 0, 0));
    overLamp_->init();
    Label& credit = create(creditLabel_, "CreditLabel", form);
    setUpLabel(credit, 75, 540, 337, 20, {"MS Sans Serif", 10, 0, 0, 1},
               "Автор: разработчик калькулятора АЦП, 2026");
    credit.init();
    setUpLamp(create(okLamp_, "OkLamp", form), 255, toolkit::rgb(0, 255, 0),
              toolkit::rgb(0, 128, 0));
    okLamp_->init();
    create(overHub_, "OverHub", kLampHubOutputs);
    create(inRangeHub_, "InRangeHub", kLampHubOutputs);
}

void TClassMainForm_1237DD0::writeLinks() {
    wireChain(
        {*calcHub_, *levelsMath_, *stepMath_, *codeMath_, *rangeCheck_, *overHub_, *inRangeHub_},
        {calcButton_->clickedOut, endpoint<&ComboBox::selectedText>(*bitsCombo_),
         endpoint<&ComboBox::selectedText>(*rangeCombo_), endpoint<&Edit::text>(*voltageEdit_),
         endpoint<&Edit::setText>(*resultEdit_), endpoint<&LED::switchOn>(*overLamp_),
         endpoint<&LED::switchOff>(*overLamp_), endpoint<&LED::switchOn>(*okLamp_),
         endpoint<&LED::switchOff>(*okLamp_)});
}

std::vector<Label*> TClassMainForm_1237DD0::labels() const {
    return {rangeLabel_.get(),    bitsLabel_.get(),      voltageLabel_.get(),
            resultLabel_.get(),   rangeUnitLabel_.get(), voltageUnitLabel_.get(),
            bitsUnitLabel_.get(), titleLabel_.get(),     creditLabel_.get()};
}

}  // namespace adc
