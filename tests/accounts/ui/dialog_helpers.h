#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

namespace vantle::testing {

// Makes the window the active one, so that focus moves can be seen.
inline bool Activate(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

inline QWidget* Focused() {
    return QApplication::focusWidget();
}

// The texts of every label inside a widget.
inline QStringList LabelTexts(const QWidget& widget) {
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

// Runs act inside the dialog's modal loop, which the next command is expected to start. A dialog
// that never opens, or that act leaves open, fails the test instead of hanging it; call
// QCoreApplication::processEvents() after the command so that a dialog that did not open is seen.
inline void WhileModal(QDialog& dialog, std::function<void()> act) {
    QTimer::singleShot(0, &dialog, [&dialog, act = std::move(act)] {
        if (!dialog.isVisible()) {
            ADD_FAILURE() << "dialog did not open";
            return;
        }
        act();
        if (dialog.isVisible()) {
            ADD_FAILURE() << "dialog left open";
            dialog.reject();
        }
    });
}

}  // namespace vantle::testing
