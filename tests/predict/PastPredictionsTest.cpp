/*
 * Tests the hit-chance arithmetic and the replay of past predictions. DistinctOrders and
 * ChanceOfTenRandom are compared with brute-force permutation counts and a binomial formula, and
 * HitRateInterval with exact reference intervals. CompareWithChance and ChanceSentence turn a hit
 * count and the summed random chance into a verdict and its wording. RunPastPredictions predicts
 * each of the last N drawn results from only the draws before it, and is checked row by row
 * against a fresh engine and CheckHit, then as a whole against BackTest3/BackTest4 on a generated
 * sample history.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "BackTest.h"
#include "EngineRig.h"
#include "HitChance.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "PastPredictions.h"
#include "SampleHistory.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// Winning numbers of a small history, spread over the game's range.
std::vector<int> Numbers(int count, GameKind kind) {
    std::vector<int> numbers;
    const int total = IsNumbers3(kind) ? 1000 : 10000;
    // The spread is a fixed formula of k, so runs are repeatable. Results may repeat and are not
    // sorted.
    for (int k = 1; k <= count; ++k) numbers.push_back((k * 7919 + k * k * 31) % total);
    return numbers;
}

// The chance that ten distinct random numbers include one of `matching`:
// 1 - C(total - matching, 10) / C(total, 10), through log-binomials.
double TenRandomHit(int total, int matching) {
    // lgamma(n + 1) is log n!, so a ratio of binomials is exp of a difference without ever forming
    // the factorials. For total 1000 and one matching number, C(999,10)/C(1000,10) = 990/1000, so
    // the chance is 0.01.
    auto logChoose = [](int n, int k) {
        return std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0);
    };
    return 1.0 - std::exp(logChoose(total - matching, 10) - logChoose(total, 10));
}

// Pads with leading zeros to the game's width, then counts distinct permutations by stepping
// next_permutation from the sorted digits. 112 gives 3, and 7 at width 4 ("0007") gives 4.
int Orders(int winning, int width) {
    std::string digits = std::to_string(winning);
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    std::set<std::string> orders;
    std::sort(digits.begin(), digits.end());
    do orders.insert(digits);
    while (std::next_permutation(digits.begin(), digits.end()));
    return static_cast<int>(orders.size());
}

// Straight has one matching number and box has one per distinct order. Mini, for NUMBERS3, has the
// 10 numbers sharing the last two digits, and it is always 0 for NUMBERS4.
TEST(HitChance, AgreesWithTheBinomialCount) {
    for (const auto& [kind, winning] :
         {std::pair{kNumbers3, 123}, std::pair{kNumbers3, 112}, std::pair{kNumbers3, 777},
          std::pair{kNumbers4, 1234}, std::pair{kNumbers4, 1123}, std::pair{kNumbers4, 7},
          std::pair{kNumbers4, 1122}}) {
        SCOPED_TRACE(winning);
        const int width = DigitCount(kind), total = IsNumbers3(kind) ? 1000 : 10000;
        EXPECT_EQ(DistinctOrders(kind, winning), Orders(winning, width));
        const TenRandomChance chance = ChanceOfTenRandom(kind, winning);
        EXPECT_NEAR(chance.straight, TenRandomHit(total, 1), 1e-9);
        EXPECT_NEAR(chance.box, TenRandomHit(total, Orders(winning, width)), 1e-9);
        EXPECT_NEAR(chance.mini, IsNumbers3(kind) ? TenRandomHit(total, 10) : 0.0, 1e-9);
    }
}

// Exact (Clopper-Pearson) 95 % intervals, the reference values worked out
// through the regularized incomplete beta function at 30 digits; and the edges:
// no draw gives none, no hit starts at 0, every draw a hit ends at 1, and one
// hit (or one miss) has a closed form.
TEST(HitChance, ExactIntervalOfAHitRate) {
    struct Case {
        int hits, draws;
        bool some;
        double low, high;
    };
    const Case cases[] = {
        {0, 0, false, 0, 0},
        {1, 50, true, 0.000506227983040829, 0.10646954571149993},
        {5, 10, true, 0.18708602844739852, 0.8129139715526015},
        {81, 263, true, 0.25273674558527115, 0.36762192260135135},
        {15, 148, true, 0.05784401008344856, 0.161650490349479},
        {3, 40, true, 0.01574217985104153, 0.20386474873289898},
        {2, 8304, true, 2.9169115010080193e-05, 0.0008697513512154688},
        {0, 20, true, 0.0, 1 - std::pow(0.025, 1.0 / 20)},        // no hit: 1 - 0.025^(1/n)
        {20, 20, true, std::pow(0.025, 1.0 / 20), 1.0},           // every draw: the mirror image
        {1, 29, true, 1 - std::pow(0.975, 1.0 / 29), 0.17764429548872293},  // one hit: 1 - 0.975^(1/n)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hits << "/" << c.draws);
        const auto interval = HitRateInterval(c.hits, c.draws);
        // No draws means no rate and so no interval.
        ASSERT_EQ(interval.has_value(), c.some);
        if (!interval) continue;
        // The absolute part covers the zero ends, and the relative part keeps tiny lows such as
        // 2.9e-5 compared to seven digits.
        EXPECT_NEAR(interval->low, c.low, 1e-9 + 1e-7 * c.low);
        EXPECT_NEAR(interval->high, c.high, 1e-9 + 1e-7 * c.high);
    }
}

// `chance` is the summed random chance over the draws, so chance / draws is the random rate. The
// verdict says where that rate lies against the exact interval of hits / draws. Zero draws gives
// None.
TEST(HitChance, WhereTheRandomRateLiesAndWhatItMeans) {
    struct Case {
        int hits;
        double chance;
        int draws;
        AgainstChance verdict;
    };
    const Case cases[] = {
        {0, 0.0, 0, AgainstChance::None},
        {1, 1.0, 10, AgainstChance::Inside},
        {5, 0.5, 10, AgainstChance::MoreOften},  // 5 % against 24 %-76 %
        {0, 5.0, 10, AgainstChance::LessOften},  // 50 % against 0 %-28 %
        {3, 0.4, 40, AgainstChance::MoreOften},  // 1 % against 2.6 %-19.9 %
        {3, 1.2, 40, AgainstChance::Inside},     // 3 % against the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hits << " " << c.chance << " " << c.draws);
        EXPECT_EQ(CompareWithChance(c.hits, c.chance, c.draws), c.verdict);
    }

    struct Sentence {
        std::vector<KindAgainstChance> kinds;
        std::vector<std::string> says;
    };
    // Kinds that are all None give no text. Otherwise the text names the kinds whose random rate
    // fell outside their interval, and which way.
    const Sentence sentences[] = {
        {{{"straight", AgainstChance::None}}, {}},
        {{{"straight", AgainstChance::Inside}, {"box", AgainstChance::Inside}},
         {"inside every 95% interval", "no better than chance", "past hits do not foresee future draws."}},
        {{{"straight", AgainstChance::Inside}, {"box", AgainstChance::MoreOften}, {"mini", AgainstChance::LessOften}},
         {"outside the 95% interval of box (hit more often), mini (hit less often)", "differed from chance",
          "past hits do not foresee future draws."}},
    };
    for (const Sentence& s : sentences) {
        const std::string text = ChanceSentence(s.kinds);
        EXPECT_EQ(text.empty(), s.says.empty()) << text;
        for (const std::string& part : s.says) EXPECT_NE(text.find(part), std::string::npos) << text;
    }
}

TEST(PastPredictions, EachDrawPredictedFromTheDrawsBeforeItAndCheckedLikeCheckHit) {
    struct Case {
        GameKind kind;
        int method;
    };
    for (const Case c : {Case{kNumbers3, kMethodStraight}, Case{kNumbers3, kMethodBox},
                         Case{kNumbers3, kMethodZorome}, Case{kNumbers4, kMethodBox}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " method " << c.method);
        // 90 results, with draw 81 emptied and draws 91 and 92 without results, make 92 draws in
        // all.
        std::vector<int> numbers = Numbers(90, c.kind);
        numbers[80] = -1;                      // a draw without a result inside the range
        numbers.insert(numbers.end(), 2, -1);  // and two after the last result
        // The rig is always built as NUMBERS3, so the NUMBERS4 case shows the run switching the
        // engine's game and restoring it.
        EngineRig rig(numbers, kNumbers3);     // the run sets the game itself
        const PastPredictionReport report =
            RunPastPredictions(rig.engine, rig.tables, c.kind, c.method, 20);
        EXPECT_EQ(rig.engine.gameKind, kNumbers3);  // and puts it back

        // The tested draws end at the last draw with a result, draw 90, so the 20 rows are draws
        // 71 to 90. The empty draw 81 inside them is why only 19 have a result.
        ASSERT_EQ(report.rows.size(), 20u);
        EXPECT_EQ(report.tested, 20);
        EXPECT_EQ(report.withResult, 19);
        int straight = 0, box = 0, mini = 0;
        double chanceStraight = 0, chanceBox = 0, chanceMini = 0;
        for (std::size_t i = 0; i < report.rows.size(); ++i) {
            const PastPredictionRow& row = report.rows[i];
            EXPECT_EQ(row.draw, 71 + static_cast<int>(i));
            // Draw numbers start at 1, so draw d is numbers[d - 1].
            EXPECT_EQ(row.winning, numbers[static_cast<std::size_t>(row.draw) - 1]);

            // A fresh engine on the draws before the target proposes the same numbers.
            EngineRig fresh(std::vector(numbers.begin(), numbers.begin() + row.draw - 1), c.kind);
            YosoNumbers proposals{};
            if (!IsNumbers3(c.kind)) {
                fresh.engine.PredictNumbers4(row.draw, proposals);
            } else if (c.method == kMethodStraight) {
                fresh.engine.PredictStraightMini(row.draw, proposals);
            } else {
                fresh.engine.PredictBox(row.draw, c.method == kMethodZorome, proposals);
            }
            EXPECT_EQ(row.numbers, proposals) << row.draw;

            bool s = false, b = false, m = false;
            for (const int p : proposals) {
                std::int16_t hs, hb, hm;
                // A row counts a class as hit when any one of its ten proposals hits it.
                CheckHit(c.kind, row.winning, p, hs, hb, hm);
                s |= hs != 0;
                b |= hb != 0;
                m |= hm != 0;
            }
            EXPECT_EQ(row.straight, s);
            EXPECT_EQ(row.box, b);
            EXPECT_EQ(row.mini, m);
            straight += s;
            box += b;
            mini += m;
            // Only draws with a result add to the random chance, matching the report's sums.
            if (row.winning >= 0) {
                const int total = IsNumbers3(c.kind) ? 1000 : 10000;
                chanceStraight += TenRandomHit(total, 1);
                chanceBox += TenRandomHit(total, Orders(row.winning, DigitCount(c.kind)));
                if (IsNumbers3(c.kind)) chanceMini += TenRandomHit(total, 10);
            }
        }
        EXPECT_EQ(report.straightDraws, straight);
        EXPECT_EQ(report.boxDraws, box);
        EXPECT_EQ(report.miniDraws, mini);
        EXPECT_NEAR(report.chanceStraight, chanceStraight, 1e-7);
        EXPECT_NEAR(report.chanceBox, chanceBox, 1e-7);
        EXPECT_NEAR(report.chanceMini, chanceMini, 1e-7);
    }
}

TEST(PastPredictions, RangeLimits) {
    EngineRig rig(Numbers(12, kNumbers3));
    struct Case {
        int lastN;
        int tested;
    };
    // N is capped at the 12 draws of the history, and zero or negative N tests nothing. The rows
    // always end at the newest draw.
    for (const Case c : {Case{50, 12}, Case{12, 12}, Case{1, 1}, Case{0, 0}, Case{-3, 0}}) {
        const PastPredictionReport report =
            RunPastPredictions(rig.engine, rig.tables, kNumbers3, kMethodStraight, c.lastN);
        EXPECT_EQ(report.tested, c.tested) << c.lastN;
        EXPECT_EQ(report.rows.size(), static_cast<std::size_t>(c.tested));
        if (c.tested > 0) {
            EXPECT_EQ(report.rows.front().draw, 12 - c.tested + 1);
            EXPECT_EQ(report.rows.back().draw, 12);
        }
    }
    // Neither an empty history nor one with only result-less draws gives a draw to test.
    for (const auto& numbers : {std::vector<int>{}, std::vector<int>{-1, -1}}) {
        EngineRig empty(numbers);
        EXPECT_EQ(RunPastPredictions(empty.engine, empty.tables, kNumbers3, kMethodBox).tested, 0);
    }
}

// The repeated-digit box method over the back-test's draws counts what the back-test counts.
TEST(PastPredictions, MatchesTheBackTestOverTheSameDraws) {
    TempFolder temp;
    const DataFolder folder(temp.Path());
    SampleHistoryOptions options;
    // A fixed seed and date range make the same sample history on each run.
    options.firstDraw = *ParseDate("2020-01-06");
    options.resultsBefore = *ParseDate("2021-03-01");
    options.calendarEnd = options.resultsBefore + 10;
    options.seed = 3;
    ASSERT_FALSE(WriteSampleHistory(folder, MakeSampleHistory(options)));

    for (const GameKind kind : {kNumbers3, kNumbers4}) {
        SCOPED_TRACE(kind);
        LotteryTables tables;
        tables.LoadCalendar(folder);
        StatsEngine stats(tables);
        PredictionEngine engine(tables, stats);
        const BackTestResult back =
            IsNumbers3(kind)
                ? BackTest3(engine, tables, folder, options.resultsBefore, temp.Path() / "r")
                : BackTest4(engine, tables, folder, options.resultsBefore, temp.Path() / "r");
        ASSERT_FALSE(back.error);
        const BackTestSummary& s = back.summary;
        ASSERT_EQ(s.lastDraw, tables.TousenCount);
        ASSERT_GT(s.tested, 50);

        const PastPredictionReport past =
            RunPastPredictions(engine, tables, kind, kMethodZorome, s.lastDraw - s.firstDraw + 1);
        EXPECT_EQ(past.rows.front().draw, s.firstDraw);
        EXPECT_EQ(past.tested, s.tested);
        EXPECT_EQ(past.withResult, s.withResult);
        EXPECT_EQ(past.straightDraws, s.straightDraws);
        EXPECT_EQ(past.boxDraws, s.boxDraws);
        EXPECT_EQ(past.miniDraws, s.miniDraws);
        // The chances are compared exactly, not within a tolerance, so both sides must add the
        // same terms in the same order.
        EXPECT_EQ(past.chanceStraight, s.chanceStraight);
        EXPECT_EQ(past.chanceBox, s.chanceBox);
        EXPECT_EQ(past.chanceMini, s.chanceMini);
    }
}

}  // namespace
