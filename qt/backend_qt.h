#pragma once

// Shared by the Qt backend's files; nothing outside qt/ includes it.

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <exception>

#include "ui/event_guard.h"
#include "ui/toolkit.h"

namespace adc::toolkit {

struct NativeWindow {
    QPointer<QWidget> widget;
    WindowEvents* events = nullptr;
    ControlKind kind = ControlKind::Label;
    bool isMain = false;
    Color background = 0;
    int dropDownCount = 8;
    Size outerSize;        // main window: asked for, frame included
    bool hasFont = false;  // counted among the drawing objects, as fonts are elsewhere
    bool hasIcon = false;
};

namespace qt {

struct Backend {
    bool started = false;
    bool loopRunning = false;
    bool quitReceived = false;
    NativeWindow* mainWindow = nullptr;
    EventFailures failures;
    ResourceCounts live;
};
Backend& backend();

QString toQString(const Text& text);
Text fromQString(const QString& text);
QColor toQColor(Color color);
NativeWindow* recordOf(const QWidget* widget);
void countObject(int delta);

template <class Fn>
void guarded(Fn&& fn) {
    toolkit::guarded(backend().failures, fn);
}

}  // namespace qt
}  // namespace adc::toolkit
