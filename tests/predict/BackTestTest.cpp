/*
 * Tests the back-test on NUMBERS3 and NUMBERS4 data. It checks how CheckHit judges one proposal
 * against a result and how report lines are encoded in code page 932. It runs BackTest3, BackTest4
 * and RunBackTest over a generated history in a temporary folder, and checks the text summary. The
 * run tests rebuild the expected report on their own: they call the same prediction method for
 * each tested draw, pass every proposal through CheckHit, and compare the result byte for byte
 * with the written file. BackTestRun writes the history and loads its calendar before any run.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "BackTest.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "SampleHistory.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// UTF-8 to code page 932 through the C library, independent of our constants.
std::string ToCp932(const std::string& utf8) {
    // The converter is the C library's, so the expected bytes do not come from the code under
    // test. A failed open or conversion is reported without stopping the test.
    iconv_t cd = iconv_open("CP932", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    // The output buffer is twice the input size, which leaves room for the converted text.
    std::string in = utf8, out(utf8.size() * 2, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    EXPECT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<std::size_t>(-1));
    iconv_close(cd);
    // outLeft counts the bytes not written, so cutting them leaves only the converted text.
    out.resize(out.size() - outLeft);
    return out;
}

// The file is read in binary so the \r\n line ends are compared as they were written.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three-digit numbers compare with leading zeros, so 47 against 740 is a box (047) and 947 is a
// mini (same last two digits). 112 against 122 has a different digit multiset and no hit. A
// winning -1 never hits. NUMBERS4 has no mini, and 7 against 7000 is a box (0007). Kind 5 hits
// nothing.
TEST(CheckHit, StraightBoxAndMini) {
    struct Case {
        GameKind kind;
        int winning, proposed;
        bool straight, box, mini;
    };
    const Case cases[] = {
        {3, 47, 47, true, true, true},    {3, 47, 740, false, true, false}, {3, 47, 947, false, false, true},
        {3, 112, 121, false, true, false}, {3, 112, 122, false, false, false}, {3, 0, 0, true, true, true},
        {3, -1, 1, false, false, false},  {3, -1, 0, false, false, false},  {4, 1234, 4321, false, true, false},
        {4, 1234, 1234, true, true, false}, {4, 7, 7000, false, true, false}, {4, 1122, 2211, false, true, false},
        {4, 1122, 1222, false, false, false}, {4, -1, 1, false, false, false}, {5, 47, 47, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << ": " << c.winning << " vs " << c.proposed);
        // The flags start at 1 to prove CheckHit overwrites each of them.
        std::int16_t straight = 1, box = 1, mini = 1;
        CheckHit(c.kind, c.winning, c.proposed, straight, box, mini);
        // A hit is reported as -1 and a miss as 0.
        EXPECT_EQ(straight, c.straight ? -1 : 0);
        EXPECT_EQ(box, c.box ? -1 : 0);
        EXPECT_EQ(mini, c.mini ? -1 : 0);
    }
}

TEST(BackTestLine, CodePage932WithMarksAndClosingSpace) {
    // Each line holds the draw, the marker, two spaces and the unpadded number, then each hit mark
    // followed by two spaces, and a final space before \r\n.
    EXPECT_EQ(BackTestLine(600, 7, true, true, true), ToCp932("600回  7ｽﾄﾚｰﾄ  ﾎﾞｯｸｽ  ﾐﾆ   \r\n"));
    EXPECT_EQ(BackTestLine(523, 407, false, true, false), ToCp932("523回  407ﾎﾞｯｸｽ   \r\n"));
    EXPECT_EQ(BackTestLine(300, 1234, false, true, false), ToCp932("300回  1234ﾎﾞｯｸｽ   \r\n"));
    EXPECT_EQ(BackTestLine(9, 47, false, false, true), ToCp932("9回  47ﾐﾆ   \r\n"));
}

class BackTestRun : public testing::Test {
protected:
    // Results for draws dated before `resultsBefore`; the calendar runs 40 days past it.
    void WriteHistory(const char* firstDraw, const char* resultsBefore) {
        SampleHistoryOptions options;
        options.firstDraw = *ParseDate(firstDraw);
        options.resultsBefore = *ParseDate(resultsBefore);
        // The calendar runs past the last result, so some tested draws have no result.
        options.calendarEnd = options.resultsBefore + 40;
        // A fixed seed makes the history reproducible.
        options.seed = 11;
        history = MakeSampleHistory(options);
        ASSERT_FALSE(WriteSampleHistory(folder, history));
        tables.LoadCalendar(folder);
    }

    // Members are initialized in declaration order, which the fixture relies on: folder uses
    // temp's path, and stats and engine take tables.
    TempFolder temp;
    DataFolder folder{temp.Path()};
    SampleHistory history;
    LotteryTables tables;
    StatsEngine stats{tables};
    PredictionEngine engine{tables, stats};
};

TEST_F(BackTestRun, ReportsEveryHitOfEveryTestedDraw) {
    WriteHistory("2000-01-03", "2001-09-01");  // about 430 draws with results
    const double today = *ParseDate("2001-10-01");  // some 20 draws past the results
    // next is the draw that FindNextDraw finds for today. The runs test up to the draw before it.
    const int next = FindNextDraw(tables.TyusenDates, tables.TyusenCount, today);
    // The marker 77 shows whether a run overwrites the next draw index.
    tables.NextDrawIndex = 77;

    for (const GameKind kind : {kNumbers3, kNumbers4}) {
        SCOPED_TRACE(kind);
        const bool three = kind == kNumbers3;
        const BackTestResult result =
            three ? BackTest3(engine, tables, folder, today) : BackTest4(engine, tables, folder, today);
        ASSERT_FALSE(result.error) << result.error.message();
        const BackTestSummary& s = result.summary;
        EXPECT_EQ(s.report, temp.Path() / (three ? "YOSO_RESULT.dat" : "YOSO_RESULT4.dat"));
        // NUMBERS3 testing starts at draw 200 and NUMBERS4 at 100.
        EXPECT_EQ(s.firstDraw, three ? 200 : 100);
        EXPECT_EQ(s.lastDraw, next - 1);
        // The test range is inclusive: draws firstDraw to next − 1.
        EXPECT_EQ(s.tested, next - s.firstDraw);
        // Draws past the last record are tested but have no result to hit.
        EXPECT_EQ(s.withResult, tables.TousenCount - s.firstDraw + 1);
        // BackTest3 runs first in the loop and sets the index; BackTest4 must leave it at next −
        // 1.
        EXPECT_EQ(tables.NextDrawIndex, next - 1);  // set by BackTest3, kept by BackTest4

        // Recompute every hit from the proposals and the results.
        std::string expected;
        int lines = 0;
        for (int c = s.firstDraw; c <= s.lastDraw; ++c) {
            YosoNumbers numbers{};
            if (three) {
                // Proposals are made for every tested draw before the draws without a result are
                // skipped.
                engine.PredictBox(c, true, numbers);
            } else {
                engine.PredictNumbers4(c, numbers);
            }
            if (c > tables.TousenCount) continue;
            // Draw numbers start at 1 and the table at 0.
            const int winning = tables.TousenTable[static_cast<std::size_t>(c - 1)].Number;
            for (const int p : numbers) {
                std::int16_t st, bx, mn;
                CheckHit(kind, winning, p, st, bx, mn);
                if (st || bx || mn) {
                    // NUMBERS3 lines name the proposal and NUMBERS4 lines the winning number.
                    expected += BackTestLine(c, three ? p : winning, st, bx, mn);
                    ++lines;
                }
            }
        }
        // At least one hit is required, so the comparison below checks real lines.
        EXPECT_GT(lines, 0);
        EXPECT_EQ(s.reportLines, lines);
        EXPECT_EQ(ReadAll(s.report), expected);
    }
}

// A method, a range and a callback that stops the run: the report holds the
// lines of exactly the draws tested, by that method, and the summary lists them.
TEST_F(BackTestRun, OptionsChooseTheMethodTheRangeAndWhereToStop) {
    WriteHistory("2000-01-03", "2001-01-01");  // about 260 draws with results
    const double today = *ParseDate("2001-01-20");
    const int next = FindNextDraw(tables.TyusenDates, tables.TyusenCount, today);
    struct Case {
        GameKind kind;
        int method;
        std::optional<int> first, last;
        int stopAfter;  // 0: never
        int wantFirst, wantLast, wantMethod;
    };
    // Method 0 means the default: zorome for NUMBERS3 and straight for NUMBERS4. A NUMBERS4 box
    // request also reports straight. A first draw of -5 clamps to 1 and a last of 5000 to next −
    // 1. Stopping after 7 tests draws 200 to 206. First 120 with last 110 gives the empty range
    // 120 to 119, with nothing tested.
    const Case cases[] = {
        {kNumbers3, 0, {}, {}, 0, 200, next - 1, kMethodZorome},
        {kNumbers3, kMethodStraight, 150, 190, 0, 150, 190, kMethodStraight},
        {kNumbers3, kMethodBox, -5, 30, 0, 1, 30, kMethodBox},
        {kNumbers3, kMethodZorome, {}, {}, 7, 200, 206, kMethodZorome},
        {kNumbers4, 0, 150, 5000, 0, 150, next - 1, kMethodStraight},
        {kNumbers4, kMethodBox, {}, {}, 1, 100, 100, kMethodStraight},
        {kNumbers4, 0, 120, 110, 0, 120, 119, kMethodStraight},  // an empty range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " method " << c.method << " stop " << c.stopAfter);
        const bool three = c.kind == kNumbers3;
        BackTestOptions options;
        options.method = c.method;
        options.firstDraw = c.first;
        options.lastDraw = c.last;
        std::vector<std::pair<int, int>> calls;
        // Returning false once done reaches stopAfter stops the run; the draw just done still
        // counts as tested.
        options.progress = [&](int done, int total) {
            calls.emplace_back(done, total);
            return c.stopAfter == 0 || done < c.stopAfter;
        };
        const BackTestResult result = RunBackTest(engine, tables, folder, today, c.kind, options);
        ASSERT_FALSE(result.error) << result.error.message();
        const BackTestSummary& s = result.summary;
        EXPECT_EQ(s.firstDraw, c.wantFirst);
        EXPECT_EQ(s.lastDraw, c.wantLast);
        EXPECT_EQ(s.method, c.wantMethod);
        const int tested = c.wantLast - c.wantFirst + 1;
        EXPECT_EQ(s.tested, tested);
        EXPECT_EQ(s.stopped, c.stopAfter != 0);
        // The callback is called once per tested draw.
        ASSERT_EQ(calls.size(), static_cast<std::size_t>(tested));
        if (tested > 0) {
            EXPECT_EQ(calls.back().first, tested);
        }
        // The total passed is the size of the requested range, with the last draw clamped to next
        // − 1, even when the run stops early.
        const int rangeSize = std::min(c.last.value_or(next - 1), next - 1) - c.wantFirst + 1;
        for (const auto& call : calls) EXPECT_EQ(call.second, rangeSize);
        // The stop note appears in the text exactly when the run was stopped.
        EXPECT_EQ(FormatBackTestSummary(s).find("before the run was stopped") != std::string::npos, s.stopped);

        // The lines and the per-draw hits recomputed from the method's proposals.
        std::string expected;
        ASSERT_EQ(s.draws.size(), static_cast<std::size_t>(tested));
        for (int d = c.wantFirst; d <= c.wantLast; ++d) {
            YosoNumbers numbers{};
            if (!three) {
                engine.PredictNumbers4(d, numbers);
            } else if (c.wantMethod == kMethodStraight) {
                engine.PredictStraightMini(d, numbers);
            } else {
                engine.PredictBox(d, c.wantMethod == kMethodZorome, numbers);
            }
            const BackTestDraw& draw = s.draws[static_cast<std::size_t>(d - c.wantFirst)];
            EXPECT_EQ(draw.draw, d);
            // A draw past the last record has -1 as its winning number, which CheckHit never
            // counts as a hit.
            const int winning = d <= tables.TousenCount ? tables.TousenTable[static_cast<std::size_t>(d - 1)].Number : -1;
            EXPECT_EQ(draw.winning, winning);
            EXPECT_EQ(draw.withResult, winning >= 0);
            bool straight = false, box = false, mini = false;
            for (const int p : numbers) {
                std::int16_t st, bx, mn;
                CheckHit(c.kind, winning, p, st, bx, mn);
                if (st || bx || mn) expected += BackTestLine(d, three ? p : winning, st, bx, mn);
                // The flags for a draw are set if any of its proposals hit that way.
                straight |= st != 0;
                box |= bx != 0;
                mini |= mn != 0;
            }
            EXPECT_EQ(draw.straight, straight);
            EXPECT_EQ(draw.box, box);
            EXPECT_EQ(draw.mini, mini);
        }
        EXPECT_EQ(ReadAll(s.report), expected);
    }
}

// BackTest4 run on its own must not touch the next draw index.
TEST_F(BackTestRun, NumbersFourLeavesTheNextDrawAlone) {
    WriteHistory("2000-01-03", "2000-08-01");
    tables.NextDrawIndex = 77;
    const BackTestResult result = BackTest4(engine, tables, folder, *ParseDate("2000-08-01"));
    ASSERT_FALSE(result.error);
    EXPECT_EQ(tables.NextDrawIndex, 77);
    EXPECT_GT(result.summary.tested, 0);
}

TEST_F(BackTestRun, NothingToTestLeavesAnEmptyReport) {
    // Fewer than 200 draws exist, so NUMBERS3 has nothing to test from draw 200.
    WriteHistory("2000-01-03", "2000-03-01");  // fewer than 200 draws
    // A stale report is written first, so the run must be seen to truncate it.
    std::ofstream(temp.Path() / "YOSO_RESULT.dat") << "old report";
    const BackTestResult result = BackTest3(engine, tables, folder, *ParseDate("2000-03-01"));
    ASSERT_FALSE(result.error);
    EXPECT_EQ(result.summary.tested, 0);
    EXPECT_EQ(ReadAll(temp.Path() / "YOSO_RESULT.dat"), "");
    EXPECT_NE(FormatBackTestSummary(result.summary).find("no draw to test"), std::string::npos);
}

TEST_F(BackTestRun, AReportThatCannotBeWrittenIsAnError) {
    WriteHistory("2000-01-03", "2001-01-01");
    // The report sits in a folder that does not exist. The write fails, and the summary still
    // names the path.
    const auto report = temp.Path() / "missing-folder" / "report.dat";
    const BackTestResult result = BackTest3(engine, tables, folder, *ParseDate("2001-01-01"), report);
    EXPECT_TRUE(result.error);
    EXPECT_EQ(result.summary.report, report);
}

TEST_F(BackTestRun, ChanceOfTenRandomNumbersOnOneDraw) {
    WriteHistory("2000-01-03", "2000-12-01");
    // Test exactly draw 200: make "today" the date of draw 201.
    const double today = tables.TyusenDates[200];
    std::vector<TousenRecord> records = history.numbers3;
    // Record 199 is draw 200, and its number 123 has three distinct digits.
    records[199].Number = 123;
    ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(records)));
    const BackTestResult result = BackTest3(engine, tables, folder, today);
    ASSERT_EQ(result.summary.tested, 1);
    // chance(m) is the probability that ten distinct random numbers out of 1000 include at least
    // one of m matching numbers. For m = 1 it is 1 − 990/1000 = 0.01.
    auto chance = [](int matching) {
        double none = 1;
        for (int i = 0; i < 10; ++i) none *= (1000.0 - matching - i) / (1000.0 - i);
        return 1 - none;
    };
    EXPECT_DOUBLE_EQ(result.summary.chanceStraight, 0.01);
    EXPECT_DOUBLE_EQ(result.summary.chanceBox, chance(6));  // 123 in any of six orders
    // Ten numbers share the last two digits of 123.
    EXPECT_DOUBLE_EQ(result.summary.chanceMini, chance(10));
    const std::string text = FormatBackTestSummary(result.summary);
    EXPECT_NE(text.find("draws 200 to 200, 1 tested, 1 with a result"), std::string::npos) << text;
    // 0.01 of a draw over one draw prints as 0.0 draws and 1.00%.
    EXPECT_NE(text.find("ten random numbers: 0.0 draws (1.00%)"), std::string::npos) << text;
}

// Each report line names the tested record's own draw number (Kaisu), even
// where that differs from the record's place in the file.
TEST(BackTestReport, LinesGiveEachRecordsOwnDrawNumber) {
    struct Game {
        GameKind kind;
        int start;  // the first draw tested
    };
    for (const Game game : {Game{kNumbers3, 200}, Game{kNumbers4, 100}}) {
        SCOPED_TRACE(game.kind);
        const bool three = game.kind == kNumbers3;
        const int tested = 12;
        // Twelve draws are tested: start to start + 11.
        const int records = game.start + tested - 1;
        // Odd draws carry a draw number 20000 above their place in the file.
        auto kaisuOf = [](int draw) { return draw % 2 ? draw + 20000 : draw; };

        TempFolder temp;
        const DataFolder folder(temp.Path());
        std::vector<double> calendar;
        // The calendar holds three dates past the last record. TyusenCount leaves out the trailing
        // 0.0 entry added next.
        for (int k = 1; k <= records + 3; ++k) calendar.push_back(40000.0 + k);
        LotteryTables tables;
        StatsEngine stats(tables);
        PredictionEngine engine(tables, stats);
        engine.gameKind = game.kind;
        tables.TyusenDates = calendar;
        tables.TyusenDates.push_back(0.0);
        tables.TyusenCount = static_cast<std::int32_t>(calendar.size());
        // Draws before the test: numbers spread over the digits. Each tested draw
        // is won by the fourth of the numbers proposed for it from the draws
        // before, so that every tested draw has at least one hit.
        std::vector<TousenRecord> history;
        std::string expected;
        for (int k = 1; k <= records; ++k) {
            int winning = three ? (k * 379) % 1000 : (k * 7919) % 10000;
            if (k >= game.start) {
                // The tables hold only the draws before k, plus an empty record after them, so the
                // proposals come from earlier draws alone.
                tables.TousenTable = history;
                tables.TousenTable.push_back(TousenRecord{});
                tables.TousenCount = static_cast<std::int32_t>(history.size());
                tables.NextDrawIndex = k;
                YosoNumbers numbers{};
                if (three) {
                    engine.PredictBox(k, true, numbers);
                } else {
                    engine.PredictNumbers4(k, numbers);
                }
                // Taking the fourth proposal as the winner gives every tested draw a straight hit.
                winning = numbers[3];
                // The expected lines, by plain digit comparisons.
                const int width = three ? 3 : 4;
                char w[8];
                // The numbers are zero-padded to the game's width, so 47 compares as 047. Sorted
                // digits then decide a box.
                std::snprintf(w, sizeof w, "%0*d", width, winning);
                std::string wSorted = w;
                std::sort(wSorted.begin(), wSorted.end());
                for (const int proposed : numbers) {
                    char p[8];
                    std::snprintf(p, sizeof p, "%0*d", width, proposed);
                    std::string pSorted = p;
                    std::sort(pSorted.begin(), pSorted.end());
                    const bool straight = proposed == winning;
                    const bool box = pSorted == wSorted;
                    // A mini compares the text from its second character on, so only three-digit
                    // numbers can have one.
                    const bool mini = three && std::string(p + 1) == std::string(w + 1);
                    if (!straight && !box && !mini) continue;
                    expected += std::to_string(kaisuOf(k)) + "回  " + std::to_string(three ? proposed : winning) +
                                (straight ? "ｽﾄﾚｰﾄ  " : "") + (box ? "ﾎﾞｯｸｽ  " : "") + (mini ? "ﾐﾆ  " : "") +
                                " \r\n";
                }
            }
            history.push_back({static_cast<std::int16_t>(kaisuOf(k)), 40000.0 + k, static_cast<std::int16_t>(winning),
                               90000, 15000, 50000, 7500, three ? 9000 : 0});
        }
        ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(calendar)));
        ASSERT_FALSE(ReplaceDataFile(folder, three ? "Tousen.Dat" : "Tousen4.Dat", PackTousenFile(history)));
        // Draw start + 1 is odd for both games, so its changed number must be among the expected
        // lines.
        ASSERT_NE(expected.find(std::to_string(game.start + 1 + 20000) + "回  "), std::string::npos);

        // Today is the date of the draw after the last record.
        const double today = 40000.0 + records + 1;
        tables.LoadCalendar(folder);
        const BackTestResult result = three ? BackTest3(engine, tables, folder, today) : BackTest4(engine, tables, folder, today);
        ASSERT_FALSE(result.error);
        EXPECT_EQ(result.summary.tested, tested);
        EXPECT_EQ(result.summary.straightDraws, tested);
        // The expected text is built in UTF-8 and converted before the comparison.
        EXPECT_EQ(ReadAll(result.summary.report), ToCp932(expected));
    }
}

// The summary's rates are the draws with a hit out of the draws with a result.
TEST(BackTestReport, SummaryRatesAreOutOfTheDrawsWithAResult) {
    // Rates are out of the 40 draws with a result: 3/40 = 7.50%, 7/40 = 17.50% and 22/40 = 55.00%.
    // The chance counts 0.4, 1.5 and 3.8 become 1.00%, 3.75% and 9.50%.
    BackTestSummary s;
    s.kind = kNumbers3;
    s.firstDraw = 200;
    s.lastDraw = 249;
    s.tested = 50;
    s.withResult = 40;
    s.straightDraws = 3;
    s.boxDraws = 7;
    s.miniDraws = 22;
    s.chanceStraight = 0.4;
    s.chanceBox = 1.5;
    s.chanceMini = 3.8;
    s.reportLines = 33;
    s.report = "r.dat";
    EXPECT_EQ(FormatBackTestSummary(s),
              "NUMBERS3 back-test (box, repeated digit only): draws 200 to 249, 50 tested, 40 with a result.\n"
              "  straight: 3 draws (7.50%, 95% interval 1.57%-20.39%); ten random numbers: 0.4 draws (1.00%)\n"
              "  box:      7 draws (17.50%, 95% interval 7.34%-32.78%); ten random numbers: 1.5 draws (3.75%)\n"
              "  mini:     22 draws (55.00%, 95% interval 38.49%-70.74%); ten random numbers: 3.8 draws (9.50%)\n"
              "The rate of ten random numbers lies outside the 95% interval of straight (hit more often), box (hit "
              "more often), mini (hit more often), so over these draws the method differed from chance there, yet "
              "past hits do not foresee future draws.\n"
              "Report: r.dat (33 lines)\n");
    // For NUMBERS4 the mini line disappears. 1/8 gives 12.50% with the singular "draw", 7/8 gives
    // 87.50%, and 0.02/8 shows as 0.0 draws and 0.25%.
    s.kind = kNumbers4;
    s.straightDraws = 1;
    s.withResult = 8;
    s.chanceStraight = 0.02;
    s.chanceBox = 0.5;
    const std::string four = FormatBackTestSummary(s);
    EXPECT_NE(four.find("  straight: 1 draw (12.50%, 95% interval 0.32%-52.65%); ten random numbers: 0.0 draws (0.25%)\n"
                        "  box:      7 draws (87.50%, 95% interval 47.35%-99.68%); ten random numbers: 0.5 draws (6.25%)\n"
                        "The rate of ten random numbers lies outside"),
              std::string::npos)
        << four;
}

}  // namespace
