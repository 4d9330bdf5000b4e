/*
 * Draws the common parts of printouts on a PrintSurface: page setup, text placement, and ruled
 * tables filled cell by cell. SetPrintFontSize measures "M" to set PrintRowHeight and
 * PrintCharWidth. Every table row position derives from the row height, and cell alignment derives
 * from the character width through a Shift-JIS byte count, so a table must be ruled and filled at
 * the size it was laid out for.
 */
#include "PrintPage.h"

#include <QStringEncoder>
#include <algorithm>

#include "DigitRanking.h"

namespace digitrove {
namespace {

// v rounded to the nearest whole twip, halves to even.
std::int32_t Nearest(double v) { return RoundHalfEven(v); }

// The text without its trailing blanks; leading blanks stay.
QString WithoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.left(end);
}

// Counted by character class where no code page 932 encoder is at hand.
int CountShiftJisBytes(const QString& text) {
    int bytes = 0;
    for (const char32_t c : text.toUcs4()) {
        // Each code point counts once, so "ＡB" counts 2 + 1 = 3.
        const bool halfWidth = c <= 0x7F || (c >= 0xFF61 && c <= 0xFF9F);
        bytes += halfWidth ? 1 : 2;
    }
    return bytes;
}

// Keeps the layout counts inside the fixed arrays when they are negative or too large.
int ClampCount(int count, int most) { return std::clamp(count, 0, most); }

}  // namespace

// For example 15 mm gives 850.5, which rounds to even 850; −15 mm gives −850.
std::int32_t MmToTwips(std::int16_t mm) { return RoundHalfEven(mm * 56.7); }

int ShiftJisByteCount(const QString& text) {
    // ICU knows code page 932 as windows-31j; the plain Shift-JIS table lacks
    // a few of its characters (the full-width tilde among them).
    static const char* const encoding = [] {
        for (const char* name : {"windows-31j", "cp932", "Shift-JIS"}) {
            if (QStringEncoder(name).isValid()) return name;
        }
        return static_cast<const char*>(nullptr);
    }();
    if (!encoding) return CountShiftJisBytes(text);
    QStringEncoder encoder(encoding);
    const QByteArray bytes = encoder.encode(text);
    // A character the encoder cannot map makes the function fall back to the class count.
    return encoder.hasError() ? CountShiftJisBytes(text) : static_cast<int>(bytes.size());
}

QString PrintPage::FaceName() { return QStringLiteral("IPAGothic"); }

PrintPage::PrintPage(PrintSurface& surface) : surface_(surface) {}

void PrintPage::SetupPrintPage() {
    surface_.SetPaperA4Portrait();
    surface_.Print(QStringLiteral(" "));  // starts the page, leaves no mark
    surface_.SetFontSize(10);
    surface_.MoveTo(0, 0);
    surface_.SetLineWidth(6);
    // (−850, −850) puts (0, 0) 15 mm inside the top-left corner of the printable area.
    surface_.SetOrigin(MmToTwips(-15), MmToTwips(-15));
    surface_.SetFontName(FaceName());
    // This recomputes the metrics at the 10 points set above; the next line then sets 11.
    SetRowSpacing(20, 20);
    SetPrintFontSize(11);
}

void PrintPage::SetPrintFontSize(int points) {
    // The font name in effect is kept, a blank is printed in the print face at the current size,
    // then the position returns to (0, 0) and the kept name comes back before the requested size
    // is set.
    const QString name = surface_.FontName();
    surface_.SetFontName(FaceName());
    surface_.Print(QStringLiteral(" "));
    surface_.SetFontSize(10);
    surface_.MoveTo(0, 0);
    surface_.SetFontName(name);
    surface_.SetFontSize(points);
    const TextExtent m = surface_.Measure(QStringLiteral("M"));
    // For example, an "M" 250 twips high with spaces of 20/20 gives a row height of 290.
    PrintRowHeight = static_cast<float>(m.height + PrintSpaceAbove + PrintSpaceBelow);
    PrintCharWidth = static_cast<float>(m.width);
}

void PrintPage::SetRowSpacing(int above, int below) {
    PrintSpaceAbove = static_cast<std::int16_t>(above);
    PrintSpaceBelow = static_cast<std::int16_t>(below);
    // The surface's size is a double and is rounded half to even before it is reapplied, so 10.5
    // becomes 10.
    SetPrintFontSize(RoundHalfEven(surface_.FontSize()));
}

void PrintPage::PrintTextAt(std::int32_t x, std::int32_t y, const QString& text) {
    surface_.MoveTo(x, y);
    surface_.Print(WithoutTrailingBlanks(text));
    // A yield that throws (PrintStopped) ends the printout after this text.
    if (yield) yield();
}

void PrintPage::PrintTextInCell(std::int32_t left, std::int32_t top, std::int32_t width, std::int16_t align,
                                const QString& text) {
    // The width is estimated, not measured: bytes × PrintCharWidth, so "予想数字" at 120 twips per
    // byte is 8 × 120 = 960.
    const double textWidth = ShiftJisByteCount(text) * static_cast<double>(PrintCharWidth);
    const std::int32_t y = top + PrintSpaceAbove;
    std::int32_t x = left + 30;
    if (align == kAlignRight) {
        // With left 0, width 10206 (180 mm) and text 960, right alignment gives 10206 − 960 − 30 =
        // 9216 and centred text gives (10206 − 960) / 2 = 4623.
        x = Nearest(left + width - textWidth) - 30;
    } else if (align == kAlignCenter) {
        x = Nearest((width - textWidth) / 2 + left);
    }
    PrintTextAt(x, y, text);
}

void PrintPage::PrintPageTitle(const QString& text) {
    SetPrintFontSize(16);
    PrintTextAt(0, MmToTwips(3), text);
    SetPrintFontSize(11);
}

void PrintPage::DrawTableFrame(const PrintTableLayout& layout) {
    const std::int32_t left = MmToTwips(layout.LeftMm);
    const double rowHeight = PrintRowHeight;
    surface_.SetLineStyle(LineStyle::Solid);

    std::int32_t y = MmToTwips(layout.TopMm);
    const std::int32_t h = Nearest(rowHeight);
    const int headRows = ClampCount(layout.HeadRows, kMaxHeadRows);
    for (int i = 0; i < headRows; ++i) {
        std::int32_t x = left;
        const int cells = ClampCount(layout.HeadCols[static_cast<std::size_t>(i)], kMaxTableCells);
        for (int j = 0; j < cells; ++j) {
            const PrintCellDef& cell = layout.HeadCell[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const std::int32_t w = MmToTwips(cell.WidthMm);
            // A header row has no bottom rule of its own: the next row's top rule, where set, or
            // the body's top line closes it.
            if (cell.TopLine != kPrintFalse) surface_.Line(x, y, x + w, y);
            surface_.Line(x, y, x, y + h);
            surface_.Line(x + w, y, x + w, y + h);
            x += w;
        }
        y = Nearest(y + rowHeight);
    }

    // The body top is computed in one rounding from the unrounded row height, not from the y
    // reached by the loop above.
    const std::int32_t bodyTop = Nearest(layout.HeadRows * rowHeight + MmToTwips(layout.TopMm));
    std::int32_t bodyHeight = Nearest(layout.BodyRows * rowHeight);
    // A negative space below the text lengthens the body by its magnitude.
    if (PrintSpaceBelow < 0) bodyHeight += -PrintSpaceBelow;
    const int columns = ClampCount(layout.BodyCols, kMaxTableCells);
    std::int32_t x = left;
    for (int c = 0; c < columns; ++c) {
        const std::int32_t w = MmToTwips(layout.BodyCol[static_cast<std::size_t>(c)].WidthMm);
        surface_.Line(x, bodyTop, x + w, bodyTop);
        surface_.Line(x, bodyTop + bodyHeight, x + w, bodyTop + bodyHeight);
        surface_.Line(x, bodyTop, x, bodyTop + bodyHeight);
        surface_.Line(x + w, bodyTop, x + w, bodyTop + bodyHeight);
        x += w;
    }

    // The current width is restored after the dashed rules, and the style goes back to Solid.
    const int lineWidth = surface_.LineWidth();
    surface_.SetLineWidth(1);
    surface_.SetLineStyle(LineStyle::Dashed);
    // k stops short of BodyRows, so no dashed rule lies on the bottom border: 10 rows give one
    // rule, under row 5; 15 rows give two.
    for (int k = 5; k <= layout.BodyRows - 1; k += 5) {
        const std::int32_t rule = bodyTop + Nearest(k * rowHeight);
        x = left;
        for (int c = 0; c < columns; ++c) {
            const std::int32_t w = MmToTwips(layout.BodyCol[static_cast<std::size_t>(c)].WidthMm);
            surface_.Line(x, rule, x + w, rule);
            x += w;
        }
    }
    surface_.SetLineWidth(lineWidth);
    surface_.SetLineStyle(LineStyle::Solid);
}

void PrintPage::PrintHeadCell(const PrintTableLayout& layout, int row, int cell, const QString& text) {
    if (row < 1 || cell < 1 || row > layout.HeadRows || row > kMaxHeadRows) return;
    const auto& cells = layout.HeadCell[static_cast<std::size_t>(row - 1)];
    if (cell > layout.HeadCols[static_cast<std::size_t>(row - 1)] || cell > kMaxTableCells) return;
    std::int32_t x = MmToTwips(layout.LeftMm);
    // x sums the widths of the cells left of `cell`; for cell 1 the loop does not run.
    for (int j = 0; j <= cell - 2; ++j) x += MmToTwips(cells[static_cast<std::size_t>(j)].WidthMm);
    const std::int32_t y = Nearest((row - 1) * static_cast<double>(PrintRowHeight) + MmToTwips(layout.TopMm));
    const PrintCellDef& def = cells[static_cast<std::size_t>(cell - 1)];
    PrintTextInCell(x, y, MmToTwips(def.WidthMm), def.Align, text);
}

void PrintPage::PrintBodyCell(const PrintTableLayout& layout, int row, int column, const QString& text) {
    if (row < 1 || column < 1 || row > layout.BodyRows || column > layout.BodyCols || column > kMaxTableCells) return;
    std::int32_t x = MmToTwips(layout.LeftMm);
    for (int j = 0; j <= column - 2; ++j) x += MmToTwips(layout.BodyCol[static_cast<std::size_t>(j)].WidthMm);
    // Body row r lies below every header row; PrintTextInCell adds PrintSpaceAbove to this top.
    const std::int32_t y =
        Nearest((layout.HeadRows + row - 1) * static_cast<double>(PrintRowHeight) + MmToTwips(layout.TopMm));
    const PrintCellDef& def = layout.BodyCol[static_cast<std::size_t>(column - 1)];
    PrintTextInCell(x, y, MmToTwips(def.WidthMm), def.Align, text);
}

void PrintPage::EndPrintDoc() { surface_.EndDoc(); }

}  // namespace digitrove
