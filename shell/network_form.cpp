/*
 * Builds the calculator's window, its controls and the invisible elements that compute, then links
 * them into one chain. Every element goes through create(), which puts it in its member slot and
 * records how to destroy it, and the destructor walks that record backwards. Each control gets its
 * settings before its init(), and the links come last because they need every element to exist.
 * From then on the button's click output starts the chain, which reaches the inputs, the result
 * field and the lamps through the endpoints given to it.
 */
#include "shell/network_form.h"

#include <utility>

#include "network/adc_chain.h"
#include "ui/cp1251.h"

namespace adc {

namespace {

using toolkit::Charset;
using toolkit::FontSpec;
using toolkit::kButtonFace;
using toolkit::kWindowBackground;
using toolkit::Look3D;
using toolkit::rgb;

const FontSpec kSansSerif8{.face = "MS Sans Serif", .size = 8};
const FontSpec kSansSerif10{.face = "MS Sans Serif", .size = 10};

FontSpec arial(std::uint8_t points) {
    return {.face = "Arial", .size = points, .charset = Charset::Cyrillic};
}

// Takes the settings by value and overwrites colour and look, so callers give only place, size and
// font. It does not call init(); the caller does so once the label is complete.
void setUpLabel(Label& label, CommonSettings settings, const char* captionUtf8) {
    settings.color = kButtonFace;
    settings.look3D = Look3D::Flat;
    label.settings = settings;
    label.caption = cp1251FromUtf8(captionUtf8);
}

// The two lamps share everything but left edge, colours and name. At 255 and 290 with a width of
// 25 they stand in one row, 10 apart. The caller still has to call init().
void setUpLamp(LED& lamp, int left, toolkit::Color on, toolkit::Color off, const char* nameUtf8) {
    // clang-format off
    lamp.settings = {.left = left, .top = 465, .width = 25, .height = 25,
                     .color = kButtonFace, .font = kSansSerif8, .look3D = Look3D::Flat};
    // clang-format on
    lamp.onColor = on;
    lamp.offColor = off;
    lamp.highlightColor = rgb(255, 255, 255);
    lamp.accessibleName = cp1251FromUtf8(nameUtf8);
}

// Ignores both arguments, so a place action has no effect on the form.
void doNotKeepPlace(MainForm&, MainForm::PlaceAction) {}

}  // namespace

TClassMainForm_1237DD0::LifecycleObserver TClassMainForm_1237DD0::lifecycleObserver = nullptr;
TClassMainForm_1237DD0* TClassMainForm_1237DD0::instance = nullptr;

// The recorded lambda holds a reference to the slot, so the slot must be a member that stays where
// it is; the class cannot be copied or moved. The name is kept as a bare pointer and has to
// outlive the form, as a string literal does. An element whose constructor throws is neither
// recorded nor announced.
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

// Destroys by the record instead of leaving it to the members' own destructors, so that the
// observer hears of each element right after it is gone. The form was created first and therefore
// goes last, after its controls. The slots are null by the time the members are destroyed.
TClassMainForm_1237DD0::~TClassMainForm_1237DD0() {
    for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
        it->destroy();
        if (lifecycleObserver != nullptr) {
            lifecycleObserver(it->name, false);
        }
    }
    // Another form built later may have taken the pointer over, and it must not be cleared for
    // that one.
    if (instance == this) {
        instance = nullptr;
    }
}

// The window and its controls, one row each in creation order (place and size, background,
// font, caption), with the invisible elements created where the chain needs them; kept in its
// columns by hand.
// clang-format off
void TClassMainForm_1237DD0::createWindowAndControls() {
    MainForm& form = create(mainForm_, "MainForm");
    form.settings = {.left = 0, .top = 0, .width = 507, .height = 653,
                     .color = kButtonFace, .font = kSansSerif8, .look3D = Look3D::Flat,
                     .edgeStyle = toolkit::EdgeStyle::Static};  // not applied: not sunken
    form.caption = cp1251FromUtf8("Калькулятор АЦП");
    form.icon = "KEVA";
    form.placeRoutine = &doNotKeepPlace;
    form.init();

    ComboBox& bits = create(bitsCombo_, "BitsCombo", form);
    bits.settings = {.left = 240, .top = 300, .width = 90, .height = 21,
                     .color = kWindowBackground, .font = kSansSerif8, .look3D = Look3D::Flat};
    // Picks count from 0 in this order, and the choice decides the code: for 1 V on a range of 5,
    // pick 0 (4 bits, 16 levels) gives 3.2 and pick 1 (8 bits, 256 levels) gives 51.2.
    bits.items = "4\r\n8\r\n10\r\n12\r\n16\r\n";
    bits.init();
    create(levelsMath_, "LevelsMath", kLevelsMathSettings);

    Button& button = create(calcButton_, "CalcButton", form);
    // The assignment replaces the whole settings struct, so the colour the button already has must
    // be passed back in. The right side is evaluated first, while the old value is still there.
    button.settings = {.left = 240, .top = 355, .width = 90, .height = 30,
                       .color = button.settings.color,  // kept from the window
                       .font = kSansSerif8, .look3D = Look3D::Flat};
    button.caption = cp1251FromUtf8("расчёт");
    button.init();

    ComboBox& range = create(rangeCombo_, "RangeCombo", form);
    range.settings = {.left = 240, .top = 235, .width = 90, .height = 21,
                      .color = kWindowBackground, .font = kSansSerif8, .look3D = Look3D::Flat};
    range.items = "3.3\r\n5\r\n9\r\n12\r\n24";
    range.init();
    create(stepMath_, "StepMath", kStepMathSettings);

    Edit& voltage = create(voltageEdit_, "VoltageEdit", form);
    voltage.settings = {.left = 240, .top = 175, .width = 90, .height = 20,
                        .color = kWindowBackground, .font = kSansSerif8, .look3D = Look3D::Sunken};
    voltage.init();
    create(codeMath_, "CodeMath", kCodeMathSettings);
    create(calcHub_, "CalcHub", kCalcHubOutputs);

    Edit& result = create(resultEdit_, "ResultEdit", form);
    result.settings = {.left = 240, .top = 425, .width = 90, .height = 20,
                       .color = kWindowBackground, .font = kSansSerif8, .look3D = Look3D::Sunken};
    result.init();

    // The slot is a reference to the member itself, so create() fills the member and not a copy.
    // The labelFor pointers need the inputs to exist, which is why the table follows them.
    struct LabelRow {
        std::unique_ptr<Label>& slot;
        const char* name;
        CommonSettings settings;
        const char* caption;
        WindowedElement* labelFor;  // the input the caption names, if any
    };
    const LabelRow rows[] = {
        {rangeLabel_,       "RangeLabel",
         {.left = 70,  .top = 240, .width = 153, .height = 25, .font = arial(10)}, "Максимальный сигнал", &range},
        {bitsLabel_,        "BitsLabel",
         {.left = 90,  .top = 305, .width = 113, .height = 20, .font = arial(10)}, "Разрядность АЦП",     &bits},
        {voltageLabel_,     "VoltageLabel",
         {.left = 90,  .top = 175, .width = 78,  .height = 20, .font = arial(10)}, "Напряжение",          &voltage},
        {resultLabel_,      "ResultLabel",
         {.left = 95,  .top = 430, .width = 96,  .height = 20, .font = arial(10)}, "Результат АЦП",       &result},
        {rangeUnitLabel_,   "RangeUnitLabel",
         {.left = 360, .top = 240, .width = 14,  .height = 21, .font = arial(11)}, "В",                   nullptr},
        {voltageUnitLabel_, "VoltageUnitLabel",
         {.left = 360, .top = 180, .width = 14,  .height = 21, .font = arial(11)}, "В",                   nullptr},
        {bitsUnitLabel_,    "BitsUnitLabel",
         {.left = 360, .top = 300, .width = 29,  .height = 21, .font = arial(11)}, "Бит",                 nullptr},
        {titleLabel_,       "TitleLabel",
         {.left = 165, .top = 70,  .width = 185, .height = 35, .font = arial(16)}, "Калькулятор АЦП",     nullptr},
    };
    // Row order is creation order, and so also decides the order of destruction; labels() lists
    // the labels in the same order.
    for (const LabelRow& row : rows) {
        Label& label = create(row.slot, row.name, form);
        setUpLabel(label, row.settings, row.caption);
        label.labelFor = row.labelFor;
        label.init();
    }

    create(rangeCheck_, "RangeCheck", rangeCheckSettings());
    setUpLamp(create(overLamp_, "OverLamp", form), 290, rgb(255, 0, 0), rgb(128, 0, 0),
              "Код вне диапазона");
    overLamp_->init();
    // Kept out of the table because it is created between the two lamps; moving it there would
    // change the creation order.
    Label& credit = create(creditLabel_, "CreditLabel", form);
    setUpLabel(credit, {.left = 75, .top = 540, .width = 337, .height = 20, .font = kSansSerif10},
               "Автор: разработчик калькулятора АЦП, 2026");
    credit.init();
    setUpLamp(create(okLamp_, "OkLamp", form), 255, rgb(0, 255, 0), rgb(0, 128, 0),
              "Код в диапазоне");
    okLamp_->init();
    create(overHub_, "OverHub", kLampHubOutputs);
    create(inRangeHub_, "InRangeHub", kLampHubOutputs);
}
// clang-format on

void TClassMainForm_1237DD0::writeLinks() {
    // Dereferences the slots, so it can run only after createWindowAndControls(). The elements are
    // passed as themselves, but the controls only as endpoints, each bound to one method of one
    // control.
    wireChain({.calcHub = *calcHub_,
               .levelsMath = *levelsMath_,
               .stepMath = *stepMath_,
               .codeMath = *codeMath_,
               .rangeCheck = *rangeCheck_,
               .overHub = *overHub_,
               .inRangeHub = *inRangeHub_},
              {.calcButtonClicked = calcButton_->clickedOut,
               .bitsSelectedText = endpoint<&ComboBox::selectedText>(*bitsCombo_),
               .rangeSelectedText = endpoint<&ComboBox::selectedText>(*rangeCombo_),
               .voltageText = endpoint<&Edit::text>(*voltageEdit_),
               .resultSetText = endpoint<&Edit::setText>(*resultEdit_),
               .overLampSwitchOn = endpoint<&LED::switchOn>(*overLamp_),
               .overLampSwitchOff = endpoint<&LED::switchOff>(*overLamp_),
               .okLampSwitchOn = endpoint<&LED::switchOn>(*okLamp_),
               .okLampSwitchOff = endpoint<&LED::switchOff>(*okLamp_)});
}

// Builds a new list on each call. The pointers remain owned by the form and are valid only while
// it lives.
std::vector<Label*> TClassMainForm_1237DD0::labels() const {
    return {rangeLabel_.get(),    bitsLabel_.get(),      voltageLabel_.get(),
            resultLabel_.get(),   rangeUnitLabel_.get(), voltageUnitLabel_.get(),
            bitsUnitLabel_.get(), titleLabel_.get(),     creditLabel_.get()};
}

}  // namespace adc
