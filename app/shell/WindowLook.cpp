/*
 * Gives the program's dialogs their look: a painted background with a header band and a title
 * picture, Japanese-aware line breaking for labels, table colours, and a draw-range row of spin
 * boxes. GlueClauses puts an invisible word joiner into every gap where Japanese text must not
 * break. ClauseLabel lays each paragraph out with those joiners and strips them from the lines it
 * returns. It uses that one list of lines for its size hints, its height for a width and its
 * painting, so the measured height matches what is drawn.
 */
#include "WindowLook.h"

#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QPainter>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "ScreenFitting.h"
#include "art/Artwork.h"

namespace digitrove {
namespace {

// U+2060 forbids a line break at its position and takes no width, so it can sit in any gap that
// must hold.
constexpr QChar kWordJoiner(0x2060);
// Layout: band from 0 to 60, a 3-pixel line at 60 to 62, and one free row at 63; ApplyWindowLook
// starts the controls 8 pixels below that.
constexpr int kHeaderHeight = 64;  // white band 60 pixels, then the coloured line

// Punctuation, closing brackets, spaces and newlines after which a line may end.
bool BreaksAfter(QChar c) {
    static const QString kAfter = QStringLiteral("、。，．,）」』】！？：；・ 　\n");
    return kAfter.contains(c);
}

// Opening brackets and spaces before which a line may start.
bool BreaksBefore(QChar c) {
    static const QString kBefore = QStringLiteral("（「『【 　\n");
    return kBefore.contains(c);
}

bool IsHiragana(QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x309F; }

// A new phrase starts where kana endings give way to a kanji or katakana word
// ("統計から|決まった|手順で"): a place to break a clause longer than a line.
bool StartsPhrase(QChar before, QChar c) {
    const char16_t u = c.unicode();
    // The ranges are the CJK ideograph block and the katakana letters. For example, "ら" then "手"
    // starts a phrase, but "手" then "順" does not.
    return IsHiragana(before) && ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x30A1 && u <= 0x30FA));
}

QTextOption WrapOption(Qt::Alignment align) {
    QTextOption option(align);
    // Word boundaries come first; breaking anywhere lets a glued clause that is wider than the
    // line still wrap.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The window's background and header band, painted beneath its controls.
class LookPainter : public QObject {
public:
    LookPainter(QDialog* dialog, QLabel* title) : QObject(dialog), dialog_(dialog), title_(title) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Paint) {
            const QSize size = dialog_->size();
            // The background image is rebuilt only when the dialog's size or the art's pixel ratio
            // changes; otherwise the cached pixmap is reused.
            if (background_.deviceIndependentSize().toSize() != size || background_.devicePixelRatio() != art::PixelRatio())
                background_ = QPixmap::fromImage(art::DialogBackground(size));
            QPainter p(dialog_);
            p.drawPixmap(0, 0, background_);
            // Painting happens before the dialog's own paint, and the filter returns the base
            // result, so the dialog and its child controls draw over the background and band.
            QLinearGradient band(0, 0, 0, kHeaderHeight - 4);
            band.setColorAt(0, QColor(255, 255, 255, 245));
            band.setColorAt(1, QColor(255, 255, 255, 200));
            p.fillRect(QRect(0, 0, size.width(), kHeaderHeight - 4), band);
            QLinearGradient line(0, 0, size.width(), 0);
            line.setColorAt(0, QColor(0x4C, 0x5B, 0xD4));
            line.setColorAt(0.5, QColor(0x86, 0x59, 0xEE));
            line.setColorAt(1, QColor(0x17, 0xA3, 0x98));
            p.fillRect(QRect(0, kHeaderHeight - 4, size.width(), 3), line);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog* dialog_;
    QLabel* title_;
    QPixmap background_;
};

}  // namespace

QString GlueClauses(const QString& text) {
    QString glued;
    glued.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        glued += c;
        // Stops at the last character, so the result never ends in a joiner.
        if (i + 1 >= text.size()) break;
        const QChar next = text[i + 1];
        // A high surrogate skips the joiner, so a surrogate pair is never split.
        if (BreaksAfter(c) || BreaksBefore(next) || StartsPhrase(c, next) || c.isHighSurrogate()) continue;
        // Latin words keep Qt's own breaking at their spaces; inside Japanese every gap is held.
        glued += kWordJoiner;
    }
    return glued;
}

ClauseLabel::ClauseLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QStringList ClauseLabel::LinesAt(int width) const {
    QStringList lines;
    // Each paragraph gets its own layout, so an explicit newline always ends a line.
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
        const QString glued = GlueClauses(paragraph);
        QTextLayout layout(glued, font());
        layout.setTextOption(WrapOption(alignment()));
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // A width of zero or less is raised to 1.
            line.setLineWidth(std::max(1, width));
            // The joiners are removed from each returned line, so painted and measured lines hold
            // only the label's own text.
            lines << glued.mid(line.textStart(), line.textLength()).remove(kWordJoiner);
        }
        layout.endLayout();
        // An empty paragraph adds an empty string, so a blank line in the text keeps its place in
        // the list.
        if (paragraph.isEmpty()) lines << QString();
    }
    return lines;
}

QStringList ClauseLabel::Lines() const {
    return LinesAt(contentsRect().width() - 2 * margin());
}

int ClauseLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // The width handed to LinesAt is the content width, without contents margins and the label's
    // margin on both sides. For example, 3 lines at a line spacing of 18 with no margins give a
    // height of 54.
    const int lines = static_cast<int>(LinesAt(width - m.left() - m.right() - 2 * margin()).size());
    return lines * fontMetrics().lineSpacing() + m.top() + m.bottom() + 2 * margin();
}

QSize ClauseLabel::sizeHint() const {
    // As wide as its longest paragraph, up to a comfortable line.
    int widest = 0;
    for (const QString& paragraph : text().split(QLatin1Char('\n')))
        widest = std::max(widest, fontMetrics().horizontalAdvance(paragraph));
    const QMargins m = contentsMargins();
    // Two extra pixels guard against rounding. For example, with an average character width of 7,
    // a paragraph 600 pixels wide is capped at 420.
    const int width = std::min(widest + 2, fontMetrics().averageCharWidth() * 60) + m.left() + m.right() + 2 * margin();
    return {width, heightForWidth(width)};
}

QSize ClauseLabel::minimumSizeHint() const {
    // Twelve characters wide, or the least width the label was given: a window
    // that keeps its sentences that wide needs far fewer lines for them.
    const int width = std::max(fontMetrics().averageCharWidth() * 12, minimumWidth());
    return {width, heightForWidth(width)};
}

void ClauseLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(foregroundRole()));
    p.setFont(font());
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const int step = fontMetrics().lineSpacing();
    int y = box.top();
    for (const QString& line : Lines()) {
        // Each line is drawn in a band one line spacing high: the label's horizontal alignment is
        // kept, and the text is centred vertically.
        p.drawText(QRect(box.left(), y, box.width(), step), static_cast<int>(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                   line);
        y += step;
    }
}

void ApplyWindowLook(QDialog* dialog, const QString& title, const QString& caption, int screen) {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    // IPAGothic is the fallback family when IPAPGothic is missing.
    font.setPixelSize(PointPixels(11));
    dialog->setFont(font);
    auto* picture = new QLabel(dialog);
    picture->setObjectName(QStringLiteral("WindowTitle"));
    const QImage image = art::WindowTitle(title, caption, screen, 48);
    picture->setPixmap(QPixmap::fromImage(image));
    // The title picture is placed at a fixed position over the header band and does not take part
    // in the dialog's layout.
    picture->setGeometry(QRect(QPoint(12, 6), image.deviceIndependentSize().toSize()));
    picture->setAccessibleName(title);
    // The filter takes the dialog as its QObject parent, so it is deleted together with the
    // dialog.
    dialog->installEventFilter(new LookPainter(dialog, picture));
    if (QLayout* layout = dialog->layout()) {
        QMargins m = layout->contentsMargins();
        // The layout's top margin becomes 64 + 8 = 72, which keeps the controls below the header.
        m.setTop(kHeaderHeight + 8);
        layout->setContentsMargins(m);
    }
    dialog->setStyleSheet(QStringLiteral(
        "QLabel, QCheckBox { color: #2B3150; }"
        "QPushButton { color: white; font-weight: bold; border: 1px solid #2C338C; border-radius: 9px;"
        "  padding: 5px 18px; min-height: 20px;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #8592F0, stop:0.48 #5564DA, stop:1 #3E4BBE); }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #97A3F5, stop:0.48 #6473E2, stop:1 #4B58C8); }"
        "QPushButton:pressed { background: #2C338C; }"
        "QPushButton:focus { border: 2px solid #F6BA3E; }"
        "QPushButton:disabled { color: #EEF0F6; border-color: #A3AAC0; background: #B9C0D3; }"
        "QLineEdit, QPlainTextEdit { background: white; color: #2B3150;"
        "  border: 1px solid #A7AFCF; border-radius: 4px; padding: 2px 4px;"
        "  selection-background-color: #4C5BD4; selection-color: white; }"
        "QLineEdit:focus, QPlainTextEdit:focus { border: 2px solid #4C5BD4; }"
        "QLineEdit:disabled { color: #8A90A8; background: #EEF0F6; }"));
}

void StyleTable(QTableWidget* table, int game, int stretch) {
    // The results table's colours: its game's tint in the header, rows alternately
    // white and pale, dark rules, a selected row in red.
    const bool three = game == 3;
    // Game 3 gets red tints and every other game gets teal; %1, %2 and %3 in the style sheet take
    // the header's top, bottom and rule colours.
    const QString tintTop = three ? QStringLiteral("#FAD0CE") : QStringLiteral("#BAE3E0");
    const QString tintBottom = three ? QStringLiteral("#FCE3E1") : QStringLiteral("#D6EFED");
    table->setAlternatingRowColors(true);
    table->setShowGrid(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setStyleSheet(QStringLiteral(
        "QTableWidget { background: white; alternate-background-color: #F3F5FB; color: #1E2235;"
        "  gridline-color: #2B2F45; border: 1px solid #2B2F45;"
        "  selection-background-color: rgb(255,0,0); selection-color: white; }"
        "QHeaderView::section { color: #120000; padding: 3px 6px; border: none;"
        "  border-right: 1px solid #2B2F45; border-bottom: 2px solid %3;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }")
                             .arg(tintTop, tintBottom, three ? QStringLiteral("#F4938D") : QStringLiteral("#5DBFB7")));
    QFont cells(QStringLiteral("Liberation Serif"));
    cells.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("IPAGothic")});
    cells.setPixelSize(PointPixels(12));
    table->setFont(cells);
    QFont head(QStringLiteral("IPAGothic"));
    head.setPixelSize(PointPixels(11));
    table->horizontalHeader()->setFont(head);
    // The row height is the cell font's height plus 10 pixels of padding.
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(cells).height() + 10);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column sizes to its contents except the one at `stretch`, which takes up the remaining
    // width.
    table->horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
    table->horizontalHeader()->setHighlightSections(false);
}

DrawRangeBoxes AddDrawRange(QWidget* parent, QBoxLayout* row) {
    // Both spin boxes are parented to `parent`; their ranges are left to the caller.
    DrawRangeBoxes boxes{new QSpinBox(parent), new QSpinBox(parent)};
    boxes.first->setObjectName(QStringLiteral("FirstDraw"));
    boxes.first->setAccessibleName(QStringLiteral("最初の回"));
    boxes.last->setObjectName(QStringLiteral("LastDraw"));
    boxes.last->setAccessibleName(QStringLiteral("最後の回"));
    // The boxes sit between fixed labels, so the row reads as a range of draw numbers from the
    // first box to the last.
    row->addWidget(new QLabel(QStringLiteral("第"), parent));
    row->addWidget(boxes.first);
    row->addWidget(new QLabel(QStringLiteral("回 ～ 第"), parent));
    row->addWidget(boxes.last);
    row->addWidget(new QLabel(QStringLiteral("回"), parent));
    return boxes;
}

}  // namespace digitrove
