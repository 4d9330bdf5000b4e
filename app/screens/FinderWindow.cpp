/*
 * Keeps a non-modal search over the shared results tables of one game and moves the results table
 * to a chosen draw. NumberText is cut down to ASCII digits and free-place marks, and each edit
 * restarts a single-shot timer, so Search runs a moment after the last key. Enter, the box check
 * and the range check search at once. Search passes the typed places and the draw span to
 * FindNumber, fills Hits newest first with the draw number on every cell, and writes Summary.
 * GoToHit and Jump both end in ShowDraw, which calls the results table's callback and reports the
 * outcome in JumpNote.
 */
#include "FinderWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "NumberFinder.h"
#include "OleDate.h"
#include "ResultsFormat.h"
#include "ShellContext.h"
#include "TypedKeys.h"
#include "WindowLook.h"

namespace digitrove {
namespace {

constexpr int kSearchDelayMs = 250;  // after the last key, before the search runs again

// Any value outside the three cases falls through the switch and gets an empty caption.
QString MatchCaption(FindMatch match) {
    switch (match) {
        case FindMatch::Straight: return QStringLiteral("ストレート");
        case FindMatch::Box: return QStringLiteral("ボックス");
        case FindMatch::Pair: return QStringLiteral("位置一致");
    }
    return {};
}

QString DateText(double date) { return QString::fromStdString(FormatOleDate(date)); }

// Full-width digits, slashes, hyphens and free-place marks as an input method
// types them, in their ASCII forms.
QString AsciiText(const QString& text) {
    // Both the search and the jump field pass through here, so a number or date typed in
    // full-width form parses the same as ASCII.
    QString out = HalfWidthDigits(text);
    out.replace(QChar(0xFF0F), QLatin1Char('/')).replace(QChar(0xFF0D), QLatin1Char('-'));
    out.replace(QChar(0xFF0A), QLatin1Char('*')).replace(QChar(0xFF1F), QLatin1Char('?'));
    // Surrounding spaces are dropped, so " 120 " still reads as a draw number in Jump.
    return out.trimmed();
}

}  // namespace

// Builds and wires every control first, then ends in SetGame, which sets the spin box ranges from
// the loaded tables and runs the first search.
FinderWindow::FinderWindow(GameKind kind, std::function<bool(int draw)> showDraw, QWidget* parent)
    : QDialog(parent), kind_(kind), showDraw_(std::move(showDraw)) {
    setObjectName(QStringLiteral("FinderWindow"));
    setModal(false);
    resize(520, 470);
    auto* layout = new QVBoxLayout(this);
    ApplyWindowLook(this, QStringLiteral("番号検索"), QStringLiteral("FIND A NUMBER"), 3);

    auto* query = new QHBoxLayout;
    auto* numberLabel = new QLabel(QStringLiteral("番号(&N):"), this);
    query->addWidget(numberLabel);
    NumberText = new QLineEdit(this);
    NumberText->setObjectName(QStringLiteral("NumberText"));
    NumberText->setAccessibleName(QStringLiteral("探す番号"));
    NumberText->setMaximumWidth(120);
    numberLabel->setBuddy(NumberText);
    query->addWidget(NumberText);
    BoxCheck = new QCheckBox(QStringLiteral("並びは問わない（ボックス）(&B)"), this);
    BoxCheck->setObjectName(QStringLiteral("BoxCheck"));
    query->addWidget(BoxCheck);
    query->addStretch();
    layout->addLayout(query);

    auto* hint = new ClauseLabel(QString(), this);
    hint->setObjectName(QStringLiteral("Hint"));
    hint->setMinimumWidth(440);
    hint->setText(QStringLiteral("決まっていない桁は * か ? にします（例: 1*3*）。その桁は何でも一致します。"));
    layout->addWidget(hint);

    auto* range = new QHBoxLayout;
    RangeCheck = new QCheckBox(QStringLiteral("範囲を指定(&R):"), this);
    RangeCheck->setObjectName(QStringLiteral("RangeCheck"));
    range->addWidget(RangeCheck);
    // The two draw boxes come from AddDrawRange, which places them in the range row; they are kept
    // as FirstDraw and LastDraw for the search.
    const DrawRangeBoxes boxes = AddDrawRange(this, range);
    FirstDraw = boxes.first;
    LastDraw = boxes.last;
    range->addStretch();
    layout->addLayout(range);

    Hits = new QTableWidget(0, 4, this);
    Hits->setObjectName(QStringLiteral("Hits"));
    Hits->setAccessibleName(QStringLiteral("見つかった回"));
    Hits->setHorizontalHeaderLabels(
        {QStringLiteral("回"), QStringLiteral("抽選日"), QStringLiteral("当選数字"), QStringLiteral("一致")});
    Hits->verticalHeader()->hide();
    Hits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Hits->setSelectionBehavior(QAbstractItemView::SelectRows);
    Hits->setSelectionMode(QAbstractItemView::SingleSelection);
    Hits->setTabKeyNavigation(false);
    layout->addWidget(Hits, 1);

    Summary = new ClauseLabel(QString(), this);
    Summary->setObjectName(QStringLiteral("Summary"));
    layout->addWidget(Summary);

    auto* jump = new QHBoxLayout;
    GoButton = new QPushButton(QStringLiteral("この回へ(&G)"), this);
    GoButton->setObjectName(QStringLiteral("GoButton"));
    jump->addWidget(GoButton);
    jump->addSpacing(16);
    auto* jumpLabel = new QLabel(QStringLiteral("移動(&M):"), this);
    jump->addWidget(jumpLabel);
    JumpText = new QLineEdit(this);
    JumpText->setObjectName(QStringLiteral("JumpText"));
    JumpText->setAccessibleName(QStringLiteral("移動先の回または日付"));
    JumpText->setPlaceholderText(QStringLiteral("回 または 2026/12/18"));
    jumpLabel->setBuddy(JumpText);
    jump->addWidget(JumpText, 1);
    JumpButton = new QPushButton(QStringLiteral("移動"), this);
    JumpButton->setObjectName(QStringLiteral("JumpButton"));
    jump->addWidget(JumpButton);
    layout->addLayout(jump);

    auto* bottom = new QHBoxLayout;
    JumpNote = new ClauseLabel(QString(), this);
    JumpNote->setObjectName(QStringLiteral("JumpNote"));
    // Sentences keep a least width, so that a long one takes a line or two and
    // never makes the window grow tall.
    JumpNote->setMinimumWidth(300);
    // Summary gets the same least width as the hint, for the same reason given above.
    Summary->setMinimumWidth(440);
    bottom->addWidget(JumpNote, 1);
    CloseButton = new QPushButton(QStringLiteral("閉じる"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    bottom->addWidget(CloseButton);
    layout->addLayout(bottom);

    // Enter acts on the field it is pressed in (keyPressEvent): no button takes it over.
    for (QPushButton* button : {GoButton, JumpButton, CloseButton}) button->setAutoDefault(false);

    // Tab order follows the layout from the query row down to Close, skipping the labels.
    setTabOrder(NumberText, BoxCheck);
    setTabOrder(BoxCheck, RangeCheck);
    setTabOrder(RangeCheck, FirstDraw);
    setTabOrder(FirstDraw, LastDraw);
    setTabOrder(LastDraw, Hits);
    setTabOrder(Hits, GoButton);
    setTabOrder(GoButton, JumpText);
    setTabOrder(JumpText, JumpButton);
    setTabOrder(JumpButton, CloseButton);

    // A single-shot timer that is restarted on each key gives the delay: typing "1", "2", "3"
    // quickly starts it three times and searches once, 250 ms after the "3".
    searchTimer_ = new QTimer(this);
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(kSearchDelayMs);
    connect(searchTimer_, &QTimer::timeout, this, &FinderWindow::Search);
    // textEdited fires only for user edits, not for the setText inside NormaliseNumber, so
    // normalising never starts a second round of itself.
    connect(NumberText, &QLineEdit::textEdited, this, [this] {
        NormaliseNumber();
        searchTimer_->start();
    });
    // Return searches without waiting; Search stops the pending timer, so the delayed search does
    // not run again.
    connect(NumberText, &QLineEdit::returnPressed, this, &FinderWindow::Search);
    connect(BoxCheck, &QCheckBox::toggled, this, &FinderWindow::Search);
    // The draw boxes are only editable while the range is on. Switching it either way searches
    // again, since the span changes between the whole table and the boxes.
    connect(RangeCheck, &QCheckBox::toggled, this, [this](bool on) {
        FirstDraw->setEnabled(on);
        LastDraw->setEnabled(on);
        Search();
    });
    for (QSpinBox* box : {FirstDraw, LastDraw}) {
        // Spin arrows restart the delay like typing does. Finishing an edit (focus out or Enter)
        // searches at once.
        connect(box, &QSpinBox::valueChanged, searchTimer_, qOverload<>(&QTimer::start));
        connect(box, &QSpinBox::editingFinished, this, &FinderWindow::Search);
    }
    connect(Hits, &QTableWidget::activated, this, &FinderWindow::GoToHit);
    connect(GoButton, &QPushButton::clicked, this, &FinderWindow::GoToHit);
    connect(JumpText, &QLineEdit::returnPressed, this, &FinderWindow::Jump);
    connect(JumpButton, &QPushButton::clicked, this, &FinderWindow::Jump);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    // Matches RangeCheck, which starts unchecked.
    FirstDraw->setEnabled(false);
    LastDraw->setEnabled(false);
    SetGame(kind);
}

void FinderWindow::SetGame(GameKind kind) {
    kind_ = kind;
    setWindowTitle(QStringLiteral("%1 番号検索").arg(QString::fromStdString(std::string(GameName(kind)))));
    StyleTable(Hits, kind, 3);
    NumberText->setPlaceholderText(kind == kNumbers3 ? QStringLiteral("例: 123、1*3") : QStringLiteral("例: 0123、1*3*"));
    // At least 1, so the boxes keep a valid range of 1 to 1 even when no results are loaded.
    const int count = std::max(1, Shell().tables.TousenCount);
    const bool whole = !RangeCheck->isChecked();
    for (QSpinBox* box : {FirstDraw, LastDraw}) {
        // Signals are blocked so that setting the range cannot fire valueChanged and queue a
        // search; Search is called once at the end instead.
        const QSignalBlocker block(box);
        box->setRange(1, count);
    }
    // With the range off, the boxes are reset to the whole table, e.g. 1 to 6500. With it on, the
    // user's values stay, clamped by setRange to the new count.
    if (whole) {
        const QSignalBlocker first(FirstDraw), last(LastDraw);
        FirstDraw->setValue(1);
        LastDraw->setValue(count);
    }
    NormaliseNumber();
    Search();
}

void FinderWindow::NormaliseNumber() {
    const QString typed = NumberText->text();
    QString kept;
    // Keeps only ASCII digits, '*' and '?'. Other digit forms that isDigit accepts are dropped by
    // the < 128 test.
    for (const QChar ch : AsciiText(typed)) {
        if ((ch.isDigit() && ch.unicode() < 128) || ch == QLatin1Char('*') || ch == QLatin1Char('?')) kept += ch;
    }
    // Extra characters are cut to the game's width, e.g. "12345" in Numbers3 becomes "123".
    kept.truncate(DigitCount(kind_));
    // Text is only rewritten when something was dropped. The cursor is clamped to the new length
    // so it cannot point past the end.
    if (kept != typed) {
        const int cursor = std::min(NumberText->cursorPosition(), static_cast<int>(kept.size()));
        NumberText->setText(kept);
        NumberText->setCursorPosition(cursor);
    }
    const bool free = kept.contains(QLatin1Char('*')) || kept.contains(QLatin1Char('?'));
    // Box matching is offered only for a fully given number; any free place disables the check.
    BoxCheck->setEnabled(!free);
}

void FinderWindow::Search() {
    // Stopped first, so a search run directly is not followed by a leftover delayed one.
    searchTimer_->stop();
    Hits->setRowCount(0);
    const QString text = NumberText->text();
    const int width = DigitCount(kind_);
    // A partly typed number like "12" in Numbers4 stops here with a prompt, and the table stays
    // empty.
    if (text.size() != width) {
        Summary->setText(QStringLiteral("%1桁の番号を入れてください。").arg(width));
        return;
    }
    FindQuery query;
    // Each place becomes its digit, or -1 for a free mark: "1*3*" gives {1, -1, 3, -1}.
    for (const QChar ch : text) query.digits.push_back(ch.isDigit() ? ch.digitValue() : -1);
    // A query of only free marks, such as "***", would match every draw, so it is refused.
    if (std::all_of(query.digits.begin(), query.digits.end(), [](int d) { return d < 0; })) {
        Summary->setText(QStringLiteral("少なくとも1桁は数字を入れてください。"));
        return;
    }
    query.box = BoxCheck->isChecked();
    const LotteryTables& tables = Shell().tables;
    const bool ranged = RangeCheck->isChecked();
    const int first = ranged ? FirstDraw->value() : 1;
    // Without a range the span is the whole table, from draw 1 to TousenCount.
    const int last = ranged ? LastDraw->value() : tables.TousenCount;
    const FindResult result = FindNumber(tables, kind_, query, first, last);

    const int rows = static_cast<int>(result.hits.size());
    Hits->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        // With three hits, row 0 shows hits[2], row 1 hits[1] and row 2 hits[0].
        const FindHit& hit = result.hits[static_cast<std::size_t>(rows - 1 - r)];  // the newest first
        const QString cells[4] = {QString::number(hit.draw), DateText(hit.date), WinningNumberText(hit.number, kind_),
                                  MatchCaption(hit.match)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // The draw number is stored on every cell, and GoToHit reads it from column 0 of the
            // current row.
            item->setData(Qt::UserRole, hit.draw);
            item->setTextAlignment(c == 0 ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter);
            Hits->setItem(r, c, item);
        }
    }
    // The newest hit is made current, so Go or Enter on the table acts on it without a click
    // first.
    if (rows > 0) Hits->setCurrentCell(0, 0);
    GoButton->setEnabled(rows > 0);

    // The span shown is clamped to draw 1 and the table's count, whatever the boxes hold.
    const QString span = QStringLiteral("第%1回～第%2回").arg(std::max(first, 1)).arg(std::min(last, tables.TousenCount));
    // A lastDraw of 0 is read as no draw in the span having a result, which is told apart from a
    // span with results but no hit.
    if (result.lastDraw == 0) {
        Summary->setText(QStringLiteral("%1に結果のある回がありません。").arg(span));
    } else if (!result.lastHit) {
        Summary->setText(QStringLiteral("%1には出ていません。").arg(span));
    } else {
        // DrawsAgo counts back from the newest draw of the span; 0 means the hit is that draw
        // itself.
        const int ago = *result.DrawsAgo();
        const QString when = ago == 0 ? QStringLiteral("範囲の最新の回です") : QStringLiteral("%1回前です").arg(ago);
        Summary->setText(QStringLiteral("%1で%2回出ています。最後は第%3回（%4）、%5。")
                             .arg(span)
                             .arg(rows)
                             .arg(*result.lastHit)
                             .arg(DateText(result.hits.back().date), when));
    }
}

bool FinderWindow::ShowDraw(int draw, const QString& note) {
    // An unset callback is treated like a draw the table cannot show: the note says so and the
    // call returns false.
    if (!showDraw_ || !showDraw_(draw)) {
        JumpNote->setText(QStringLiteral("第%1回は結果の一覧にありません。").arg(draw));
        return false;
    }
    JumpNote->setText(note);
    return true;
}

bool FinderWindow::GoToHit() {
    const QTableWidgetItem* item = Hits->item(Hits->currentRow(), 0);
    if (!item) return false;
    const int draw = item->data(Qt::UserRole).toInt();
    return ShowDraw(draw, QStringLiteral("第%1回を表示しました。").arg(draw));
}

bool FinderWindow::Jump() {
    const LotteryTables& tables = Shell().tables;
    const QString text = AsciiText(JumpText->text());
    bool isNumber = false;
    const int draw = text.toInt(&isNumber);
    if (isNumber) {
        // Out-of-range draw numbers name the valid span, or say there are no results when the
        // table is empty.
        if (draw < 1 || draw > tables.TousenCount) {
            JumpNote->setText(tables.TousenCount > 0
                                  ? QStringLiteral("第%1回はありません（第1回～第%2回）。").arg(draw).arg(tables.TousenCount)
                                  : QStringLiteral("結果がありません。"));
            return false;
        }
        return ShowDraw(draw, QStringLiteral("第%1回を表示しました。").arg(draw));
    }
    // Text that is neither an integer nor a date that ParseDate accepts gets an example of each
    // form.
    const std::optional<double> date = ParseDate(text.toStdString());
    if (!date) {
        JumpNote->setText(QStringLiteral("回（例: 120）か日付（例: 2026/12/18）を入れてください。"));
        return false;
    }
    // The draws are in date order: the first one dated on or after the day.
    for (int slot = 0; slot < tables.TousenCount; ++slot) {
        const TousenRecord& record = tables.TousenTable[static_cast<std::size_t>(slot)];
        // A record whose date does not give a day counts as day 0, so it is passed over for any
        // later day. The first record on or after the day wins, and its slot plus 1 is its draw
        // number.
        if (OleDay(record.TDate).value_or(0) >= *date) {
            return ShowDraw(slot + 1, QStringLiteral("%1 以降の最初の回、第%2回（%3）を表示しました。")
                                          .arg(DateText(*date))
                                          .arg(slot + 1)
                                          .arg(DateText(record.TDate)));
        }
    }
    // Every draw is earlier than the day typed.
    JumpNote->setText(QStringLiteral("%1 以降の回はありません。").arg(DateText(*date)));
    return false;
}

void FinderWindow::keyPressEvent(QKeyEvent* event) {
    // Only Enter without modifiers is taken; both the main key and the keypad key count.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // A field has acted on its Enter already; on a button Enter presses it.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) button->click();
        // The key is accepted and not passed on, so QDialog cannot turn it into a default-button
        // press or close the dialog.
        event->accept();
        return;
    }
    // Other keys keep the dialog's handling, Escape closing it among them.
    QDialog::keyPressEvent(event);
}

}  // namespace digitrove
