/*
 * Helpers for a text box's key and input-method filters: they turn the full-width digits and full
 * stop in typed or committed text into ASCII, and they tell the filter whether the box still has
 * to handle the key.
 */
#include "TypedKeys.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace digitrove {

QString HalfWidthDigits(QString text) {
    for (QChar& c : text) {
        const char16_t code = c.unicode();
        // Maps by offset from ０. For example, ７ is ０ + 7 and becomes '0' + 7 = '7'.
        if (code >= u'０' && code <= u'９') c = QChar(static_cast<char16_t>(u'0' + (code - u'０')));
        if (code == u'．') c = QLatin1Char('.');
    }
    return text;
}

QString TypedText(const QKeyEvent& key) {
    const QString text = key.text();
    for (const QChar c : text) {
        if (!c.isPrint()) return {};
    }
    return HalfWidthDigits(text);
}

QString TextOutsideSelection(const QLineEdit& box) {
    QString text = box.text();
    if (box.hasSelectedText()) text.remove(box.selectionStart(), box.selectedText().size());
    return text;
}

bool TypeInto(QLineEdit& box, const QKeyEvent& key, const QString& typed) {
    // Plain ASCII typing comes back unchanged, so the box inserts it itself.
    if (typed == key.text()) return false;
    box.insert(typed);
    return true;
}

void SetCommit(QInputMethodEvent& event, const QString& commit) {
    event.setCommitString(commit, event.replacementStart(), event.replacementLength());
}

}  // namespace digitrove
