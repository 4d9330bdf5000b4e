#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>

// Keys as an X server delivers them: a key code with the text it types
// (Delete comes with U+007F, Tab with "\t", Escape with U+001B, a full-width
// digit from an input method with its own character and no key code).
inline void PressKey(QWidget* widget, int key, const QString& text,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// What an input method commits into a widget once its composition ends.
inline void CommitText(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// One typing step of a table of cases: a key with its text, or an input
// method's commit when `commit` is set.
struct TypingStep {
    int key;
    const char16_t* text;
    bool commit = false;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

inline void Apply(QWidget* widget, const TypingStep& step) {
    const QString text = QString::fromUtf16(step.text);
    if (step.commit) {
        CommitText(widget, text);
    } else {
        PressKey(widget, step.key, text, step.modifiers);
    }
}
