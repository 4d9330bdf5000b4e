#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace digitrove {

// Runs `step` on the modal window named `name` once it is on screen (from the
// event loop, so the call that shows the window may block in its own loop);
// a failure when no such window came within about `tries` milliseconds.
inline void OnModal(const QString& name, std::function<void(QWidget*)> step, int tries = 2000) {
    QTimer::singleShot(tries == 2000 ? 0 : 1, [name, step, tries] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == name && w->isVisible()) {
            step(w);
        } else if (tries > 0) {
            OnModal(name, step, tries - 1);
        } else {
            ADD_FAILURE() << "no modal window " << name.toStdString();
        }
    });
}

}  // namespace digitrove
