/*
 * Builds the results printout as a chain of steps. Each page gets the title, the page number, two
 * header rows, the table frame and up to BodyRows draws, one step per text drawn. The layouts for
 * the two game kinds live in ResultLayout3 and ResultLayout4. ResultSteps rebuilds the chosen one
 * before reading it, so the head and row steps used outside ResultSteps need InitResultLayouts
 * first. The Print* functions at the end run the same steps straight through.
 */
#include "ResultPrintout.h"

#include <algorithm>
#include <initializer_list>

#include "OleDate.h"

namespace digitrove {

PrintTableLayout ResultLayout3;
PrintTableLayout ResultLayout4;

namespace {

void SetRow(PrintTableLayout& layout, int row, std::initializer_list<std::int16_t> widths, int openCells) {
    const auto r = static_cast<std::size_t>(row);
    layout.HeadCols[r] = static_cast<std::int16_t>(widths.size());
    std::size_t j = 0;
    for (const std::int16_t width : widths) {
        // Cells before openCells get kPrintFalse and the rest kPrintTrue: row 1 with openCells 3
        // marks its three left cells kPrintFalse and its prize cells kPrintTrue.
        layout.HeadCell[r][j] = {width, kAlignCenter, static_cast<int>(j) < openCells ? kPrintFalse : kPrintTrue};
        ++j;
    }
}

PrintTableLayout MakeResultLayout(GameKind kind) {
    const bool three = IsNumbers3(kind);
    const std::int16_t prize = three ? 24 : 30;
    const int prizes = three ? 5 : 4;
    PrintTableLayout layout;
    layout.LeftMm = 0;
    layout.TopMm = 10;
    layout.HeadRows = 2;
    // The 120-wide prize heading spans the prize columns of either game: 5 × 24 = 120 and 4 × 30 =
    // 120.
    SetRow(layout, 0, {15, 20, 20, 120}, 0);
    if (three) {
        SetRow(layout, 1, {15, 20, 20, prize, prize, prize, prize, prize}, 3);
    } else {
        SetRow(layout, 1, {15, 20, 20, prize, prize, prize, prize}, 3);
    }
    layout.BodyRows = kResultRowsPerPage;
    // Eight body columns for NUMBERS3 and seven for NUMBERS4.
    layout.BodyCols = static_cast<std::int16_t>(3 + prizes);
    layout.BodyCol[0] = {15, kAlignLeft, kPrintFalse};
    layout.BodyCol[1] = {20, kAlignCenter, kPrintFalse};
    layout.BodyCol[2] = {20, kAlignCenter, kPrintFalse};
    for (int c = 0; c < prizes; ++c) layout.BodyCol[static_cast<std::size_t>(3 + c)] = {prize, kAlignRight, kPrintFalse};
    return layout;
}

// "###,###": a comma between every three digits, no leading zeros, empty for 0.
QString PrizeText(std::int32_t yen) {
    if (yen == 0) return {};
    // Widening to 64 bits lets the most negative int32 be negated without overflow.
    const std::int64_t value = yen;
    QString digits = QString::number(value < 0 ? -value : value);
    // Commas go in from the right: 1234567 gets one at 4 ("1234,567"), then at 1 ("1,234,567").
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString ShortDateText(double date) {
    const auto civil = CivilFromOleDate(date);
    // A date CivilFromOleDate cannot convert prints as an empty cell.
    if (!civil) return {};
    // The year modulo 100, the month and the day are each padded to two digits.
    return QStringLiteral("%1/%2/%3")
        .arg(civil->year % 100, 2, 10, QLatin1Char('0'))
        .arg(civil->month, 2, 10, QLatin1Char('0'))
        .arg(civil->day, 2, 10, QLatin1Char('0'));
}

}  // namespace

const PrintTableLayout& InitResultLayouts(GameKind kind) {
    PrintTableLayout& layout = IsNumbers3(kind) ? ResultLayout3 : ResultLayout4;
    layout = MakeResultLayout(kind);
    return layout;
}

QString ResultTitle(GameKind kind) {
    return IsNumbers3(kind) ? QStringLiteral("ＮＵＭＢＥＲＳ３ 当選結果") : QStringLiteral("ＮＵＭＢＥＲＳ４ 当選結果");
}

// Three digits with leading zeros: page 7 prints "Page 007".
QString ResultPageText(int page) { return QStringLiteral("Page %1").arg(page, 3, 10, QLatin1Char('0')); }

QStringList ResultRowTexts(const TousenRecord& record, GameKind kind) {
    const bool three = IsNumbers3(kind);
    QStringList texts;
    // The draw number is right-aligned in four places after a space: 12 gives "   12".
    texts << QStringLiteral(" %1").arg(QString::number(record.Kaisu), 4);
    texts << ShortDateText(record.TDate);
    // The number is padded to the game's digit count (7 gives "007" for NUMBERS3); a negative
    // number gives an empty text.
    texts << (record.Number < 0 ? QString() : QStringLiteral("%1").arg(record.Number, three ? 3 : 4, 10, QLatin1Char('0')));
    texts << PrizeText(record.Straight) << PrizeText(record.Box) << PrizeText(record.SetStraight)
          << PrizeText(record.SetBox);
    if (three) texts << PrizeText(record.Mini);
    return texts;
}

PrintSteps ResultHeadSteps(PrintPage& page, GameKind kind) {
    const PrintTableLayout& layout = IsNumbers3(kind) ? ResultLayout3 : ResultLayout4;
    const QString row1[] = {QStringLiteral("回数"), QStringLiteral("抽選年月日"), QStringLiteral("当選数字"),
                            QStringLiteral("当選金額")};
    for (int c = 0; c < 4; ++c) {
        // Header rows and columns are 1-based.
        page.PrintHeadCell(layout, 1, c + 1, row1[c]);
        co_yield PrintStep{};
    }
    const QString row2[] = {QStringLiteral("ｽﾄﾚｰﾄ"), QStringLiteral("ﾎﾞｯｸｽ"), QStringLiteral("ｾｯﾄｽﾄﾚｰﾄ"),
                            QStringLiteral("ｾｯﾄﾎﾞｯｸｽ"), QStringLiteral("ﾐﾆ")};
    const int prizes = IsNumbers3(kind) ? 5 : 4;
    for (int c = 0; c < prizes; ++c) {
        // Prize headings start at column 4; for NUMBERS4 the loop stops before the fifth text,
        // "ﾐﾆ".
        page.PrintHeadCell(layout, 2, c + 4, row2[c]);
        co_yield PrintStep{};
    }
}

PrintSteps ResultRowSteps(PrintPage& page, GameKind kind, const LotteryTables& tables, int first, int edNo,
                          int recNum) {
    const PrintTableLayout& layout = IsNumbers3(kind) ? ResultLayout3 : ResultLayout4;
    for (int r = 1; r <= layout.BodyRows; ++r) {
        const int draw = first + r - 1;
        // A page stops at whichever comes first: the last record, the end of the range, or the
        // last body row.
        if (draw > recNum || draw > edNo) break;
        const TousenRecord* record = tables.Record(draw);
        if (!record) {
            // The PrintError ends the printout, and the notice window reports it.
            throw PrintError(QStringLiteral("第%1回の記録がありません（インデックスが有効範囲にありません）。").arg(draw));
        }
        const QStringList texts = ResultRowTexts(*record, kind);
        for (int c = 1; c <= texts.size(); ++c) {
            // A negative number leaves the third cell blank without spending a step on it.
            if (c == 3 && record->Number < 0) continue;
            page.PrintBodyCell(layout, r, c, texts[c - 1]);
            co_yield PrintStep{};
        }
    }
}

PrintSteps ResultSteps(PrintPage& page, GameKind kind, const LotteryTables& tables, int stNo, int edNo, int recNum) {
    const PrintTableLayout& layout = InitResultLayouts(kind);
    // A start below 1 is raised to 1.
    int first = std::max(stNo, 1);
    int number = 1;
    for (;;) {
        page.SetupPrintPage();
        page.PrintPageTitle(ResultTitle(kind));
        co_yield PrintStep{};
        page.PrintTextAt(MmToTwips(160), MmToTwips(5), ResultPageText(number));
        co_yield PrintStep{};
        // Each header text becomes one outer step.
        for (PrintSteps heads = ResultHeadSteps(page, kind); heads.Next();) co_yield PrintStep{};
        page.DrawTableFrame(layout);
        for (PrintSteps rows = ResultRowSteps(page, kind, tables, first, edNo, recNum); rows.Next();) {
            co_yield PrintStep{};
        }
        // first advances a full page. The document ends once it passes edNo or recNum, so the last
        // page ends the document instead of opening an empty one; a start beyond the end still
        // prints one page of headings.
        first += layout.BodyRows;
        if (first > edNo || first > recNum) {
            page.EndPrintDoc();
            co_return;
        }
        // The new page is opened before the next pass sets it up and numbers it.
        page.Surface().NewPage();
        ++number;
    }
}

// Reads the layout as it stands, so InitResultLayouts must have run for this kind.
void PrintResultHeads(PrintPage& page, GameKind kind) { ResultHeadSteps(page, kind).RunToEnd(); }

void PrintResultRows(PrintPage& page, GameKind kind, const LotteryTables& tables, int first, int edNo,
                     int recNum) {
    ResultRowSteps(page, kind, tables, first, edNo, recNum).RunToEnd();
}

void PrintResults3(PrintPage& page, const LotteryTables& tables, int stNo, int edNo, int recNum) {
    ResultSteps(page, kNumbers3, tables, stNo, edNo, recNum).RunToEnd();
}

void PrintResults4(PrintPage& page, const LotteryTables& tables, int stNo, int edNo, int recNum) {
    ResultSteps(page, kNumbers4, tables, stNo, edNo, recNum).RunToEnd();
}

}  // namespace digitrove
