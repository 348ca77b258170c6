#pragma once

// Shared by the Qt backend's files; nothing outside qt/ includes it.

#include <QPointer>
#include <QWidget>

#include "ui/backend_core.h"

namespace adc::toolkit {

struct NativeWindow : WindowRecord {
    QPointer<QWidget> widget;
    Size outerSize;  // main window: asked for, frame included
    // As given: a system colour is read from the application's palette again when it changes.
    Color background;
    Color textColor;
    bool indicatorOn = false;  // a lamp's state, as assistive technology reads it
};

namespace qt {

QString toQString(const Text& text);
Text fromQString(const QString& text);
QColor toQColor(Color color);
NativeWindow* recordOf(const QWidget* widget);
// Gives the program's main window, lists and lamps their accessible interfaces.
void installAccessibility();

}  // namespace qt
}  // namespace adc::toolkit
