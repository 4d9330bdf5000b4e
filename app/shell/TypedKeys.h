#pragma once

#include <QString>

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

namespace digitrove {

// The text with full-width digits (０ to ９) and the full-width full stop, as a
// Japanese input method types them, turned into 0 to 9 and ".".
QString HalfWidthDigits(QString text);

// What a key types into a text box, full-width digits as 0 to 9; empty for a
// key that types no printable character: Tab, Backtab, Backspace, Delete (on
// X11 it carries the text U+007F), Escape, Enter, the arrows, Ctrl shortcuts.
// Those keep their usual meaning and never meet a box's key filter.
QString TypedText(const QKeyEvent& key);

// The box's text without its selection: what remains of it when typing
// replaces the selected text.
QString TextOutsideSelection(const QLineEdit& box);

// Lets an accepted key type `typed` into the box: true when the box has been
// given `typed` here (it differs from the key's own text, as for a
// full-width digit) and the key is done with, false when the box is to handle
// the key itself.
bool TypeInto(QLineEdit& box, const QKeyEvent& key, const QString& typed);

// Replaces the input method's commit string by `commit` (the preedit text
// still goes away).
void SetCommit(QInputMethodEvent& event, const QString& commit);

}  // namespace digitrove
