// Assistive technology on Qt: the widgets' own accessible interfaces, with three made here
// where Qt's would mislead.
// - The main window: a plain QWidget reads as a filler; it is a frame named by its title.
// - A list: on Linux Qt names a combo box by the text in its field, so a list would have no
//   name until something is picked, and then the pick; here its name stays its label's
//   caption and the field's text is its value, as on Windows.
// - A lamp: a read-only check box, checked while it is lit. Qt hands its indicator role to
//   AT-SPI as "unknown", whose state Orca never speaks; a read-only check box it reads as
//   "Код в диапазоне, read only check box, checked" and in flat review as "checked Код в
//   диапазоне".
// An input's label is its buddy, which gives it the labelled-by relation.
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QLineEdit>

#include "qt/backend_qt.h"
#include "qt/controls_qt.h"

namespace adc::toolkit {

namespace qt {

namespace {

class MainWindowAccessible final : public QAccessibleWidget {
  public:
    explicit MainWindowAccessible(QWidget* window)
        : QAccessibleWidget(window, QAccessible::Window) {}
};

class ListAccessible final : public QAccessibleWidget {
  public:
    explicit ListAccessible(ComboWidget* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) {
            return combo()->currentText();
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = combo()->view()->isVisible();
        state.editable = true;
        return state;
    }
    // The open list and the field, as Qt's own combo box has them.
    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        QObject* part = index == 0   ? static_cast<QObject*>(combo()->view())
                        : index == 1 ? static_cast<QObject*>(combo()->lineEdit())
                                     : nullptr;
        return part != nullptr ? QAccessible::queryAccessibleInterface(part) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const QObject* part = child->object();
        return part == combo()->view() ? 0 : part == combo()->lineEdit() ? 1 : -1;
    }
    QAccessibleInterface* focusChild() const override { return child(1); }
    QStringList actionNames() const override {
        return {QAccessibleActionInterface::showMenuAction()};
    }
    void doAction(const QString& action) override {
        if (action == QAccessibleActionInterface::showMenuAction()) {
            combo()->showPopup();
        }
    }

  private:
    ComboWidget* combo() const { return static_cast<ComboWidget*>(widget()); }
};

class LampAccessible final : public QAccessibleWidget {
  public:
    explicit LampAccessible(QWidget* lamp) : QAccessibleWidget(lamp, QAccessible::CheckBox) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const NativeWindow* record = recordOf(widget());
        state.readOnly = true;
        state.checkable = true;
        state.checked = record != nullptr && record->indicatorOn;
        return state;
    }
};

QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (!object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (auto* combo = dynamic_cast<ComboWidget*>(widget)) {
        return new ListAccessible(combo);
    }
    const NativeWindow* record = recordOf(widget);
    if (record == nullptr) {
        return nullptr;
    }
    if (record->isMain) {
        return new MainWindowAccessible(widget);
    }
    return record->kind == ControlKind::Lamp ? new LampAccessible(widget) : nullptr;
}

}  // namespace

void installAccessibility() {
    QAccessible::installFactory(accessibleFor);
}

}  // namespace qt

void setAccessibleName(NativeWindow* window, const Text& name) {
    const QString accessibleName = qt::toQString(name);
    window->widget->setAccessibleName(accessibleName);
    // A screen reader meets a list in its field, which has the keyboard.
    if (auto* combo = qobject_cast<QComboBox*>(window->widget.data())) {
        combo->lineEdit()->setAccessibleName(accessibleName);
    }
}

void setLabelFor(NativeWindow* label, NativeWindow* control) {
    if (auto* text = qobject_cast<QLabel*>(label->widget.data())) {
        text->setBuddy(control->widget);
    }
}

void setIndicatorOn(NativeWindow* lamp, bool on) {
    lamp->indicatorOn = on;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(lamp->widget, changed);
    QAccessible::updateAccessibility(&event);
}

}  // namespace adc::toolkit
