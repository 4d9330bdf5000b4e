// The results printout on a recorded document: layouts, texts, the page loop
// with its numbering, ranges and rows.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

#include "DigitRanking.h"
#include "RecordingSurface.h"
#include "ResultPrintout.h"
#include "ResultSamples.h"

using namespace digitrove;

namespace {

// Runs the whole printout in the constructor onto a recording surface. surface is declared before
// page, so it is already built when page binds to it; swapping the two declarations would bind
// page to an unconstructed member.
struct Printout {
    Printout(GameKind kind, const LotteryTables& tables, int stNo, int edNo, int recNum) {
        // A no-op yield, so the printout runs straight through without an event loop.
        page.yield = [] {};
        if (IsNumbers3(kind)) {
            PrintResults3(page, tables, stNo, edNo, recNum);
        } else {
            PrintResults4(page, tables, stNo, edNo, recNum);
        }
    }
    RecordingSurface surface;
    PrintPage page{surface};

    // Top of a table row in twips: the row index times the row height, plus the 10 mm top margin,
    // rounded half to even. Rows 0 and 1 are the headers, and body row r sits at table row r + 1.
    double RowTop(int tableRow) const {
        return RoundHalfEven(tableRow * static_cast<double>(page.PrintRowHeight) + MmToTwips(10));
    }
    // Draw numbers printed in column 1 of a page, by body row.
    std::map<int, int> Draws(int p) const {
        std::map<int, int> out;
        for (const auto& t : surface.PageTexts(p)) {
            if (t.x != 30) continue;  // column 1 is left-aligned at the table's left edge
            for (int r = 1; r <= kResultRowsPerPage; ++r) {
                // Texts sit 20 twips below the top of their row.
                if (t.y == RowTop(2 + r - 1) + 20) out[r] = t.text.trimmed().toInt();
            }
        }
        return out;
    }
};

// Left edges of the body columns, starting at LeftMm. Each width is converted to twips on its own,
// so rounding happens per column; the last of the BodyCols + 1 entries is the right edge.
std::vector<int> CellLefts(const PrintTableLayout& layout) {
    std::vector<int> lefts{MmToTwips(layout.LeftMm)};
    for (int c = 0; c < layout.BodyCols; ++c) lefts.push_back(lefts.back() + MmToTwips(layout.BodyCol[static_cast<std::size_t>(c)].WidthMm));
    return lefts;
}

}  // namespace

TEST(InitResultLayouts, FillsTheLayoutOfEitherGame) {
    const struct {
        GameKind kind;
        std::vector<std::int16_t> row2;
        std::int16_t prizeWidth;
        int prizeColumns;
    } cases[] = {{kNumbers3, {15, 20, 20, 24, 24, 24, 24, 24}, 24, 5}, {kNumbers4, {15, 20, 20, 30, 30, 30, 30}, 30, 4}};
    for (const auto& c : cases) {
        // Filled with a stale BodyRows of 7 to show that the init overwrites every field, and that
        // it returns this same global.
        PrintTableLayout& stale = IsNumbers3(c.kind) ? ResultLayout3 : ResultLayout4;
        stale = PrintTableLayout{};
        stale.BodyRows = 7;
        const PrintTableLayout& l = InitResultLayouts(c.kind);
        EXPECT_EQ(&l, &stale);
        EXPECT_EQ(l.LeftMm, 0);
        EXPECT_EQ(l.TopMm, 10);
        EXPECT_EQ(l.HeadRows, 2);
        const std::vector<std::int16_t> row1 = {15, 20, 20, 120};
        ASSERT_EQ(l.HeadCols[0], 4);
        for (std::size_t j = 0; j < 4; ++j) {
            EXPECT_EQ(l.HeadCell[0][j].WidthMm, row1[j]);
            EXPECT_EQ(l.HeadCell[0][j].Align, kAlignCenter);
            EXPECT_EQ(l.HeadCell[0][j].TopLine, kPrintTrue);
        }
        ASSERT_EQ(l.HeadCols[1], static_cast<std::int16_t>(c.row2.size()));
        for (std::size_t j = 0; j < c.row2.size(); ++j) {
            EXPECT_EQ(l.HeadCell[1][j].WidthMm, c.row2[j]);
            EXPECT_EQ(l.HeadCell[1][j].Align, kAlignCenter);
            // The first three cells of header row 2 have no top rule, since they continue the
            // cells above them.
            EXPECT_EQ(l.HeadCell[1][j].TopLine, j < 3 ? kPrintFalse : kPrintTrue) << j;
        }
        EXPECT_EQ(l.BodyRows, 50);
        ASSERT_EQ(l.BodyCols, 3 + c.prizeColumns);
        const std::int16_t aligns[3] = {kAlignLeft, kAlignCenter, kAlignCenter};
        const std::int16_t widths[3] = {15, 20, 20};
        int total = 0;
        for (std::size_t k = 0; k < static_cast<std::size_t>(l.BodyCols); ++k) {
            EXPECT_EQ(l.BodyCol[k].WidthMm, k < 3 ? widths[k] : c.prizeWidth);
            EXPECT_EQ(l.BodyCol[k].Align, k < 3 ? aligns[k] : kAlignRight);
            total += l.BodyCol[k].WidthMm;
        }
        // Numbers3 is 15 + 20 + 20 + 5 × 24 and Numbers4 is 15 + 20 + 20 + 4 × 30, both 175 mm,
        // matching header row 2.
        EXPECT_EQ(total, 175);
        EXPECT_EQ(std::accumulate(c.row2.begin(), c.row2.end(), 0), 175);
    }
}

TEST(ResultTexts, TitlesPageNumbersAndRowColumns) {
    EXPECT_EQ(ResultTitle(kNumbers3), QStringLiteral("ＮＵＭＢＥＲＳ３ 当選結果"));
    EXPECT_EQ(ResultTitle(kNumbers4), QStringLiteral("ＮＵＭＢＥＲＳ４ 当選結果"));
    // Any kind other than Numbers3, such as 5, gets the Numbers4 title.
    EXPECT_EQ(ResultTitle(5), ResultTitle(kNumbers4));
    const struct {
        int page;
        const char* text;
    } pages[] = {{1, "Page 001"}, {12, "Page 012"}, {123, "Page 123"}};
    for (const auto& p : pages) EXPECT_EQ(ResultPageText(p.page), QString::fromUtf8(p.text));

    const struct {
        GameKind kind;
        TousenRecord record;
        std::vector<const char*> texts;
    } rows[] = {
        {kNumbers3, {7, 46025.0, 7, 1234567, 0, 100, 50000, 999},
         {"    7", "26/01/03", "007", "1,234,567", "", "100", "50,000", "999"}},
        {kNumbers4, {1234, 36526.0, 7, 9999999, 1000, 0, 12, 0}, {" 1234", "00/01/01", "0007", "9,999,999", "1,000", "", "12"}},
        {kNumbers3, {45, 46026.0, -1, 0, 0, 0, 0, 0}, {"   45", "26/01/04", "", "", "", "", "", ""}},
        {kNumbers3, {32767, 46026.0, 0, 0, 0, 0, 0, 0}, {" 32767", "26/01/04", "000", "", "", "", "", ""}},
    };
    for (const auto& r : rows) {
        QStringList expected;
        for (const char* text : r.texts) expected << QString::fromUtf8(text);
        EXPECT_EQ(ResultRowTexts(r.record, r.kind), expected) << r.record.Kaisu;
    }
}

TEST(PrintResults, HundredTwentyDrawsMakeThreeNumberedPagesOfFifty) {
    const LotteryTables tables = SampleResults(120, kNumbers3);
    Printout p(kNumbers3, tables, 1, 120, 120);
    const RecordingSurface& s = p.surface;
    EXPECT_EQ(s.page, 3);
    // One NewPage between each pair of pages, so three pages need two.
    EXPECT_EQ(s.newPages, 2);
    EXPECT_EQ(s.ends, 1);
    EXPECT_EQ(s.aborts, 0);

    const PrintTableLayout& layout = ResultLayout3;
    const std::vector<int> lefts = CellLefts(layout);
    const double bodyTop = p.RowTop(2);
    const double bodyHeight = RoundHalfEven(50 * static_cast<double>(p.page.PrintRowHeight));
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const auto* title = s.Find(page, ResultTitle(kNumbers3));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->x, 0);
        EXPECT_EQ(title->y, 170);
        EXPECT_EQ(title->size, 16);
        const auto* number = s.Find(page, ResultPageText(page));
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->x, 9072);
        EXPECT_EQ(number->y, 284);
        EXPECT_EQ(number->size, 11);

        // Headers: row 1 over the first three columns and all prizes, row 2 over each prize.
        const struct {
            const char* text;
            int row, first, last;  // table row 0/1, body columns spanned
        } heads[] = {{"回数", 0, 0, 0},        {"抽選年月日", 0, 1, 1}, {"当選数字", 0, 2, 2},  {"当選金額", 0, 3, 7},
                     {"ｽﾄﾚｰﾄ", 1, 3, 3},      {"ﾎﾞｯｸｽ", 1, 4, 4},     {"ｾｯﾄｽﾄﾚｰﾄ", 1, 5, 5}, {"ｾｯﾄﾎﾞｯｸｽ", 1, 6, 6},
                     {"ﾐﾆ", 1, 7, 7}};
        for (const auto& h : heads) {
            const auto* t = s.Find(page, QString::fromUtf8(h.text));
            ASSERT_NE(t, nullptr) << h.text;
            EXPECT_EQ(t->y, p.RowTop(h.row) + 20) << h.text;
            // The width is estimated as the Shift_JIS byte count times the character width, and it
            // must fit between the left edges of the columns the header spans.
            const double width = ShiftJisByteCount(t->text) * static_cast<double>(p.page.PrintCharWidth);
            EXPECT_GT(t->x, lefts[static_cast<std::size_t>(h.first)]) << h.text;
            EXPECT_LT(t->x + width, lefts[static_cast<std::size_t>(h.last + 1)]) << h.text;
        }

        // Rows: 50 draws a page, the last page what is left.
        std::map<int, int> expected;
        // Row r of page p shows draw 50 × (p − 1) + r; on page three r stops at 20.
        for (int r = 1; r <= 50 && (page - 1) * 50 + r <= 120; ++r) expected[r] = (page - 1) * 50 + r;
        EXPECT_EQ(p.Draws(page), expected);

        // The frame is the same on every page: 50 rows tall with nine dashed rules.
        int dashed = 0;
        bool bottom = false;
        for (const auto& l : s.PageLines(page)) {
            if (l.style == LineStyle::Dashed) {
                ++dashed;
                EXPECT_LT(l.y1, bodyTop + bodyHeight);
            }
            // The horizontal bottom rule sits 50 rows below the body top, even on page three with
            // only 20 rows.
            if (l.y1 == bodyTop + bodyHeight && l.y2 == l.y1) bottom = true;
            EXPECT_LE(std::max(l.x1, l.x2), lefts.back());
        }
        // Nine dashed rules for each of the eight body columns. Numbers4, with seven columns, gets
        // 9 × 7.
        EXPECT_EQ(dashed, 9 * 8);
        EXPECT_TRUE(bottom);
        EXPECT_EQ(s.PageLines(page).size(), s.PageLines(1).size());
    }
    // The table's right edge is the sum of the rounded column widths.
    EXPECT_EQ(lefts.back(), 850 + 2 * 1134 + 5 * 1361);
    EXPECT_EQ(s.drawnAfterClose, 0);
}

TEST(PrintResults, RowsCarryEveryColumnAndSkipTheNumberOfADrawWithoutResult) {
    const LotteryTables tables = SampleResults(20, kNumbers4);
    Printout p(kNumbers4, tables, 1, 20, 20);
    const std::vector<int> lefts = CellLefts(ResultLayout4);
    ASSERT_EQ(lefts.size(), 8u);
    for (int draw = 1; draw <= 20; ++draw) {
        const TousenRecord& record = tables.TousenTable[static_cast<std::size_t>(draw - 1)];
        const double y = p.RowTop(2 + draw - 1) + 20;
        // Each text is assigned to the column whose left-edge interval contains its x.
        std::map<int, QString> printed;  // column index by x range
        for (const auto& t : p.surface.PageTexts(1)) {
            if (t.y != y) continue;
            for (std::size_t c = 0; c + 1 < lefts.size(); ++c) {
                if (t.x >= lefts[c] && t.x < lefts[c + 1]) printed[static_cast<int>(c)] = t.text;
            }
        }
        const QStringList texts = ResultRowTexts(record, kNumbers4);
        for (int c = 0; c < 7; ++c) {
            const QString text = texts[c].trimmed();
            if (text.isEmpty()) {
                // An empty expected cell allows no text or only blanks.
                EXPECT_FALSE(printed.count(c) && !printed[c].trimmed().isEmpty()) << draw << " column " << c + 1;
            } else {
                EXPECT_EQ(printed[c].trimmed(), text) << draw << " column " << c + 1;
            }
        }
        if (!record.IsRegistered()) {
            // A draw without a result prints no text at all in its number column, but its date is
            // still printed.
            EXPECT_EQ(printed.count(2), 0u) << "no text at all in the number column of draw " << draw;
            EXPECT_FALSE(printed[1].isEmpty());
        }
    }
}

TEST(PrintResults, RangesChoosePagesAndDraws) {
    const LotteryTables tables = SampleResults(120, kNumbers3);
    const struct {
        int stNo, edNo, recNum;
        std::vector<std::pair<int, int>> pages;  // first and last draw of each page; {0, -1} for no rows
    } cases[] = {
        {1, 120, 120, {{1, 50}, {51, 100}, {101, 120}}},
        {51, 120, 120, {{51, 100}, {101, 120}}},
        {1, 500, 120, {{1, 50}, {51, 100}, {101, 120}}},  // stops after the page with the last record
        {1, 50, 120, {{1, 50}}},
        {1, 51, 120, {{1, 50}, {51, 51}}},
        {30, 40, 120, {{30, 40}}},
        {200, 300, 120, {{0, -1}}},  // past the last record: title, number and headers only
        {10, 5, 120, {{0, -1}}},     // first after last: one page without rows
        {0, 3, 120, {{1, 3}}},       // 0 counts from draw 1
        {1, 0, 0, {{0, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stNo << ".." << c.edNo << " of " << c.recNum);
        Printout p(kNumbers3, tables, c.stNo, c.edNo, c.recNum);
        ASSERT_EQ(p.surface.page, static_cast<int>(c.pages.size()));
        EXPECT_EQ(p.surface.ends, 1);
        for (std::size_t k = 0; k < c.pages.size(); ++k) {
            const int page = static_cast<int>(k) + 1;
            EXPECT_NE(p.surface.Find(page, ResultPageText(page)), nullptr);
            EXPECT_NE(p.surface.Find(page, QStringLiteral("当選金額")), nullptr);
            std::map<int, int> expected;
            // Body rows count from 1 at the page's first expected draw.
            for (int d = c.pages[k].first; d <= c.pages[k].second; ++d) expected[d - c.pages[k].first + 1] = d;
            EXPECT_EQ(p.Draws(page), expected) << "page " << page;
        }
    }
}

TEST(PrintResults, NumbersFourPagesHaveTheirTitleAndSevenColumns) {
    const LotteryTables tables = SampleResults(60, kNumbers4);
    Printout p(kNumbers4, tables, 1, 60, 60);
    ASSERT_EQ(p.surface.page, 2);
    for (int page = 1; page <= 2; ++page) {
        EXPECT_NE(p.surface.Find(page, ResultTitle(kNumbers4)), nullptr);
        EXPECT_EQ(p.surface.Find(page, ResultTitle(kNumbers3)), nullptr);
        EXPECT_EQ(p.surface.Find(page, QStringLiteral("ﾐﾆ")), nullptr);
        EXPECT_NE(p.surface.Find(page, QStringLiteral("ｾｯﾄﾎﾞｯｸｽ")), nullptr);
        int dashed = 0;
        for (const auto& l : p.surface.PageLines(page)) dashed += l.style == LineStyle::Dashed;
        EXPECT_EQ(dashed, 9 * 7);
    }
    // Draw 1's number, 377, is printed in four digits as 0377.
    EXPECT_NE(p.surface.Find(1, QStringLiteral("0377")), nullptr);  // draw 1: 377 in four digits
}

TEST(PrintResults, ADrawOutsideTheTableRaisesAPrintError) {
    const LotteryTables tables = SampleResults(10, kNumbers3);
    RecordingSurface surface;
    PrintPage page(surface);
    page.yield = [] {};
    // Only 10 records exist for a range and count of 20, so reaching draw 11 throws and the
    // document is never ended.
    EXPECT_THROW(PrintResults3(page, tables, 1, 20, 20), PrintError);
    EXPECT_EQ(surface.ends, 0);
}
