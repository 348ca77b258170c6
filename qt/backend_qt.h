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
};

namespace qt {

QString toQString(const Text& text);
Text fromQString(const QString& text);
QColor toQColor(Color color);
NativeWindow* recordOf(const QWidget* widget);

}  // namespace qt
}  // namespace adc::toolkit
