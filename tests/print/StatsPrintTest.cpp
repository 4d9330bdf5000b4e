// The statistics window's printout: each page's heading, chart and figures
// against the window's, the layout on the sheet, and the print button by
// click and by Alt+P.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QPushButton>
#include <map>
#include <memory>

#include "GraphControl.h"
#include "LotteryFiles.h"
#include "PrintOutlet.h"
#include "PrintPage.h"
#include "RangeStats.h"
#include "RecordingSurface.h"
#include "ShellRig.h"
#include "ShortHistory.h"
#include "StatsPrint.h"
#include "StatsWindow.h"

using namespace digitrove;

namespace {

constexpr double kFirstDate = 36527.0;
constexpr int kDraws = 60;  // results for draws 1..60 but 30; the next draw is 61

// Each test gets a fresh ShellRig with a temporary data folder holding the seeded histories for
// both games.
class StatsPrintout : public testing::Test {
protected:
    void SetUp() override {
        // An ASSERT here ends the test before its body runs when the histories can't be written.
        ASSERT_TRUE(WriteSeededHistories(rig.temp.Path(), kFirstDate, 80, kDraws, 7u, 30));
        Shell().today = kFirstDate + kDraws + 1;
    }
    // The window on every draw of the game, shown.
    StatsWindow* Open(GameKind kind) {
        // The caller owns the window and deletes it, so each case starts from a window of its own.
        auto* w = new StatsWindow(kind, StatsRangeChoice{5, kDraws + 1, 1, 1});
        w->show();
        return w;
    }

    ShellRig rig;
};

QString Game(GameKind kind) { return QString::fromStdString(std::string(GameName(kind))); }

// The texts of each printed line, left to right, by sheet and height.
std::map<std::pair<int, double>, QStringList> PrintedLines(const RecordingSurface& surface) {
    // Texts are grouped by exact (sheet, height), so two pieces count as one line only when their
    // heights are equal; pieces that are empty after trimming are dropped.
    std::map<std::pair<int, double>, std::vector<std::pair<double, QString>>> placed;
    for (const auto& t : surface.texts) {
        if (!t.text.trimmed().isEmpty()) placed[{t.page, t.y}].emplace_back(t.x, t.text);
    }
    std::map<std::pair<int, double>, QStringList> lines;
    for (auto& [at, texts] : placed) {
        // Within a line pieces are ordered by x; for example "A" at 20 and "3" at 100 give the
        // line {"A", "3"}.
        std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [x, text] : texts) lines[at] << text;
    }
    return lines;
}

// Whether some printed line holds the cells side by side, in their order.
bool Printed(const std::map<std::pair<int, double>, QStringList>& lines, const QStringList& cells) {
    // Slides the cells over each line and looks for them in a row; for example {"1", "5"} is found
    // in {"0", "1", "5", "9"} at 1. An empty cells list matches as soon as any line exists.
    for (const auto& [at, texts] : lines) {
        for (qsizetype i = 0; i + cells.size() <= texts.size(); ++i) {
            if (texts.mid(i, cells.size()) == cells) return true;
        }
    }
    return false;
}

QStringList Row(const QTableWidget* table, int row, int from = 0) {
    QStringList cells;
    // Expects an item in every cell from `from` to the last column.
    for (int c = from; c < table->columnCount(); ++c) cells << table->item(row, c)->text();
    return cells;
}

TEST_F(StatsPrintout, EachPagePrintsItsHeadingChartAndTheWindowsFigures) {
    struct Case {
        GameKind kind;
        int page;
        bool chart;
        int sheets;
    };
    // Every case fits on one sheet; only the overdue and sums pages carry a chart.
    const Case cases[] = {
        {kNumbers3, StatsWindow::OverduePage, true, 1},   {kNumbers4, StatsWindow::OverduePage, true, 1},
        {kNumbers3, StatsWindow::SumsPage, true, 1},      {kNumbers4, StatsWindow::SumsPage, true, 1},
        {kNumbers3, StatsWindow::PatternsPage, false, 1}, {kNumbers4, StatsWindow::PatternsPage, false, 1},
        {kNumbers3, StatsWindow::UniformityPage, false, 1}, {kNumbers4, StatsWindow::UniformityPage, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Game(c.kind).toStdString() << " page " << c.page);
        StatsWindow* w = Open(c.kind);
        w->Pages->setCurrentIndex(c.page);
        RecordingSurface surface;
        PrintPage page(surface);
        // Only the page given is printed into the recording surface.
        PrintStatsPages(page, *w, c.page);
        EXPECT_EQ(surface.ends, 1);
        EXPECT_EQ(surface.page, c.sheets);

        // The heading: the window, the page and the game, then the range with the draws that have a result.
        const auto* title = surface.Find(1, QStringLiteral("詳しい統計　%1　%2").arg(StatsWindow::PageTitle(c.page), Game(c.kind)));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->size, 16);
        // Draws 1 to 60 with draw 30 lacking a result gives 59.
        EXPECT_NE(surface.Find(1, QStringLiteral("第1回～第60回（結果のある回 59回）")), nullptr);

        // The page's chart, as the window draws it, across the sheet under the heading.
        ASSERT_EQ(surface.pictures.size(), c.chart ? 1u : 0u);
        // With no chart the bottom is taken as 12 mm, so the check below passes any text beneath
        // the heading.
        const double chartBottom = c.chart ? surface.pictures[0].y + surface.pictures[0].height : MmToTwips(12);
        if (c.chart) {
            const auto& picture = surface.pictures[0];
            const GraphControl* chart = c.page == StatsWindow::OverduePage ? w->OverdueChart : w->SumsChart;
            EXPECT_EQ(picture.image, chart->Picture(picture.size));
            EXPECT_EQ(picture.width, MmToTwips(180));
            EXPECT_GT(picture.y, title->y);
        }
        // Nothing over the chart, past the printable width or below the foot of the sheet.
        for (const auto& t : surface.PageTexts(1)) {
            // Texts above 12 mm are skipped as the heading and the range line.
            if (t.y < MmToTwips(12)) continue;  // the heading and the range
            EXPECT_GE(t.y, chartBottom) << t.text.toStdString();
        }
        // Each text's measured right edge must stay within the 180 mm printable width.
        for (const auto& t : surface.texts) EXPECT_LE(t.x + surface.Measure(t.text).width, MmToTwips(180)) << t.text.toStdString();
        for (const auto& l : surface.lines) EXPECT_LE(std::max({l.x1, l.x2}), MmToTwips(180));
        for (const auto& l : surface.lines) EXPECT_LE(std::max({l.y1, l.y2}), MmToTwips(262));

        // The figures: every row of the window's tables, cell by cell on one printed line.
        const auto lines = PrintedLines(surface);
        // Lines are joined without separators in sheet and height order, so a sentence wrapped
        // over consecutive lines still matches.
        QString all;
        for (const auto& [at, texts] : lines) all += texts.join(QString());
        std::vector<QStringList> rows;
        QStringList sentences;
        switch (c.page) {
            case StatsWindow::OverduePage:
                // Overdue rows are compared from column 1; column 0 of every tenth row is checked
                // only as text anywhere.
                for (int r = 0; r < w->OverdueTable->rowCount(); ++r) rows.push_back(Row(w->OverdueTable, r, 1));
                for (int r = 0; r < w->OverdueTable->rowCount(); r += 10) sentences << w->OverdueTable->item(r, 0)->text();
                sentences << w->OverdueLine->text();
                break;
            case StatsWindow::SumsPage: {
                LotteryTables tables;
                // The sum counts are taken again from the saved results rather than from the
                // window, so the printout is checked against an independent count.
                tables.LoadResults(DataFolder(rig.temp.Path()), c.kind, TableSizing::FileSize);
                const std::vector<int> counts = CountDigitSums(tables, c.kind, 1, kDraws);
                // Sums of three digits run 0 to 27, 28 counts; four digits give 37.
                ASSERT_EQ(counts.size(), 9u * DigitCount(c.kind) + 1);
                for (std::size_t s = 0; s < counts.size(); ++s) rows.push_back({QString::number(s), QString::number(counts[s])});
                sentences << w->SumsLine->text();
                break;
            }
            case StatsWindow::PatternsPage:
                for (const QTableWidget* table : {w->OddEvenTable, w->HighLowTable}) {
                    // One row for each odd-or-even or high-or-low mix of the digits: 8 for three
                    // digits, 16 for four.
                    ASSERT_EQ(table->rowCount(), 1 << DigitCount(c.kind));
                    for (int r = 0; r < table->rowCount(); ++r) rows.push_back(Row(table, r));
                }
                sentences << w->findChild<QLabel*>(QStringLiteral("PatternLegend"))->text() << QStringLiteral("奇数・偶数")
                          << QStringLiteral("大・小");
                break;
            case StatsWindow::UniformityPage:
                ASSERT_EQ(w->UniformityTable->rowCount(), DigitCount(c.kind));
                for (int r = 0; r < w->UniformityTable->rowCount(); ++r) rows.push_back(Row(w->UniformityTable, r));
                sentences << w->UniformityLine->text() << w->findChild<QLabel*>(QStringLiteral("UniformityAbout"))->text();
                break;
        }
        // Every table row must appear as adjacent cells on one printed line.
        for (const QStringList& row : rows) EXPECT_TRUE(Printed(lines, row)) << row.join(QLatin1Char(' ')).toStdString();
        for (const QString& sentence : sentences) {
            // An empty sentence would match any text, so each must hold words.
            EXPECT_FALSE(sentence.isEmpty());
            EXPECT_TRUE(all.contains(sentence)) << sentence.toStdString();
        }
        delete w;
    }
}

// The print button goes through the shell's print hook; each case waits for the outlet to keep a
// finished surface.
TEST_F(StatsPrintout, ThePrintButtonByClickAndByAltPPrintsThePageOnView) {
    RecordingOutlet outlet;
    std::unique_ptr<RecordingSurface>& kept = outlet.kept;
    Shell().printToPdf = QStringLiteral("unused.pdf");
    int calls = 0;
    // The hook counts its calls and prints the window handed to it; the ASSERT inside returns only
    // from the hook.
    Shell().runStatsPrint = [&calls](QWidget* window) {
        ++calls;
        auto* stats = qobject_cast<StatsWindow*>(window);
        ASSERT_NE(stats, nullptr);
        PrintStatsWindow(*stats);
    };
    struct Case {
        bool keys;
        GameKind kind;
        int page;
    };
    const Case cases[] = {
        {false, kNumbers3, StatsWindow::OverduePage}, {true, kNumbers4, StatsWindow::SumsPage},
        {false, kNumbers4, StatsWindow::PatternsPage}, {true, kNumbers3, StatsWindow::UniformityPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.keys ? "Alt+P" : "click") << " page " << c.page);
        StatsWindow* w = Open(c.kind);
        EXPECT_EQ(w->PrintButton->text(), QStringLiteral("印刷(&P)"));
        w->Pages->setCurrentIndex(c.page);
        // Dropping the previous surface lets the wait below see only this case's printout.
        kept.reset();
        const int before = calls;
        if (c.keys) {
            QApplication::setActiveWindow(w);
            w->RangeChoice->setFocus();
            // Alt+P goes to the range combo box, so the "&P" mnemonic must work while another
            // control has focus.
            QTest::keyClick(w->RangeChoice, Qt::Key_P, Qt::AltModifier);
        } else {
            QTest::mouseClick(w->PrintButton, Qt::LeftButton);
        }
        // Waits up to five seconds for the printout, then checks the hook ran exactly once and no
        // warning came up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return kept != nullptr; }, 5000));
        EXPECT_EQ(calls, before + 1);
        EXPECT_TRUE(rig.dialogs.warnings.isEmpty());
        EXPECT_EQ(kept->ends, 1);
        EXPECT_NE(kept->Find(1, QStringLiteral("詳しい統計　%1　%2").arg(StatsWindow::PageTitle(c.page), Game(c.kind))), nullptr);
        EXPECT_TRUE(w->isVisible());  // printing leaves the window open
        delete w;
    }
}

}  // namespace
