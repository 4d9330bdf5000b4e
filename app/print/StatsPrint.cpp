/*
 * Prints one page of the statistics window. PageParts reads the page's sentences and table widgets
 * into Parts, each holding lines and small Tables. PrintStatsPages then lays the Parts out from
 * top to bottom, wrapping the lines to the printable width and placing the tables left to right in
 * bands. A y position in twips and a sheet counter are shared through the startSheet lambda, which
 * opens each sheet with the heading and range; only the first sheet gets the page's chart. Column
 * widths come from the ShiftJisByteCount of each column's widest text, and PrintTable turns each
 * Table into a PrintTableLayout for the frame and its cells.
 */
#include "StatsPrint.h"

#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Dialogs.h"
#include "GraphPrint.h"
#include "PrintOutlet.h"
#include "ShellContext.h"
#include "StatsWindow.h"

namespace digitrove {
namespace {

constexpr int kWidthMm = 180;      // the printable width from the page origin
constexpr int kBottomMm = 262;     // nothing is placed below this line
constexpr int kChartTopMm = 15;
constexpr int kChartHeightMm = 80;
constexpr int kTopMm = 16;         // where a sheet without a chart starts
constexpr int kTableGapMm = 6;     // between two tables side by side
constexpr int kBandGapMm = 4;      // between two rows of tables
// The sums page puts sums 0 to 9 in its first table, 10 to 19 in the second, and so on.
constexpr int kSumsPerTable = 10;

// One small table: an optional caption above a header row and its rows.
struct Table {
    QString caption;
    QStringList headers;
    std::vector<QStringList> rows;
};

// Sentences, then tables laid side by side as far as the width allows.
struct Part {
    QStringList lines;
    std::vector<Table> tables;
};

// A cell with no item reads as an empty string, so every row keeps one text per column.
QString CellText(const QTableWidget& table, int row, int column) {
    const QTableWidgetItem* item = table.item(row, column);
    return item ? item->text() : QString();
}

// `from` skips leading columns, as GroupedByFirstColumn does with the first one.
QStringList Headers(const QTableWidget& table, int from = 0) {
    QStringList headers;
    for (int c = from; c < table.columnCount(); ++c) {
        const QTableWidgetItem* item = table.horizontalHeaderItem(c);
        headers << (item ? item->text() : QString());
    }
    return headers;
}

// The whole table as the window shows it.
Table Whole(const QTableWidget& table, const QString& caption = {}) {
    Table out{caption, Headers(table), {}};
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c) cells << CellText(table, r, c);
        out.rows.push_back(cells);
    }
    return out;
}

// The table cut where its first column changes, each piece captioned by that
// value and shown without it.
std::vector<Table> GroupedByFirstColumn(const QTableWidget& table) {
    std::vector<Table> out;
    for (int r = 0; r < table.rowCount(); ++r) {
        const QString key = CellText(table, r, 0);
        // Only a change from the previous row starts a new piece, so a key that comes back after
        // another key gets a second piece with the same caption. An empty table gives no pieces.
        if (out.empty() || out.back().caption != key) out.push_back({key, Headers(table, 1), {}});
        QStringList cells;
        for (int c = 1; c < table.columnCount(); ++c) cells << CellText(table, r, c);
        out.back().rows.push_back(cells);
    }
    return out;
}

// Looks the label up by object name. A missing label gives an empty string, which Wrapped turns
// into no line at all.
QString LabelText(const StatsWindow& window, const char* name) {
    const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

// Each page kind gives its parts in print order. The uniformity page uses two parts so that its
// table prints before its sentences. An unknown page gives no parts, so only the heading and range
// are printed.
std::vector<Part> PageParts(const StatsWindow& window, int which) {
    switch (which) {
        case StatsWindow::OverduePage:
            return {{{window.OverdueLine->text()}, GroupedByFirstColumn(*window.OverdueTable)}};
        case StatsWindow::SumsPage: {
            Part part{{window.SumsLine->text()}, {}};
            const std::vector<int>& counts = window.SumCounts();
            for (std::size_t s = 0; s < counts.size(); ++s) {
                if (s % kSumsPerTable == 0) part.tables.push_back({{}, {QStringLiteral("合計"), QStringLiteral("回数")}, {}});
                part.tables.back().rows.push_back({QString::number(s), QString::number(counts[s])});
            }
            return {part};
        }
        case StatsWindow::PatternsPage:
            return {{{LabelText(window, "PatternLegend")},
                     {Whole(*window.OddEvenTable, LabelText(window, "OddEvenTableTitle")),
                      Whole(*window.HighLowTable, LabelText(window, "HighLowTableTitle"))}}};
        case StatsWindow::UniformityPage:
            return {{{}, {Whole(*window.UniformityTable)}},
                    {{window.UniformityLine->text(), LabelText(window, "UniformityAbout")}, {}}};
        default: return {};
    }
}

const GraphControl* PageChart(const StatsWindow& window, int which) {
    if (which == StatsWindow::OverduePage) return window.OverdueChart;
    if (which == StatsWindow::SumsPage) return window.SumsChart;
    return nullptr;
}

// 56.7 twips make a millimetre, and rounding up keeps content from overlapping: 113.4 twips give 2
// mm, while 114 twips give 3 mm.
int TwipsToMmUp(double twips) { return static_cast<int>(std::ceil(twips / 56.7)); }

// The text cut into lines no wider than the printable width.
QStringList Wrapped(PrintPage& page, const QString& text) {
    QStringList lines;
    QString line;
    const double width = MmToTwips(kWidthMm);
    for (const QChar c : text) {
        // Adds one character at a time and breaks before the character that would make the line
        // wider than 180 mm. A line always keeps its first character, so a single character that
        // is too wide still prints.
        if (!line.isEmpty() && page.Surface().Measure(line + c).width > width) {
            lines << line;
            line.clear();
        }
        line += c;
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

// Each column as wide as its widest text, with room on both sides.
std::vector<int> ColumnWidthsMm(const PrintPage& page, const Table& table) {
    std::vector<int> widths;
    for (int c = 0; c < static_cast<int>(table.headers.size()); ++c) {
        int bytes = ShiftJisByteCount(table.headers[c]);
        for (const QStringList& row : table.rows) bytes = std::max(bytes, ShiftJisByteCount(row.value(c)));
        // 120 twips of room are added to the text. For example, 6 bytes at a character width of
        // 100 twips give 720 twips, which is 12.7 mm, rounded up to 13 mm.
        widths.push_back(TwipsToMmUp(bytes * static_cast<double>(page.PrintCharWidth) + 120));
    }
    return widths;
}

int Sum(const std::vector<int>& values) {
    int total = 0;
    for (const int v : values) total += v;
    return total;
}

void PrintTable(PrintPage& page, const Table& table, const std::vector<int>& widths, int leftMm, int topMm) {
    // A caption takes one row above the frame, so the table itself starts one row height lower,
    // rounded up to whole millimetres.
    if (!table.caption.isEmpty()) {
        page.PrintTextAt(MmToTwips(static_cast<std::int16_t>(leftMm)), MmToTwips(static_cast<std::int16_t>(topMm)), table.caption);
        topMm += TwipsToMmUp(page.PrintRowHeight);
    }
    PrintTableLayout layout;
    layout.LeftMm = static_cast<std::int16_t>(leftMm);
    layout.TopMm = static_cast<std::int16_t>(topMm);
    layout.HeadRows = 1;
    // Columns beyond kMaxTableCells are dropped from both the header and the body.
    const auto columns = static_cast<std::int16_t>(std::min<std::size_t>(widths.size(), kMaxTableCells));
    layout.HeadCols[0] = columns;
    layout.BodyCols = columns;
    layout.BodyRows = static_cast<std::int16_t>(table.rows.size());
    for (std::size_t c = 0; c < static_cast<std::size_t>(columns); ++c) {
        const auto w = static_cast<std::int16_t>(widths[c]);
        layout.HeadCell[0][c] = {w, kAlignCenter, kPrintTrue};
        layout.BodyCol[c] = {w, c == 0 ? kAlignCenter : kAlignRight, kPrintTrue};
    }
    page.DrawTableFrame(layout);
    // The cell indices passed to the page count from 1.
    for (int c = 0; c < columns; ++c) page.PrintHeadCell(layout, 1, c + 1, table.headers[c]);
    for (int r = 0; r < static_cast<int>(table.rows.size()); ++r) {
        for (int c = 0; c < columns; ++c) page.PrintBodyCell(layout, r + 1, c + 1, table.rows[static_cast<std::size_t>(r)].value(c));
    }
}

}  // namespace

QString StatsPrintTitle(const StatsWindow& window, int which) {
    return QStringLiteral("詳しい統計　%1　%2")
        .arg(StatsWindow::PageTitle(which), QString::fromStdString(std::string(GameName(window.Kind()))));
}

void PrintStatsPages(PrintPage& page, const StatsWindow& window, int which) {
    int sheet = 0;
    double y = 0;  // twips from the page origin
    // A new sheet with the heading and the range; the first holds the chart.
    const auto startSheet = [&] {
        // The first call uses the sheet the document already has; each later call asks the surface
        // for a new page before setting it up.
        if (++sheet > 1) page.Surface().NewPage();
        page.SetupPrintPage();
        page.PrintPageTitle(StatsPrintTitle(window, which) +
                            (sheet > 1 ? QStringLiteral("（%1ページ）").arg(sheet) : QString()));
        page.PrintTextAt(0, MmToTwips(10), window.RangeText->text());
        y = MmToTwips(kTopMm);
        const GraphControl* chart = PageChart(window, which);
        if (sheet == 1 && chart) {
            PlaceChart(page, *chart, 0, MmToTwips(kChartTopMm), MmToTwips(kWidthMm), MmToTwips(kChartHeightMm));
            // Text starts 2 mm under the chart: 15 + 80 + 2 = 97 mm.
            y = MmToTwips(kChartTopMm + kChartHeightMm + 2);
        }
    };
    const double bottom = MmToTwips(kBottomMm);
    startSheet();
    for (const Part& part : PageParts(window, which)) {
        for (const QString& text : part.lines) {
            for (const QString& line : Wrapped(page, text)) {
                // A line that would cross the 262 mm line opens a new sheet, and startSheet resets
                // y.
                if (y + page.PrintRowHeight > bottom) startSheet();
                page.PrintTextAt(0, static_cast<std::int32_t>(y), line);
                y += page.PrintRowHeight;
            }
        }
        if (part.tables.empty()) continue;
        // Tables start on whole millimetres, 4 mm below the text. bandBottom tracks the lowest
        // table of the current band.
        int top = TwipsToMmUp(y) + kBandGapMm, left = 0, bandBottom = top;
        for (const Table& table : part.tables) {
            const std::vector<int> widths = ColumnWidthsMm(page, table);
            const int width = Sum(widths);
            // Counts the body rows, the header row and a caption line when there is one; the
            // height adds 1 mm to that.
            const int rows = static_cast<int>(table.rows.size()) + 1 + (table.caption.isEmpty() ? 0 : 1);
            const int height = TwipsToMmUp(rows * static_cast<double>(page.PrintRowHeight)) + 1;
            // A table that does not fit beside the previous one starts a new band under the lowest
            // table so far. The first table of a band is placed even when it is wider than the
            // page.
            if (left > 0 && left + width > kWidthMm) {
                top = bandBottom + kBandGapMm;
                left = 0;
            }
            // A table that would run below 262 mm goes to a new sheet. The exception is a table
            // already at the top of a continuation sheet, where a new sheet could not give it more
            // room; it then prints there and runs past the line.
            if (top + height > kBottomMm && !(sheet > 1 && top == kTopMm)) {
                startSheet();
                top = bandBottom = kTopMm;
                left = 0;
            }
            PrintTable(page, table, widths, left, top);
            left += width + kTableGapMm;
            bandBottom = std::max(bandBottom, top + height);
        }
        // The next part's text starts 4 mm below the band.
        y = MmToTwips(static_cast<std::int16_t>(bandBottom + kBandGapMm));
    }
    page.EndPrintDoc();
}

bool PrintStatsWindow(StatsWindow& window) {
    // The tab on view chooses which page prints.
    return PrintOnOutlet(&window, [&](PrintPage& page) { PrintStatsPages(page, window, window.Pages->currentIndex()); });
}

}  // namespace digitrove
