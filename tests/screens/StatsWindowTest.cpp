// The statistics window: opened from the graph screen by click and by keys,
// its range choices and pages, the figures it shows against the core's, and
// the sentence that says what the chi-square test means.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <climits>
#include <functional>
#include <map>
#include <memory>

#include "BackTestWindow.h"
#include "GeneratorWindow.h"
#include "HistoryTools.h"
#include "GraphControl.h"
#include "GraphForm.h"
#include "History.h"
#include "LotteryFiles.h"
#include "MainForm.h"
#include "OnModal.h"
#include "RangeStats.h"
#include "ScreenFactory.h"
#include "ShellRig.h"
#include "ShortHistory.h"
#include "StatsWindow.h"
#include "TicketBookWindow.h"

using namespace digitrove;

namespace {

// Date of the first seeded draw; the shell's today is counted from it below.
constexpr double kFirstDate = 36527.0;
constexpr int kDraws = 60;  // results for draws 1..60 but 30; the next draw is 61

// Each test starts with seeded histories in the rig's temporary folder and the graph screen opened
// from the menu's CmdButton2.
class StatsScreen : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteSeededHistories(rig.temp.Path(), kFirstDate, 80, kDraws, 5u, 30));
        // Set before StartUp, so everything the start-up opens sees this today, one day past
        // kDraws days after the first date.
        Shell().today = kFirstDate + kDraws + 1;
        Shell().screenFactory = &MakeMainScreen;
        MainForm* menu = rig.StartUp();
        ClickChild(menu, "CmdButton2");
        screen = qobject_cast<GraphForm*>(menu->OpenScreen());
        ASSERT_NE(screen, nullptr);
    }
    // A fresh load from the same data folder the windows read, so expected figures come from the
    // core's own counting rather than from the window.
    LotteryTables Tables(GameKind kind) const {
        LotteryTables tables;
        tables.LoadResults(DataFolder(rig.temp.Path()), kind, TableSizing::FileSize);
        return tables;
    }
    // A missing item reads as "(none)", so an empty cell fails with a readable value instead of
    // dereferencing null.
    static QString Cell(const QTableWidget* table, int row, int column) {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QStringLiteral("(none)");
    }
    // The window's figures are the core's over the window's range.
    void ExpectCoreFigures(const StatsWindow& w) {
        const LotteryTables tables = Tables(w.Kind());
        const int places = DigitCount(w.Kind());
        // Negative values are shown as an em dash, both in the window's cells and in the expected
        // text built here.
        const auto text = [](int v) { return v < 0 ? QStringLiteral("—") : QString::number(v); };

        const digitrove::OverdueTable overdue = CountOverdue(tables, w.Kind(), w.First(), w.Last());
        const auto bars = w.OverdueChart->Values();
        ASSERT_EQ(static_cast<int>(bars.size()), places);
        ASSERT_EQ(w.OverdueTable->rowCount(), places * 10);
        for (int place = 0; place < places; ++place) {
            for (int d = 0; d <= 9; ++d) {
                SCOPED_TRACE(testing::Message() << "place " << place << " digit " << d);
                const auto p = static_cast<std::size_t>(place), i = static_cast<std::size_t>(d);
                // The chart lists places in reverse: with three places, place 0 is bar row 2; a
                // negative count is drawn as a zero-height bar.
                EXPECT_EQ(bars[static_cast<std::size_t>(places - 1 - place)][i], std::max(overdue.since[p][i], 0));
                // Table rows run place by place, ten digits each: place 1, digit 4 is row 14.
                EXPECT_EQ(Cell(w.OverdueTable, place * 10 + d, 2), text(overdue.since[p][i]));
                EXPECT_EQ(Cell(w.OverdueTable, place * 10 + d, 3), text(overdue.longest[p][i]));
                const double average = overdue.average[p][i];
                EXPECT_EQ(Cell(w.OverdueTable, place * 10 + d, 4),
                          average < 0 ? QStringLiteral("—") : QString::number(average, 'f', 1));
            }
            // Only the first of the most overdue digits must appear in the sentence, so ties need
            // not all be named.
            const std::vector<int> most = MostOverdueDigits(overdue, place);
            ASSERT_FALSE(most.empty());
            EXPECT_TRUE(w.OverdueLine->text().contains(QString::number(most.front()))) << w.OverdueLine->text().toStdString();
        }

        const std::vector<int> sums = CountDigitSums(tables, w.Kind(), w.First(), w.Last());
        const auto sumBars = w.SumsChart->Values();
        ASSERT_EQ(sumBars.size(), 1u);
        ASSERT_EQ(sumBars[0].size(), sums.size());
        // The mean sum is Σ s × count ÷ draws: sum 3 seen twice and sum 6 once give 12 ÷ 3 = 4.00.
        double total = 0, draws = 0;
        for (std::size_t s = 0; s < sums.size(); ++s) {
            EXPECT_EQ(sumBars[0][s], sums[s]) << "sum " << s;
            total += static_cast<double>(s) * sums[s];
            draws += sums[s];
        }
        EXPECT_TRUE(w.SumsLine->text().contains(QString::number(total / draws, 'f', 2))) << w.SumsLine->text().toStdString();

        const PatternCounts patterns = CountPatterns(tables, w.Kind(), w.First(), w.Last());
        // Both pattern tables share the checks: 2^places rows (8 for three digits, 16 for four),
        // counts never rising down the rows, and column 3 giving the even share 100 ÷ 2^places,
        // 12.5% for three digits.
        for (const auto& [table, counts] : {std::pair{w.OddEvenTable, patterns.oddEven}, std::pair{w.HighLowTable, patterns.highLow}}) {
            ASSERT_EQ(table->rowCount(), 1 << places);
            std::map<QString, int> shown;
            int previous = INT_MAX;
            for (int r = 0; r < table->rowCount(); ++r) {
                const int n = Cell(table, r, 1).toInt();
                EXPECT_LE(n, previous) << "the most frequent first";
                previous = n;
                shown[Cell(table, r, 0)] = n;
                EXPECT_EQ(Cell(table, r, 3), QStringLiteral("%1%").arg(100.0 / (1 << places), 0, 'f', 1));
            }
            for (const auto& [letters, n] : counts) {
                QString name;
                for (const char c : letters)
                    name += QChar(c == 'O' ? u'奇' : c == 'E' ? u'偶' : c == 'H' ? u'大' : u'小');
                EXPECT_EQ(shown[name], n) << letters;
            }
        }

        const UniformityTest test = TestUniformity(tables, w.Kind(), w.First(), w.Last());
        ASSERT_EQ(w.UniformityTable->rowCount(), places);
        for (int place = 0; place < places; ++place) {
            const auto p = static_cast<std::size_t>(place);
            EXPECT_EQ(Cell(w.UniformityTable, place, 1), QString::number(test.chi2[p], 'f', 2));
            // Column 2 always holds 9, whatever the place or range.
            EXPECT_EQ(Cell(w.UniformityTable, place, 2), QStringLiteral("9"));
            EXPECT_EQ(Cell(w.UniformityTable, place, 3), QString::number(test.p[p], 'f', 3));
        }
        // The sentence must match the core's word for word, not just contain it.
        EXPECT_EQ(w.UniformityLine->text(), UniformitySentence(test, w.Kind()));
    }

    ShellRig rig;
    GraphForm* screen = nullptr;
};

// Each case sets the graph screen's range mode and game, opens the statistics window by click or
// by keys, checks it inside the modal handler, then closes it with Escape.
TEST_F(StatsScreen, OpensFromTheGraphScreenOnItsGameAndRangeAndEscapeCloses) {
    struct Case {
        const char* how;
        int rangeMode;  // of the graph screen
        bool numbers4;
        bool keys;      // Tab to the button and Enter, else a click
        int first, last;
    };
    // The third case types 70 then 12; the window is expected to report them in ascending order as
    // 12..70.
    const Case cases[] = {
        {"click, last 20 draws", 1, false, false, 41, 60},
        {"Tab and Enter, NUMBERS4, all draws", 5, true, true, 1, 60},
        {"click, the typed range 70 ~ 12 (past the end)", 6, true, false, 12, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        while (screen->GraphRangeMode != c.rangeMode) ClickChild(screen, "ImageRight");
        if (c.rangeMode == 6) {
            screen->NumTextSt->setText(QStringLiteral("70"));
            screen->NumTextEd->setText(QStringLiteral("12"));
        }
        // Toggles the game only when the current kind differs from the one the case wants.
        if ((Shell().gameKind == kNumbers4) != c.numbers4) ClickChild(screen, "NumbersKindChange");
        bool seen = false;
        // The handler is registered before the button is pressed, since the modal window blocks
        // until it closes; the checks run while it is shown.
        OnModal(QStringLiteral("StatsWindow"), [&](QWidget* window) {
            auto* w = qobject_cast<StatsWindow*>(window);
            ASSERT_NE(w, nullptr);
            seen = true;
            EXPECT_EQ(w->Kind(), c.numbers4 ? kNumbers4 : kNumbers3);
            EXPECT_EQ(w->RangeChoice->currentIndex(), c.rangeMode);
            EXPECT_EQ(w->First(), c.first);
            EXPECT_EQ(w->Last(), c.last);
            ExpectCoreFigures(*w);
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
        });
        if (c.keys) {
            screen->activateWindow();
            QApplication::setActiveWindow(screen);
            // Up to twelve Tab presses walk focus to StatsButton; with no focus widget the first
            // press goes to the screen itself.
            for (int i = 0; i < 12 && (!QApplication::focusWidget() || QApplication::focusWidget()->objectName() != QStringLiteral("StatsButton")); ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen, Qt::Key_Tab);
            ASSERT_TRUE(QApplication::focusWidget());
            ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("StatsButton"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            ClickChild(screen, "StatsButton");
        }
        // Waits both for the handler to have run and for no modal window to remain, so a window
        // that never opened fails here.
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen && !QApplication::activeModalWidget(); }, 5000));
        // After closing, no StatsWindow is left as a child of the screen.
        EXPECT_TRUE(screen->findChildren<StatsWindow*>().isEmpty());
    }
}

TEST_F(StatsScreen, RangeChoicesByKeysRecountEveryPage) {
    // Opens on range mode 0 with 61 as the next draw and a typed range of 5..25 carried over.
    StatsWindow w(kNumbers3, StatsRangeChoice{0, kDraws + 1, 5, 25}, screen);
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow(); }, 5000));
    struct Step {
        const char* what;
        std::function<void()> keys;
        int first, last;
    };
    // Mode 0 is the last 10 (51..60), Down gives the last 20 (41..60), End jumps to the typed
    // range 5..25; typing 33 as first after last 25 gives 25..33; Up from there gives all draws,
    // 1..60.
    const Step steps[] = {
        {"opens on the last 10", [] {}, 51, 60},
        {"Down: the last 20", [&] { QTest::keyClick(w.RangeChoice, Qt::Key_Down); }, 41, 60},
        {"End: the typed range kept from the graph screen", [&] { QTest::keyClick(w.RangeChoice, Qt::Key_End); }, 5, 25},
        {"a first draw typed after the last: the smaller first",
         [&] {
             // Tab moves from the range choice to the first-draw box; Ctrl+A selects its text so
             // the typed 33 replaces it.
             QTest::keyClick(w.RangeChoice, Qt::Key_Tab);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("33"));
         },
         25, 33},
        {"Up: all draws", [&] { QTest::keyClick(w.RangeChoice, Qt::Key_Up); }, 1, 60},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.keys();
        EXPECT_EQ(w.First(), s.first);
        EXPECT_EQ(w.Last(), s.last);
        // Index 6 is the typed range: only then is FirstDraw editable; otherwise it shows the
        // range's first draw.
        const bool custom = w.RangeChoice->currentIndex() == 6;
        EXPECT_EQ(w.FirstDraw->isEnabled(), custom);
        if (!custom) {
            EXPECT_EQ(w.FirstDraw->value(), s.first);
        }
        // Every step recounts all pages, so each range is checked against the core.
        ExpectCoreFigures(w);
    }
}

TEST_F(StatsScreen, KeysSwitchPagesAndTabWalksTheWindow) {
    StatsWindow w(kNumbers4, StatsRangeChoice{6, kDraws + 1, 1, 60}, screen);
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isActiveWindow(); }, 5000));
    // Tab from the range choice goes through the boxes, the page tabs, the page, the print and the close button.
    QStringList order;
    w.RangeChoice->setFocus();
    // Seven Tabs from the range choice return to it, showing the focus cycle closes.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(), "FirstDraw LastDraw qt_tabwidget_tabbar OverdueTable PrintButton CloseButton RangeChoice");

    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    // Ctrl+Tab and Ctrl+PageDown step forward, wrapping from page 3 to 0; Ctrl+PageUp wraps from 0
    // to 3; Ctrl+Shift+Backtab steps back to 2.
    const Press presses[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_PageDown, Qt::ControlModifier, 3},
        {Qt::Key_Tab, Qt::ControlModifier, 0},  // round again
        {Qt::Key_PageUp, Qt::ControlModifier, 3},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
    };
    w.OverdueTable->setFocus();
    for (const Press& p : presses) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, p.key, p.modifiers);
        EXPECT_EQ(w.Pages->currentIndex(), p.page) << "after key " << p.key;
    }
    // The arrows on the page tabs step too.
    w.Pages->tabBar()->setFocus();
    // From page 2, Right on the focused tab bar moves to page 3; Escape there hides the whole
    // window.
    QTest::keyClick(w.Pages->tabBar(), Qt::Key_Right);
    EXPECT_EQ(w.Pages->currentIndex(), 3);
    QTest::keyClick(w.Pages->tabBar(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// The toolkit's windows open whole on a 1024x700 screen, leaving 60 pixels for
// the title bar and borders the window manager adds: neither the size they open
// at nor the least size their contents need is larger.
TEST_F(StatsScreen, TheToolWindowsFitA1024x700Screen) {
    // 60 pixels of the 700 are kept for the frame the window manager adds.
    constexpr int kWidth = 1024, kHeight = 700 - 60;
    const struct {
        const char* name;
        std::function<QDialog*()> make;
    } windows[] = {
        {"statistics NUMBERS3", [] { return new StatsWindow(kNumbers3, StatsRangeChoice{5, kDraws + 1, 1, 1}); }},
        {"statistics NUMBERS4", [] { return new StatsWindow(kNumbers4, StatsRangeChoice{0, kDraws + 1, 1, 1}); }},
        {"back-test NUMBERS3", [] { return new BackTestWindow(kNumbers3); }},
        {"back-test NUMBERS4", [] { return new BackTestWindow(kNumbers4); }},
        {"generator NUMBERS3", [] { return new GeneratorWindow(kNumbers3, kDraws + 1); }},
        {"generator NUMBERS4", [] { return new GeneratorWindow(kNumbers4, kDraws + 1); }},
        {"ticket book", [] { return new TicketBookWindow(kNumbers4); }},
        {"past predictions, run", [] {
             // Measured after Run, so the size includes whatever Run puts in the window.
             auto* past = new PastPredictionsDialog(kNumbers4);
             past->Run();
             return past;
         }},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        // The unique_ptr deletes each dialog at the end of its iteration, before the next one
        // opens.
        std::unique_ptr<QDialog> window(w.make());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QSize least = window->minimumSizeHint();
        EXPECT_LE(least.width(), kWidth);
        EXPECT_LE(least.height(), kHeight);
        EXPECT_LE(window->width(), kWidth);
        EXPECT_LE(window->height(), kHeight);
    }
}

TEST(StatsSentence, SaysWhatTheChiSquareFiguresMean) {
    // Numbers of a cycle through every digit at every place, as even as can be.
    const auto cycle = [](int draws, int fixedHundreds) {
        std::vector<int> numbers;
        for (int k = 0; k < draws; ++k) {
            const int d = k % 10;
            numbers.push_back((fixedHundreds >= 0 ? fixedHundreds : d) * 100 + d * 10 + d);
        }
        return numbers;
    };
    struct Case {
        const char* name;
        std::vector<int> numbers;
        const char16_t* says;
        std::vector<const char16_t*> names;  // the places it names
    };
    // Even digits everywhere, pinned hundreds only, the same number every time, and 49 draws, too
    // few for the test.
    const Case cases[] = {
        {"fair", cycle(200, -1), u"偏っているとは言えません", {}},
        {"one uneven place", cycle(200, 7), u"珍しい偏り", {u"100の位"}},
        {"all uneven", std::vector<int>(200, 777), u"珍しい偏り", {u"100の位", u"10の位", u"1の位"}},
        {"too short", std::vector<int>(49, 777), u"少なすぎます", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LotteryTables tables = HistoryOf(c.numbers);
        // The range is the whole history, draw 1 to the last.
        const UniformityTest test = TestUniformity(tables, kNumbers3, 1, static_cast<int>(c.numbers.size()));
        const QString sentence = UniformitySentence(test, kNumbers3);
        EXPECT_TRUE(sentence.contains(QString::fromUtf16(c.says))) << sentence.toStdString();
        // One sentence, ending with its only full stop.
        EXPECT_EQ(sentence.count(u'。'), 1) << sentence.toStdString();
        EXPECT_TRUE(sentence.endsWith(u'。'));
        for (const char16_t* place : c.names) EXPECT_TRUE(sentence.contains(QString::fromUtf16(place))) << sentence.toStdString();
        // With no places expected, neither 1の位 nor 0の位 may appear; 0の位 catches both 10の位 and
        // 100の位.
        if (c.names.empty()) {
            EXPECT_FALSE(sentence.contains(QStringLiteral("1の位")) || sentence.contains(QStringLiteral("0の位"))) << sentence.toStdString();
        }
    }
}

}  // namespace
