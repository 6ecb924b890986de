// What the Qt tests check of a window on the screen they run on: that it lies
// inside the part of the screen panels leave free, and its picture saved with
// the screen's size in its name ("1024x700_main_window.png").
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QWidget>

#include "tests/qt/qt_test_support.h"

namespace velmor_qt_test {

inline QRect freeScreen() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A screen smaller than the 1024 x 768 the main window opens at.
inline bool smallScreen() {
    return freeScreen().width() < 1024 || freeScreen().height() < 808;
}

inline void expectOnScreen(const QWidget& widget, const char* what) {
    EXPECT_TRUE(widget.isVisible()) << what;
    const QRect shown(widget.mapToGlobal(QPoint(0, 0)), widget.size());
    EXPECT_TRUE(freeScreen().contains(shown))
        << what << " at " << shown.x() << "," << shown.y() << " " << shown.width() << "x"
        << shown.height() << " off the screen of " << freeScreen().width() << "x"
        << freeScreen().height();
}

inline bool saveAtScreenSize(const QImage& picture, const QString& name) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return saveScreenshot(picture,
                          QString("%1x%2_%3").arg(screen.width()).arg(screen.height()).arg(name));
}

}  // namespace velmor_qt_test
