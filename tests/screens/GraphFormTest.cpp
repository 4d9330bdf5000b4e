/*
 * Checks the graph screen opened from the menu's second button against counts that StatsEngine
 * makes from the same data files. The fixture writes a calendar of 1200 draws and 1000 results per
 * game, generated by a fixed linear congruential sequence, so every run sees the same numbers. It
 * sets today to draw 1001 and opens the screen through the menu. Tests move pages and range modes
 * with the arrow buttons, or call DspGraph and Timer1_Timer directly. They then compare the
 * values, labels and legends held by the GraphControl widgets. A separate test builds a history
 * past draw 10000 to check the range boxes.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLineEdit>
#include <QTimer>

#include "GraphControl.h"
#include "GraphForm.h"
#include "KeyEvents.h"
#include "LotteryFiles.h"
#include "MainForm.h"
#include "ScreenFactory.h"
#include "ShellRig.h"
#include "StatsEngine.h"

using namespace digitrove;

namespace {

// Results for draws 1..1000 of both games, a calendar of 1200 draws, today the
// day of draw 1001: the fixed ranges end at draw 1000.
constexpr double kFirstDate = 36527.0;

// Each test starts on the graph screen, on page 0 and range mode 0, with the sound log empty.
class GraphScreen : public testing::Test {
protected:
    void SetUp() override {
        const DataFolder folder(rig.temp.Path());
        std::vector<double> calendar;
        // Draw k is dated kFirstDate + k. The calendar runs 200 draws past the results, so draw
        // 1001, today's draw, has a date.
        for (int k = 1; k <= 1200; ++k) calendar.push_back(kFirstDate + k);
        ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(calendar)));
        for (const GameKind kind : {kNumbers3, kNumbers4}) {
            std::vector<TousenRecord> rows;
            // The seed depends on the game, so the two games get different numbers. It is fixed,
            // so every run writes the same files.
            unsigned x = 17u + static_cast<unsigned>(kind);
            for (int k = 1; k <= 1000; ++k) {
                // Unsigned arithmetic wraps modulo 2^32. The shift drops the low bits before the
                // number is reduced to the game's range: 0..999 for kNumbers3, 0..9999 for
                // kNumbers4.
                x = x * 1103515245u + 12345u;
                int number = static_cast<int>((x >> 8) % (kind == kNumbers3 ? 1000u : 10000u));
                // PairsPageOfTheSingleDraw337 reads this fixed number back as the only draw in its
                // range.
                if (k == 1000 && kind == kNumbers3) number = 337;
                // -1 marks a draw with no result. Draw 990 lies just before the last-10 range, and
                // PatternPagesPieAndBars expects the pairs around it to be left out.
                if (k == 990) number = -1;
                rows.push_back({static_cast<std::int16_t>(k), kFirstDate + k, static_cast<std::int16_t>(number), 1, 1, 1, 1, 0});
            }
            ASSERT_FALSE(ReplaceDataFile(folder, ResultFileName(kind), PackTousenFile(rows)));
        }
        // Today's date is draw 1001's date. The screen's next draw is therefore 1001, and the
        // fixed ranges end at draw 1000.
        Shell().today = kFirstDate + 1001;
        Shell().screenFactory = &MakeMainScreen;
        MainForm* menu = rig.StartUp();
        ClickChild(menu, "CmdButton2");
        // OpenScreen returns whatever screen the menu opened. If it is not a GraphForm,
        // qobject_cast gives null and the assertion stops the test.
        screen = qobject_cast<GraphForm*>(menu->OpenScreen());
        ASSERT_NE(screen, nullptr);
        // Cleared so that rig.sound.Count(11) in the tests counts only the clicks the test itself
        // makes.
        rig.sound.Clear();
    }
    // The counts of the given draws, place by place, from the engine itself.
    DigitTable Counts(GameKind kind, const std::vector<int>& draws) {
        // FileSize sizing loads every record in the file, so a draw list may reach the last
        // result.
        LotteryTables tables;
        tables.LoadResults(DataFolder(rig.temp.Path()), kind, TableSizing::FileSize);
        StatsEngine stats(tables);
        // Each draw is counted by its own one-draw call. This lets a gapped list, such as the even
        // draws, be given as well as a range.
        for (const int d : draws) stats.CountDigitsByPosition(d, d, kind);
        return stats.DigitCountTable;
    }
    // Both ends are inclusive. The list is empty when first is greater than last.
    static std::vector<int> Range(int first, int last, int step = 1) {
        std::vector<int> draws;
        for (int d = first; d <= last; d += step) draws.push_back(d);
        return draws;
    }
    // Graph1's sets as the digit pages hand them: ones, tens, hundreds, thousands.
    void ExpectDigitSets(const DigitTable& counts, GameKind kind) {
        // The graph holds one set per digit place. Set 0 is the ones place and is compared with
        // row 4 of the engine table; set 2, the hundreds, is compared with row 2.
        const auto values = screen->Graph1->Values();
        const int sets = kind == kNumbers3 ? 3 : 4;
        ASSERT_EQ(static_cast<int>(values.size()), sets);
        for (int k = 0; k < sets; ++k) {
            for (int d = 0; d <= 9; ++d) EXPECT_EQ(values[k][d], counts[4 - k][d]) << "set " << k << " digit " << d;
        }
    }
    void Page(int page) {
        while (screen->GraphPage != page) ClickChild(screen, "ImageTitleRight");
    }
    void Mode(int mode) {
        while (screen->GraphRangeMode != mode) ClickChild(screen, "ImageRight");
    }

    ShellRig rig;
    GraphForm* screen = nullptr;
};

TEST_F(GraphScreen, DigitPagesHandTheEnginesCounts) {
    EXPECT_EQ(screen->GraphNextDraw, 1001);
    EXPECT_TRUE(screen->Graph1->isVisible());
    // Range mode 0 is the last 10 draws before the next draw: 991..1000.
    ExpectDigitSets(Counts(kNumbers3, Range(991, 1000)), kNumbers3);
    EXPECT_EQ(screen->Graph1->Legends(), (QStringList{QStringLiteral("1の位"), QStringLiteral("10の位"), QStringLiteral("100の位")}));
    EXPECT_EQ(screen->Graph1->Labels().front(), QStringLiteral("[0]"));
    EXPECT_EQ(screen->Graph1->Labels().back(), QStringLiteral("[9]"));

    // Even and odd pages over 91..100 (the screen's range moved there for the test).
    screen->GraphNextDraw = 101;
    // Page 1 counts the even draws among the last 10 and page 2 the odd ones. With the next draw
    // at 101, the range is 91..100.
    screen->DspGraph(1, kNumbers3, 10, 0);
    ExpectDigitSets(Counts(kNumbers3, {92, 94, 96, 98, 100}), kNumbers3);
    screen->DspGraph(2, kNumbers3, 10, 0);
    ExpectDigitSets(Counts(kNumbers3, {91, 93, 95, 97, 99}), kNumbers3);
    // With a range of 92..101, draw 101 has no result in the file, so the even set stays 92..100.
    screen->GraphNextDraw = 102;  // 92..101: the even draws 92..100 likewise
    screen->DspGraph(1, kNumbers3, 10, 0);
    ExpectDigitSets(Counts(kNumbers3, {92, 94, 96, 98, 100}), kNumbers3);

    // Switching the game plays sound 11 once and moves the screen to kNumbers4.
    ClickChild(screen, "NumbersKindChange");
    EXPECT_EQ(rig.sound.Count(11), 1);
    // Restores the next draw that the direct DspGraph calls above moved, so mode 5 covers draws
    // 1..1000.
    screen->GraphNextDraw = 1001;
    Mode(5);  // all draws
    ExpectDigitSets(Counts(kNumbers4, Range(1, 1000)), kNumbers4);
    EXPECT_EQ(screen->Graph1->Legends().size(), 4);
    // Four places for kNumbers4, so the thousands legend comes last.
    EXPECT_EQ(screen->Graph1->Legends().back(), QStringLiteral("1000の位"));
}

TEST_F(GraphScreen, PatternPagesPieAndBars) {
    Page(4);  // linkage over the last 10 draws: 9 pairs, less the two around draw 990
    ASSERT_FALSE(screen->Graph1->isVisible());
    ASSERT_TRUE(screen->Graph2->isVisible());
    LotteryTables tables;
    tables.LoadResults(DataFolder(rig.temp.Path()), kNumbers3, TableSizing::FileSize);
    StatsEngine stats(tables);
    // The engine fills row 0 of DigitCountTable with the two pie counts and row 4 with the bar
    // counts, as the checks below read them.
    stats.CountTateRendo(991, 1000, kNumbers3);
    const auto pie = screen->Graph2->Values();
    ASSERT_EQ(pie.size(), 1u);
    double sum = 0;
    for (double v : pie[0]) sum += v;
    // The two slices together count the pairs of consecutive draws that were used.
    EXPECT_EQ(sum, stats.DigitCountTable[0][0] + stats.DigitCountTable[0][1]);
    // Ten draws give at most 9 consecutive pairs.
    EXPECT_LE(sum, 9);
    const auto bars = screen->Graph3->Values();
    ASSERT_EQ(bars.size(), 3u);  // two empty sets, then the counts
    for (int d = 0; d <= 9; ++d) {
        EXPECT_EQ(bars[0][d], 0);
        // Only the third set holds data; the first two stay zero.
        EXPECT_EQ(bars[2][d], stats.DigitCountTable[4][d]);
    }
    // For the printer: one set labelled "0" to "9".
    screen->DspGraph(3, kNumbers3, 10, 1);
    // In print form the bars collapse to one set with bare digit labels.
    EXPECT_EQ(screen->Graph3->Values().size(), 1u);
    EXPECT_EQ(screen->Graph3->Labels().front(), QStringLiteral("0"));
}

// The pies of pages 3 and 4, each slice checked against counts made by hand
// over the last 10 draws (991 to 1000) written here.
TEST_F(GraphScreen, PatternPiesSliceBySlice) {
    // Rewrites draws 991..1000 of both games so that the pie slices can be counted by hand.
    const DataFolder folder(rig.temp.Path());
    const std::pair<GameKind, std::vector<int>> games[] = {
        {kNumbers3, {123, 121, 555, 337, -1, 733, 908, 889, 111, 204}},
        {kNumbers4, {1234, 1122, 1211, 7777, 5678, 3904, 4341, 2022, 8123, 1213}},
    };
    for (const auto& [kind, last10] : games) {
        LotteryTables tables;
        tables.LoadResults(folder, kind, TableSizing::FileSize);
        // Starts from the loaded records, so only the number of each rewritten draw changes.
        std::vector<TousenRecord> rows(tables.TousenTable.begin(), tables.TousenTable.begin() + tables.TousenCount);
        // Index 990 + i is draw 991 + i. For kNumbers3, draw 995 becomes -1, so only 9 of the 10
        // draws have a result.
        for (int i = 0; i < 10; ++i) rows[static_cast<std::size_t>(990 + i)].Number = static_cast<std::int16_t>(last10[i]);
        ASSERT_FALSE(ReplaceDataFile(folder, ResultFileName(kind), PackTousenFile(rows)));
    }
    struct Case {
        GameKind kind;
        int page;
        std::vector<double> values;
        QStringList labels;
    };
    // Each slice is labelled with its share of the whole.
    const Case cases[] = {
        // 123, 908, 204: all different; 121, 337, 733, 889: twice; 555, 111: three times.
        {kNumbers3, 3, {3, 4, 2},
         {QStringLiteral("全て異なる(33.3%)"), QStringLiteral("２桁同一(44.4%)"), QStringLiteral("３桁同一(22.2%)")}},
        // The pairs around draw 995 are skipped. Without a digit carried over:
        // 121-555, 555-337, 733-908, 889-111, 111-204; with: 123-121, 908-889.
        {kNumbers3, 4, {5, 2}, {QStringLiteral("なし(71.4%)"), QStringLiteral("あり(28.6%)")}},
        // 1234, 5678, 3904, 8123: all different; 1122, 4341, 1213: twice; 1211,
        // 2022: three times; 7777: all four.
        {kNumbers4, 3, {4, 3, 2, 1},
         {QStringLiteral("全て異なる(40.0%)"), QStringLiteral("２桁同一(30.0%)"), QStringLiteral("３桁同一(20.0%)"),
          QStringLiteral("４桁同一(10.0%)")}},
        // Without: 1211-7777, 5678-3904, 4341-2022; with the six other pairs.
        {kNumbers4, 4, {3, 6}, {QStringLiteral("なし(33.3%)"), QStringLiteral("あり(66.7%)")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "game " << c.kind << ", page " << c.page);
        // Switching the game reloads its results; switch twice to reload the same game.
        ClickChild(screen, "NumbersKindChange");
        if (Shell().gameKind != c.kind) ClickChild(screen, "NumbersKindChange");
        ASSERT_EQ(Shell().gameKind, c.kind);
        Page(c.page);
        // A reload resets the range to the last 10 draws.
        ASSERT_EQ(screen->GraphDrawCount, 10);
        ASSERT_TRUE(screen->Graph2->isVisible());
        // For kNumbers3 page 3 the slices are 3, 4 and 2 draws out of 9: 3/9 gives 33.3% and 4/9
        // gives 44.4%. On page 4, 5/7 gives 71.4%.
        const auto values = screen->Graph2->Values();
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0], c.values);
        EXPECT_EQ(screen->Graph2->Labels(), c.labels);
    }
}

TEST_F(GraphScreen, PairsPageOfTheSingleDraw337) {
    // Page 5 in range mode 6, the typed range.
    Page(5);
    Mode(6);
    screen->NumTextSt->setText(QStringLiteral("1000"));
    screen->NumTextEd->setText(QStringLiteral("1000"));
    // Calls the 200 ms check directly rather than waiting for the timer.
    screen->Timer1_Timer();
    const auto values = screen->Graph1->Values();
    ASSERT_EQ(values.size(), 3u);
    const QStringList labels = screen->Graph1->Labels();
    ASSERT_EQ(labels.size(), 10);
    EXPECT_EQ(labels[0], QStringLiteral("｢3｣と｢3｣"));
    EXPECT_EQ(labels[1], QStringLiteral("｢3｣と｢7｣"));
    // Draw 1000 of kNumbers3 was fixed at 337. Only the two pairs labelled first count 1; the
    // other eight rows stay 0.
    EXPECT_EQ(values[2][0], 1);
    EXPECT_EQ(values[2][1], 1);
    for (int r = 2; r < 10; ++r) EXPECT_EQ(values[2][r], 0);
}

TEST_F(GraphScreen, CustomRangesAndModeArrows) {
    ClickChild(screen, "ImageLeft");  // from mode 0 to mode 6
    EXPECT_EQ(screen->GraphRangeMode, 6);
    // Mode 6 shows the range boxes and starts the check timer.
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("SSPanel1"))->isVisible());
    EXPECT_TRUE(screen->Timer1->isActive());
    struct Case {
        const char* first;
        const char* last;
        int from, to;
    };
    // Each case gives the start and end boxes and the range the screen settles on. A reversed
    // range is swapped. An empty, negative or non-numeric start becomes 1. An empty end becomes
    // draw 1000, the latest past draw. "2.5" reads as 2.
    const Case cases[] = {{"120", "100", 100, 120}, {"", "50", 1, 50}, {"-5", "30", 1, 30}, {"900", "", 900, 1000},
                          {"abc", "7", 1, 7}, {"2.5", "4", 2, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        screen->NumTextSt->setText(QString::fromLatin1(c.first));
        screen->NumTextEd->setText(QString::fromLatin1(c.last));
        // The 200 ms check draws the typed range by itself.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return screen->GraphCustomStart == c.from && screen->GraphCustomEnd == c.to; }, 10000));
        ExpectDigitSets(Counts(kNumbers3, Range(c.from, c.to)), kNumbers3);
        EXPECT_EQ(screen->GraphNextDraw, 1001);  // put back after the drawing
    }
    ClickChild(screen, "NumbersKindChange");  // the same typed range for the other game
    // The last case's range, 2..4, stays in the boxes and is drawn for the other game.
    ExpectDigitSets(Counts(kNumbers4, Range(2, 4)), kNumbers4);

    ClickChild(screen, "ImageRight");  // from mode 6 to mode 0
    EXPECT_EQ(screen->GraphRangeMode, 0);
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("SSPanel1"))->isVisible());
    EXPECT_FALSE(screen->Timer1->isActive());
    // Leaving mode 6 hides the boxes, stops the timer and returns to the last 10 draws.
    EXPECT_EQ(screen->GraphDrawCount, 10);
}

TEST_F(GraphScreen, RangeBoxKeys) {
    ClickChild(screen, "ImageLeft");  // mode 6: the boxes show
    // Activates the window so that key events and focus reach the box.
    QApplication::setActiveWindow(screen);
    struct Case {
        const char* what;
        const char* start;
        int selectFrom, selectLength;  // selection, or the cursor at selectFrom when the length is 0
        TypingStep step;
        const char* text;  // the box's text afterwards
        bool keepsFocus;
    };
    // The box keeps at most four characters, so a fifth digit is dropped. Typing over a selection
    // replaces it. Tab moves the focus away. Full-width digits, typed or committed by an input
    // method, become ASCII digits. Input-method text that would pass four characters is dropped
    // whole.
    const Case cases[] = {
        {"a digit", "12", 2, 0, {Qt::Key_3, u"3"}, "123", true},
        {"a fifth character", "1234", 4, 0, {Qt::Key_5, u"5"}, "1234", true},
        {"a digit over the selection", "1234", 1, 2, {Qt::Key_9, u"9"}, "194", true},
        {"Delete as X sends it", "1234", 0, 0, {Qt::Key_Delete, u"\x7f"}, "234", true},
        {"Backspace", "1234", 4, 0, {Qt::Key_Backspace, u"\b"}, "123", true},
        {"Tab", "1234", 4, 0, {Qt::Key_Tab, u"\t"}, "1234", false},
        {"a full-width digit", "12", 2, 0, {0, u"５"}, "125", true},
        {"an input method's full-width digits", "", 0, 0, {0, u"１２０", true}, "120", true},
        {"an input method's digits past four", "123", 3, 0, {0, u"４５", true}, "123", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the start box is driven by keys.
        QLineEdit* box = screen->NumTextSt;
        box->setFocus();
        box->setText(QString::fromLatin1(c.start));
        if (c.selectLength > 0) {
            box->setSelection(c.selectFrom, c.selectLength);
        } else {
            box->setCursorPosition(c.selectFrom);
        }
        // Apply from KeyEvents sends the step: either a key with its text, or input-method text
        // when marked.
        Apply(box, c.step);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(box->hasFocus(), c.keepsFocus);
    }
    // Full-width digits, typed or pasted, read as digits.
    screen->NumTextSt->setText(QStringLiteral("１２０"));
    screen->NumTextEd->setText(QStringLiteral("１００"));
    int first = 0, last = 0;
    // NormalizeCustomRange both converts the digits and orders the ends: boxes holding 120 and 100
    // give 100..120.
    screen->NormalizeCustomRange(first, last);
    EXPECT_EQ(first, 100);
    EXPECT_EQ(last, 120);
}

// A calendar past draw 10000: the range boxes show the latest past draw whole,
// and the custom range keeps it.
TEST(GraphScreenLongHistory, RangeBoxesShowFiveDigitDraws) {
    // This test uses its own rig, because the fixture's 1000 results would not reach five-digit
    // draws.
    ShellRig rig;
    const DataFolder folder(rig.temp.Path());
    std::vector<double> calendar;
    for (int k = 1; k <= 10060; ++k) calendar.push_back(kFirstDate + k);
    ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(calendar)));
    std::vector<TousenRecord> rows;
    for (int k = 1; k <= 10050; ++k) {
        // k % 1000 keeps the numbers three digits long, while the draw numbers pass 10000 and
        // still fit std::int16_t.
        rows.push_back({static_cast<std::int16_t>(k), kFirstDate + k, static_cast<std::int16_t>(k % 1000), 1, 1, 1, 1, 0});
    }
    ASSERT_FALSE(ReplaceDataFile(folder, ResultFileName(kNumbers3), PackTousenFile(rows)));
    // Today is draw 10051, so the latest past draw is 10050.
    Shell().today = kFirstDate + 10051;
    Shell().screenFactory = &MakeMainScreen;
    MainForm* menu = rig.StartUp();
    ClickChild(menu, "CmdButton2");
    auto* screen = qobject_cast<GraphForm*>(menu->OpenScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GraphNextDraw, 10051);
    for (QLineEdit* box : {screen->NumTextSt, screen->NumTextEd}) {
        EXPECT_EQ(box->text(), QStringLiteral("10050"));
        // The text must be narrower than the box, less 4 pixels, so that no digit is scrolled out
        // of view.
        EXPECT_LT(QFontMetrics(box->font()).horizontalAdvance(box->text()), box->width() - 4);  // all of it in view
    }
    ClickChild(screen, "ImageLeft");  // mode 6
    // Mode 6 and a direct check: the custom range takes 10050 from both boxes.
    screen->Timer1_Timer();
    EXPECT_EQ(screen->GraphCustomStart, 10050);
    EXPECT_EQ(screen->GraphCustomEnd, 10050);
}

TEST_F(GraphScreen, PageArrowsWrap) {
    // Left from page 0 wraps to page 5, and right from page 5 wraps back to 0. Each click plays
    // sound 11, so two in all.
    ClickChild(screen, "ImageTitleLeft");
    EXPECT_EQ(screen->GraphPage, 5);
    ClickChild(screen, "ImageTitleRight");
    EXPECT_EQ(screen->GraphPage, 0);
    EXPECT_EQ(rig.sound.Count(11), 2);
    // Pages 0 to 5 each have a title.
    for (int page = 0; page < 6; ++page) EXPECT_FALSE(GraphForm::PageTitle(page).isEmpty());
}

}  // namespace
