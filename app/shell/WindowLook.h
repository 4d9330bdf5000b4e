#pragma once

#include <QLabel>
#include <QString>

class QBoxLayout;
class QDialog;
class QSpinBox;
class QTableWidget;

namespace digitrove {

// Japanese text with its clauses held together: a word joiner (U+2060) between
// the characters of a clause, so that a line breaks only after 、。，）」！？：,
// at a space, before （「, where a kanji or katakana word follows kana (a new
// phrase), or at a line end of the text.
QString GlueClauses(const QString& text);

// A label whose wrapped text breaks between clauses, never inside a word
// (Qt's own word wrap breaks Japanese anywhere). text() is the text as set.
// Its least size is its height at twelve characters or at its minimumWidth(),
// whichever is wider.
class ClauseLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClauseLabel(const QString& text = QString(), QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The lines the text takes at the label's width, as shown.
    QStringList Lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList LinesAt(int width) const;
};

// The look of the main screens on a window of the program: the soft
// background, a header band with a title picture like the screens' own
// (`screen` 0–3 gives its colour and icon), the program's font, buttons and
// fields. The dialog's layout must be set before.
void ApplyWindowLook(QDialog* dialog, const QString& title, const QString& caption, int screen);

// A table in the look of the results table, tinted for the game (3 or 4):
// `stretch` is the column that takes up the room left, so the columns always
// fill the table's width.
void StyleTable(QTableWidget* table, int game, int stretch);

// A range of draws on `row`: "第 [first] 回 ～ 第 [last] 回". The spin boxes are
// named FirstDraw and LastDraw and read aloud as 最初の回 and 最後の回; their
// range and values are the caller's.
struct DrawRangeBoxes {
    QSpinBox* first = nullptr;
    QSpinBox* last = nullptr;
};
DrawRangeBoxes AddDrawRange(QWidget* parent, QBoxLayout* row);

}  // namespace digitrove
