// The page helpers: units, code page 932 widths, the print face, page set-up,
// text placement, and the ruling of a table, checked on recorded pages.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <set>
#include <tuple>

#include "DigitRanking.h"
#include "PrintPage.h"
#include "RecordingSurface.h"

using namespace digitrove;

namespace {

// A page set up and ready, counting the yields of PrintTextAt.
struct Page {
    // The yield hook is installed before set-up. The later check of exactly one yield per
    // PrintTextAt therefore also shows that set-up itself does not yield.
    Page() {
        page.yield = [this] { ++yields; };
        page.SetupPrintPage();
    }
    // Declared before page, so the surface is already built when page is constructed from it.
    RecordingSurface surface;
    PrintPage page{surface};
    int yields = 0;
};

using Segment = std::tuple<double, double, double, double>;

// Uses a multiset of endpoints, so comparisons ignore drawing order but still count duplicates.
// Shared cell edges are drawn once per cell, and each copy must appear.
std::multiset<Segment> Segments(const std::vector<RecordingSurface::Line>& lines, LineStyle style) {
    std::multiset<Segment> out;
    for (const auto& l : lines) {
        if (l.style == style) out.insert({l.x1, l.y1, l.x2, l.y2});
    }
    return out;
}

// Width is in millimetres. By default the cell is left-aligned and draws its top border. Passing
// kPrintFalse as top leaves the cell open at its top.
PrintCellDef Cell(std::int16_t width, std::int16_t align = kAlignLeft, std::int16_t top = kPrintTrue) {
    return {width, align, top};
}

}  // namespace

// mm × 56.7, with ties rounded to even. For example, 15 gives 850.5, which becomes 850; 5 gives
// 283.5, which becomes 284; 25 gives 1417.5, which becomes 1418; and -15 gives -850. 24 gives
// 1360.8, which becomes 1361.
TEST(MmToTwips, MultipliesBy567TenthsAndRoundsHalvesToEven) {
    const struct {
        std::int16_t mm;
        std::int32_t twips;
    } cases[] = {
        {15, 850},  {5, 284},   {3, 170},      {24, 1361}, {160, 9072}, {10, 567},
        {25, 1418}, {35, 1984}, {-15, -850},   {0, 0},     {120, 6804}, {175, 9922},
    };
    for (const auto& c : cases) EXPECT_EQ(MmToTwips(c.mm), c.twips) << c.mm << " mm";
}

// Half-width katakana, ASCII and blanks count one byte each, and full-width forms count two. In
// the mixed case, eight full-width letters and digits give 16, the blank gives 1 and four kanji
// give 8, for a total of 25.
TEST(ShiftJisByteCount, CountsHalfWidthOneAndFullWidthTwo) {
    const struct {
        const char* text;
        int bytes;
    } cases[] = {
        {"", 0},
        {"回数", 4},
        {"ｽﾄﾚｰﾄ", 5},
        {"ｾｯﾄﾎﾞｯｸｽ", 8},
        {"抽選年月日", 10},
        {"Page 001", 8},
        {" 1234 ", 6},
        {"～", 2},
        {"ＮＵＭＢＥＲＳ３ 当選結果", 25},
        {"1,234,567", 9},
    };
    for (const auto& c : cases) EXPECT_EQ(ShiftJisByteCount(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

// QFontInfo reports the face actually matched, so equality shows the face is installed and not
// substituted. Half an em is 10 twips per point, so 11 pt gives 110 twips.
TEST(PrintFace, IsInstalledAndFullWidthAdvancesTwiceHalfWidth) {
    const QString face = PrintPage::FaceName();
    EXPECT_EQ(QFontInfo(PrintFont(face, 11)).family(), face);
    for (const int points : {10, 11, 16}) {
        const double half = MeasurePrintText(face, points, QStringLiteral("M")).width;
        EXPECT_DOUBLE_EQ(half, points * 10.0) << points << " pt: half an em";
        for (const char* c : {"1", "ｽ", " ", "a", ","}) {
            EXPECT_DOUBLE_EQ(MeasurePrintText(face, points, QString::fromUtf8(c)).width, half) << c;
        }
        for (const char* c : {"回", "３", "～", "Ｎ"}) {
            EXPECT_DOUBLE_EQ(MeasurePrintText(face, points, QString::fromUtf8(c)).width, 2 * half) << c;
        }
    }
}

// The origin -850 is MmToTwips(-15). The row height is the height of M plus 20 above and 20 below.
// The character width is the width of M, which is 110 twips at 11 pt.
TEST(SetupPrintPage, LeavesA4TwipsOriginFaceSpacingAndElevenPointMetrics) {
    Page p;
    const RecordingSurface& s = p.surface;
    EXPECT_TRUE(s.PaperA4Portrait());
    EXPECT_EQ(s.OriginLeft(), -850);
    EXPECT_EQ(s.OriginTop(), -850);
    EXPECT_EQ(s.FontName(), PrintPage::FaceName());
    EXPECT_EQ(s.FontSize(), 11);
    EXPECT_EQ(s.LineWidth(), 6);
    EXPECT_EQ(s.CurrentLineStyle(), LineStyle::Solid);
    EXPECT_EQ(p.page.PrintSpaceAbove, 20);
    EXPECT_EQ(p.page.PrintSpaceBelow, 20);
    const TextExtent m = MeasurePrintText(PrintPage::FaceName(), 11, QStringLiteral("M"));
    EXPECT_FLOAT_EQ(p.page.PrintRowHeight, static_cast<float>(m.height + 40));
    EXPECT_FLOAT_EQ(p.page.PrintCharWidth, static_cast<float>(m.width));
    // Setting up prints nothing visible.
    ASSERT_FALSE(s.texts.empty());
    // Set-up records at least one blank text. PageTexts in later tests filters these blanks out.
    for (const auto& t : s.texts) EXPECT_EQ(t.text, QStringLiteral(" "));
    EXPECT_TRUE(s.lines.empty());
}

// Only half-width trailing blanks are dropped, so the ideographic blank after the kanji stays. An
// all-blank text still records one empty text, and the coordinates pass through unchanged,
// negative y included.
TEST(PrintTextAt, DropsTrailingBlanksKeepsLeadingOnesAndYieldsOnce) {
    const struct {
        const char* text;
        const char* printed;
    } cases[] = {{"abc", "abc"}, {"abc   ", "abc"}, {"  7", "  7"}, {" 12 ", " 12"}, {"回数　", "回数　"}, {"   ", ""}};
    for (const auto& c : cases) {
        Page p;
        const auto before = p.surface.texts.size();
        p.page.PrintTextAt(1234, -56, QString::fromUtf8(c.text));
        ASSERT_EQ(p.surface.texts.size(), before + 1) << c.text;
        const auto& t = p.surface.texts.back();
        EXPECT_EQ(t.text, QString::fromUtf8(c.printed));
        EXPECT_EQ(t.x, 1234);
        EXPECT_EQ(t.y, -56);
        EXPECT_EQ(p.yields, 1);
    }
}

// The cell width MmToTwips(24) is 1361. For "1,234" aligned right, 1000 + 1361 − 5 × 110 − 30
// gives x = 1781. For the centred "回数", (1361 − 440) / 2 + 1000 = 1460.5, which rounds to 1460.
TEST(PrintTextInCell, PlacesByAlignmentAndCodePage932Width) {
    const std::int32_t left = 1000, top = 2000, width = MmToTwips(24);
    const struct {
        std::int16_t align;
        const char* text;
        int halfWidthCells;  // the text's width in half-width character cells
        const char* printed;
    } cases[] = {
        {kAlignCenter, "回数", 4, "回数"},
        {kAlignCenter, "ｽﾄﾚｰﾄ", 5, "ｽﾄﾚｰﾄ"},
        {kAlignRight, "1,234", 5, "1,234"},
        {kAlignRight, "1,234  ", 7, "1,234"},  // trailing blanks still count
        {kAlignRight, "抽選年月日抽選年月日", 20, "抽選年月日抽選年月日"},  // wider than the cell: not clipped
        {kAlignCenter, "ＮＵＭＢＥＲＳ３ 当選結果", 25, "ＮＵＭＢＥＲＳ３ 当選結果"},
        {kAlignLeft, "    7", 5, "    7"},
        {3, "ﾐﾆ", 2, "ﾐﾆ"},   // unknown alignment: as left
        {-1, "ﾐﾆ", 2, "ﾐﾆ"},
    };
    for (const auto& c : cases) {
        Page p;
        p.page.PrintTextInCell(left, top, width, c.align, QString::fromUtf8(c.text));
        const auto& t = p.surface.texts.back();
        // The width comes from the code page 932 byte count times PrintCharWidth, not from
        // measured glyphs. This is why trailing blanks shift right-aligned text left even though
        // they are not printed.
        const double textWidth = c.halfWidthCells * static_cast<double>(p.page.PrintCharWidth);
        // The left inset of 30 twips is also the default for alignment values other than right or
        // centre. The y position is top plus PrintSpaceAbove (20).
        double x = left + 30;
        if (c.align == kAlignRight) x = RoundHalfEven(left + width - textWidth) - 30;
        if (c.align == kAlignCenter) x = RoundHalfEven((width - textWidth) / 2 + left);
        EXPECT_EQ(t.text, QString::fromUtf8(c.printed)) << c.text;
        EXPECT_EQ(t.x, x) << c.text;
        EXPECT_EQ(t.y, top + 20) << c.text;
        // 20 cells take 2200 twips, which is more than 1361. The text starts at 1000 + 1361 − 2200
        // − 30 = 131, left of the cell.
        if (c.align == kAlignRight && textWidth > width) {
            EXPECT_LT(t.x, left) << c.text;
        }
    }
}

// The title goes to x 0 and y 170 (MmToTwips(3)) at 16 points. Afterwards the size is back to 11
// and the row height equals its value before the title.
TEST(PrintPageTitle, PrintsSixteenPointsThreeMillimetresDownThenElevenAgain) {
    Page p;
    const float rowHeight11 = p.page.PrintRowHeight;
    p.page.PrintPageTitle(QStringLiteral("ＮＵＭＢＥＲＳ３ 当選結果"));
    const auto title = p.surface.PageTexts(1);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].x, 0);
    EXPECT_EQ(title[0].y, 170);
    EXPECT_EQ(title[0].size, 16);
    EXPECT_EQ(title[0].font, PrintPage::FaceName());
    EXPECT_EQ(p.surface.FontSize(), 11);
    EXPECT_FLOAT_EQ(p.page.PrintRowHeight, rowHeight11);
}

// One Page is reused, so each case overwrites the previous spacing. A negative below value is
// accepted, and the height is the height of M plus both values.
TEST(SetRowSpacing, RecomputesTheRowHeightAtTheCurrentSize) {
    Page p;
    const TextExtent m = MeasurePrintText(PrintPage::FaceName(), 11, QStringLiteral("M"));
    const struct {
        int above, below;
    } cases[] = {{0, 0}, {30, 10}, {40, -10}};
    for (const auto& c : cases) {
        p.page.SetRowSpacing(c.above, c.below);
        EXPECT_EQ(p.page.PrintSpaceAbove, c.above);
        EXPECT_EQ(p.page.PrintSpaceBelow, c.below);
        EXPECT_FLOAT_EQ(p.page.PrintRowHeight, static_cast<float>(m.height + c.above + c.below));
        EXPECT_EQ(p.surface.FontSize(), 11);
    }
}

// Each header cell draws its top (when flagged) plus left and right sides of height round(rh).
// Header row r starts at round(T + r·rh). Each body column draws its own top, bottom, left and
// right, so neighbouring columns repeat the shared vertical. Every line is solid and 6 wide.
TEST(DrawTableFrame, RulesHeaderCellsAndBodyColumnsAtRoundedWidths) {
    Page p;
    PrintTableLayout layout;
    layout.LeftMm = 5;
    layout.TopMm = 10;
    layout.HeadRows = 2;
    layout.HeadCols = {2, 3};
    layout.HeadCell[0][0] = Cell(15);
    layout.HeadCell[0][1] = Cell(25);
    layout.HeadCell[1][0] = Cell(15, kAlignLeft, kPrintFalse);
    layout.HeadCell[1][1] = Cell(10);
    layout.HeadCell[1][2] = Cell(15);
    layout.BodyRows = 4;
    layout.BodyCols = 3;
    layout.BodyCol = {Cell(15), Cell(10), Cell(15)};
    p.page.DrawTableFrame(layout);

    const double rh = p.page.PrintRowHeight;
    // L is MmToTwips(5), T is MmToTwips(10), and the widths are MmToTwips of 15, 25 and 10 mm.
    const double L = 284, T = 567, w15 = 850, w25 = 1418, w10 = 567;
    const double h = RoundHalfEven(rh);
    const double y1 = RoundHalfEven(T + rh);
    // The body top and height are rounded separately. The bottom edge is therefore B + H, not
    // round(T + 6·rh).
    const double B = RoundHalfEven(2 * rh + T), H = RoundHalfEven(4 * rh);
    const std::multiset<Segment> expected = {
        // header row 1: both cells with their top border
        {L, T, L + w15, T}, {L, T, L, T + h}, {L + w15, T, L + w15, T + h},
        {L + w15, T, L + w15 + w25, T}, {L + w15, T, L + w15, T + h}, {L + w15 + w25, T, L + w15 + w25, T + h},
        // header row 2: the first cell open at its top
        {L, y1, L, y1 + h}, {L + w15, y1, L + w15, y1 + h},
        {L + w15, y1, L + w15 + w10, y1}, {L + w15, y1, L + w15, y1 + h}, {L + w15 + w10, y1, L + w15 + w10, y1 + h},
        {L + w15 + w10, y1, L + w15 + w10 + w15, y1}, {L + w15 + w10, y1, L + w15 + w10, y1 + h},
        {L + w15 + w10 + w15, y1, L + w15 + w10 + w15, y1 + h},
        // body columns: top, bottom, left, right
        {L, B, L + w15, B}, {L, B + H, L + w15, B + H}, {L, B, L, B + H}, {L + w15, B, L + w15, B + H},
        {L + w15, B, L + w15 + w10, B}, {L + w15, B + H, L + w15 + w10, B + H}, {L + w15, B, L + w15, B + H},
        {L + w15 + w10, B, L + w15 + w10, B + H},
        {L + w15 + w10, B, L + 2 * w15 + w10, B}, {L + w15 + w10, B + H, L + 2 * w15 + w10, B + H},
        {L + w15 + w10, B, L + w15 + w10, B + H}, {L + 2 * w15 + w10, B, L + 2 * w15 + w10, B + H},
    };
    EXPECT_EQ(Segments(p.surface.lines, LineStyle::Solid), expected);
    EXPECT_TRUE(Segments(p.surface.lines, LineStyle::Dashed).empty());
    for (const auto& l : p.surface.lines) EXPECT_EQ(l.width, 6);
}

// A dashed rule sits at each multiple of five rows that lies strictly inside the body, one segment
// per column. With 5 rows the only candidate is the bottom edge, so there are none. With 51 rows,
// k runs from 5 to 50, which gives 10 rules.
TEST(DrawTableFrame, DashesEveryFifthBodyRowBoundaryButNeverTheBottomEdge) {
    const struct {
        std::int16_t rows;
        int rules;
    } cases[] = {{0, 0}, {4, 0}, {5, 0}, {6, 1}, {10, 1}, {11, 2}, {50, 9}, {51, 10}};
    for (const auto& c : cases) {
        Page p;
        PrintTableLayout layout;
        layout.TopMm = 10;
        layout.HeadRows = 1;
        layout.HeadCols[0] = 1;
        layout.HeadCell[0][0] = Cell(40);
        layout.BodyRows = c.rows;
        layout.BodyCols = 2;
        layout.BodyCol[0] = Cell(15);
        layout.BodyCol[1] = Cell(25);
        p.page.DrawTableFrame(layout);
        const double rh = p.page.PrintRowHeight;
        // There is one header row, TopMm is 10 (567 twips) and LeftMm is left at its default. The
        // rule offset round(k·rh) is added to the already rounded body top.
        const double B = RoundHalfEven(rh + 567);
        std::multiset<Segment> expected;
        for (int k = 5; k < c.rows; k += 5) {
            const double y = B + RoundHalfEven(k * rh);
            expected.insert({0, y, 850, y});
            expected.insert({850, y, 850 + 1418, y});
        }
        EXPECT_EQ(expected.size(), static_cast<std::size_t>(2 * c.rules)) << c.rows;
        EXPECT_EQ(Segments(p.surface.lines, LineStyle::Dashed), expected) << c.rows << " rows";
        // Dashed rules are 1 twip wide while every other line stays at 6.
        for (const auto& l : p.surface.lines) EXPECT_EQ(l.width, l.style == LineStyle::Dashed ? 1 : 6);
        // The line width and style are back for whatever is drawn next.
        EXPECT_EQ(p.surface.LineWidth(), 6);
        EXPECT_EQ(p.surface.CurrentLineStyle(), LineStyle::Solid);
    }
}

// 3 mm becomes 170 twips and 24 mm becomes 1361. The 15 mm column is 850 wide, so its right side
// is at 1020.
TEST(DrawTableFrame, WithoutHeaderRowsTheBodyStartsAtTheTop) {
    Page p;
    PrintTableLayout layout;
    layout.LeftMm = 3;
    layout.TopMm = 24;
    layout.BodyRows = 3;
    layout.BodyCols = 1;
    layout.BodyCol[0] = Cell(15);
    p.page.DrawTableFrame(layout);
    const double H = RoundHalfEven(3 * static_cast<double>(p.page.PrintRowHeight));
    const std::multiset<Segment> expected = {
        {170, 1361, 1020, 1361}, {170, 1361 + H, 1020, 1361 + H}, {170, 1361, 170, 1361 + H}, {1020, 1361, 1020, 1361 + H}};
    EXPECT_EQ(Segments(p.surface.lines, LineStyle::Solid), expected);
}

// With 20 above and −15 below, the bottom edge is expected 15 twips below the rounded two-row
// height. The negative spacing below is added back to the frame.
TEST(DrawTableFrame, NegativeSpaceBelowLengthensTheBody) {
    Page p;
    p.page.SetRowSpacing(20, -15);
    PrintTableLayout layout;
    layout.BodyRows = 2;
    layout.BodyCols = 1;
    layout.BodyCol[0] = Cell(10);
    p.page.DrawTableFrame(layout);
    const double H = RoundHalfEven(2 * static_cast<double>(p.page.PrintRowHeight)) + 15;
    EXPECT_EQ(Segments(p.surface.lines, LineStyle::Solid).count({0, H, 567, H}), 1u);
}

// Text y is the table top plus the cell's row offset, rounded, plus 20. Body row n lies at row
// HeadRows + n − 1 from the top, so body row 1 is at 2 and body row 50 is at 51. The header row 1
// cell spans 40 mm (2268 twips).
TEST(PrintCells, PlaceTextsInTheirRowsAndColumns) {
    Page p;
    PrintTableLayout layout;
    layout.LeftMm = 2;
    layout.TopMm = 10;
    layout.HeadRows = 2;
    layout.HeadCols = {1, 2};
    layout.HeadCell[0][0] = Cell(40, kAlignCenter);
    layout.HeadCell[1][0] = Cell(15, kAlignLeft);
    layout.HeadCell[1][1] = Cell(25, kAlignRight);
    layout.BodyRows = 50;
    layout.BodyCols = 2;
    layout.BodyCol[0] = Cell(15, kAlignLeft);
    layout.BodyCol[1] = Cell(25, kAlignRight);
    const double rh = p.page.PrintRowHeight, cw = p.page.PrintCharWidth;
    const std::int32_t L = MmToTwips(2), T = 567;

    const struct {
        bool head;
        int row, column;
        const char* text;
        std::int32_t x;  // from the cell's left edge and width
        int rowTop;      // rows from the table's top
    } cases[] = {
        {true, 1, 1, "当選金額", RoundHalfEven((2268 - 8 * cw) / 2 + L), 0},
        {true, 2, 1, "回数", L + 30, 1},
        {true, 2, 2, "ﾐﾆ", RoundHalfEven(L + 850 + 1418 - 2 * cw) - 30, 1},
        {false, 1, 1, "    1", L + 30, 2},
        {false, 50, 2, "9,999", RoundHalfEven(L + 850 + 1418 - 5 * cw) - 30, 51},
        {false, 7, 2, "ﾐﾆ  ", RoundHalfEven(L + 850 + 1418 - 4 * cw) - 30, 8},
    };
    for (const auto& c : cases) {
        const auto before = p.surface.texts.size();
        if (c.head) {
            p.page.PrintHeadCell(layout, c.row, c.column, QString::fromUtf8(c.text));
        } else {
            p.page.PrintBodyCell(layout, c.row, c.column, QString::fromUtf8(c.text));
        }
        ASSERT_EQ(p.surface.texts.size(), before + 1) << c.text;
        EXPECT_EQ(p.surface.texts.back().x, c.x) << c.text;
        EXPECT_EQ(p.surface.texts.back().y, RoundHalfEven(c.rowTop * rh + T) + 20) << c.text;
    }

    // Numbers past the layout's counts print nothing and raise nothing.
    const struct {
        bool head;
        int row, column;
    } outside[] = {{true, 3, 1}, {true, 1, 2}, {true, 2, 3}, {true, 7, 1}, {false, 51, 1}, {false, 1, 3}, {false, 1, 22}};
    const auto before = p.surface.texts.size();
    for (const auto& c : outside) {
        if (c.head) {
            p.page.PrintHeadCell(layout, c.row, c.column, QStringLiteral("x"));
        } else {
            p.page.PrintBodyCell(layout, c.row, c.column, QStringLiteral("x"));
        }
    }
    EXPECT_EQ(p.surface.texts.size(), before);
}

// Exactly one end is recorded and no abort.
TEST(EndPrintDoc, EndsTheDocument) {
    Page p;
    p.page.EndPrintDoc();
    EXPECT_EQ(p.surface.ends, 1);
    EXPECT_EQ(p.surface.aborts, 0);
}
