/*
 * Checks the prediction engine's pieces and its three prediction methods against hand-built digit
 * rankings and generated draw histories. Ranks builds a DigitOrder with chosen leaders, and
 * History builds a reproducible sequence of draw numbers. Each EngineRig is built from such a
 * history, plus a game kind for NUMBERS4. Lower-level tests call the free composers directly or
 * read the counts the engine leaves in rig.stats.DigitCountTable. Higher-level tests run whole
 * predictions and check their shape, repeatability, yield calls and that the same-parity cache
 * changes nothing.
 */
#include <gtest/gtest.h>

#include <set>

#include "EngineRig.h"

using namespace digitrove;

namespace {

// A rank list beginning with the given digits, the rest in ascending order.
DigitOrder Ranks(std::initializer_list<int> leading) {
    // Value-initialised, so every slot is 0 until filled.
    DigitOrder order{};
    std::size_t i = 0;
    for (const int d : leading) order[i++] = d;
    // Appends each digit not already placed, in ascending order. For example, Ranks({7, 2}) gives
    // 7, 2, 0, 1, 3, 4, 5, 6, 8, 9. With distinct leaders from 0 to 9, exactly ten slots are
    // filled.
    for (int d = 0; d <= 9; ++d) {
        if (std::find(leading.begin(), leading.end(), d) == leading.end()) order[i++] = d;
    }
    return order;
}

// The first nine numbers pair the top hundreds digit 7 with the top three tens digits (5, 0, 3)
// and the top three ones digits (1, 8, 6), with tens changing slowest. The tenth, 415, is built on
// the hundreds rank's fourth digit, 4.
TEST(ComposeStraightMini, BestHundredsWithThreeTensAndOnes) {
    const YosoNumbers numbers = ComposeStraightMini(Ranks({7, 2, 9, 4}), Ranks({5, 0, 3}), Ranks({1, 8, 6}));
    EXPECT_EQ(numbers, (YosoNumbers{751, 758, 756, 701, 708, 706, 731, 738, 736, 415}));
}

TEST(ComposeBox, RowsOfRanksPlacedByArrangement) {
    // With leaders 4, 9, 0, 7, 2, the rest of the rank list runs 1, 3, 5, 6, 8.
    const DigitOrder r = Ranks({4, 9, 0, 7, 2});
    struct Case {
        bool zorome;
        int arrangement;
        std::vector<std::pair<int, int>> rows;  // (row, number)
    };
    // For distinct digits, row 0 takes the top three ranks 0, 4, 9. Arrangement 0 orders them
    // small, middle, large as 049, printed as 49; arrangement 5 gives large, middle, small as 940.
    const Case cases[] = {
        {false, 0, {{0, 49}, {9, 27}}},
        {false, 5, {{0, 940}, {9, 720}}},
        {false, 4, {{0, 904}, {6, 907}}},  // L, S, M
        {true, 2, {{0, 499}, {6, 244}}},
        {true, 5, {{0, 944}, {9, 722}}},  // L, S, S
        {true, 0, {{0, 994}, {1, 440}}},  // L, L, S
    };
    for (const auto& c : cases) {
        // The distinct arrangement goes in the third argument and the repeated one in the fourth,
        // and the unused one is passed as 0.
        const YosoNumbers numbers = ComposeBox(r, c.zorome, c.zorome ? 0 : c.arrangement, c.zorome ? c.arrangement : 0);
        for (const auto& [row, number] : c.rows) {
            EXPECT_EQ(numbers[static_cast<std::size_t>(row)], number)
                << (c.zorome ? "repeated " : "distinct ") << c.arrangement << " row " << row;
        }
    }
}

TEST(ChooseThousands, RotationAndPairRanks) {
    const DigitOrder k = Ranks({3, 8, 1, 6});
    int rotation = 0;
    const DigitOrder none = Ranks({0, 2, 4, 5});
    // None of none's leaders 0, 2, 4, 5 is among k's leaders 3, 8, 1, 6, so eight calls in a row
    // all give k's top digit 3.
    for (int n = 0; n < 8; ++n) EXPECT_EQ(ChooseThousands(k, none, rotation), 3) << n;

    rotation = 0;
    // The pair ranks lead with 8 and 6, both among k's top four digits.
    const DigitOrder pairs = Ranks({8, 6, 0, 2});
    const int expected[] = {6, 8, 6, 8};
    const int rotations[] = {2, 0, 2, 0};
    // Calls share rotation by reference, so each call sees the value the previous one left.
    // Starting from 0, the result alternates 6, 8 while rotation goes 2, 0.
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(ChooseThousands(k, pairs, rotation), expected[n]) << n;
        EXPECT_EQ(rotation, rotations[n]);
    }
    rotation = 0;
    EXPECT_EQ(ChooseThousands(k, Ranks({1, 3}), rotation), 3);  // K(r) is looked at last
}

TEST(CountArrangements, MostFrequentDistinctAndLeastFrequentRepeated) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> draws;  // (draw, number); others not registered
        int distinct, repeated;
    };
    // t = 51: window A is draws 41..50, B 21..40, C 1..20. Unregistered draws
    // count as the repeated arrangement 3 in B and C.
    const Case cases[] = {
        {"831 in A and 138 in B", {{50, 831}, {30, 138}}, 5, 0},
        {"nothing counted", {}, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // There are fifty slots, with draw k at index k - 1, and -1 marks a draw that is not
        // registered.
        std::vector<int> numbers(50, -1);
        for (const auto& [draw, number] : c.draws) numbers[static_cast<std::size_t>(draw - 1)] = number;
        // The empty case passes an empty history, so there are no unregistered draws to count
        // either.
        EngineRig rig(c.draws.empty() ? std::vector<int>{} : numbers);
        int distinct = -1, repeated = -1;
        // Target 51 fills row 0 (distinct digits) and row 1 (repeated digits) of DigitCountTable
        // by arrangement, and reports the chosen arrangement of each kind. For example, 831 in A
        // adds 2 at arrangement 5 and 138 in B adds 1 at arrangement 0, so distinct is 5.
        rig.engine.CountArrangements(51, distinct, repeated);
        EXPECT_EQ(distinct, c.distinct);
        if (!c.draws.empty()) {
            EXPECT_EQ(rig.stats.DigitCountTable[0][0], 1);  // 138 in B, weight 1
            EXPECT_EQ(rig.stats.DigitCountTable[0][5], 2);  // 831 in A, weight 2
            // Windows B and C hold 40 draws. Only draw 30 is registered there, which leaves 39.
            EXPECT_EQ(rig.stats.DigitCountTable[1][3], 39);  // the unregistered draws of B and C
        } else {
            EXPECT_EQ(repeated, c.repeated);
        }
    }
}

TEST(CountArrangements, RepeatedCountersOneZeroTwoZeroThreeThreeGiveThree) {
    // Draws 1..40 (windows B and C, weight 1): 331 once (0), 133 twice (2),
    // 131 three times (4), 311 three times (5); the rest three different digits.
    std::vector<int> numbers(50, 123);
    const std::pair<int, int> placed[] = {{1, 331}, {2, 133}, {3, 133}, {4, 131}, {5, 131},
                                          {6, 131}, {7, 311}, {8, 311}, {9, 311}};
    // Only the first nine draws change; every other draw stays 123.
    for (const auto& [draw, number] : placed) numbers[static_cast<std::size_t>(draw - 1)] = number;
    numbers[44] = 555;  // window A: repeated weight 0
    EngineRig rig(numbers);
    int distinct = -1, repeated = -1;
    rig.engine.CountArrangements(51, distinct, repeated);
    const auto& z = rig.stats.DigitCountTable[1];
    EXPECT_EQ((std::vector<int>{z[0], z[1], z[2], z[3], z[4], z[5]}), (std::vector<int>{1, 0, 2, 0, 3, 3}));
    // Arrangements 1 and 3 tie at zero, and 3 is the one reported.
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(distinct, 0);  // 123 is S, M, L

    numbers[20] = 555;  // in window B: three equal digits count as arrangement 3
    EngineRig again(numbers);
    again.engine.CountArrangements(51, distinct, repeated);
    // Draw 21 lies in window B, so arrangement 3 of row 1 goes from 0 to 1.
    EXPECT_EQ(again.stats.DigitCountTable[1][3], 1);
}

TEST(CountArrangements, EachWindowWeighsDistinctDigits) {
    std::vector<int> numbers(50, -1);
    numbers[44] = 813;  // A: arrangement 4 (L, S, M), weight 2
    numbers[25] = 831;  // B: arrangement 5, weight 1
    numbers[5] = 318;   // C: not counted
    EngineRig rig(numbers);
    int distinct = -1, repeated = -1;
    rig.engine.CountArrangements(51, distinct, repeated);
    const auto& p = rig.stats.DigitCountTable[0];
    // Window A gives 2 at arrangement 4, window B gives 1 at arrangement 5, and window C adds
    // nothing.
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3], p[4], p[5]}), (std::vector<int>{0, 0, 0, 0, 2, 1}));
    // Arrangement 4 leads with weight 2, so it is reported.
    EXPECT_EQ(distinct, 4);
}

TEST(RankThousandsByPair, ThousandsSeenWithTheTensOrOnesDigit) {
    EngineRig rig({1234, 5634}, kNumbers4);
    DigitOrder pairs{};
    // Both draws have tens 3 and ones 4, so their thousands digits 1 and 5 score 4 each. In the
    // tie, the smaller digit comes first in pairs.
    rig.engine.RankThousandsByPair(3, 3, 4, pairs);
    EXPECT_EQ(rig.stats.DigitCountTable[1][1], 4);
    EXPECT_EQ(rig.stats.DigitCountTable[1][5], 4);
    EXPECT_EQ(pairs[0], 1);
    EXPECT_EQ(pairs[1], 5);

    // No draw has tens 9 and ones 9, so pairs falls back to the digits in ascending order.
    rig.engine.RankThousandsByPair(3, 9, 9, pairs);
    EXPECT_EQ(pairs, (DigitOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// A deterministic pseudo-random history.
std::vector<int> History(int length, int modulus, unsigned seed) {
    std::vector<int> numbers;
    unsigned x = seed;
    for (int k = 0; k < length; ++k) {
        // Unsigned arithmetic wraps, so the same seed always yields the same sequence. The low 8
        // bits are shifted out before the value is reduced to the modulus.
        x = x * 1103515245u + 12345u;
        numbers.push_back(static_cast<int>((x >> 8) % static_cast<unsigned>(modulus)));
    }
    return numbers;
}

TEST(PredictNumbers4, LastTwoNumbersAndThousandsFollowTheRanks) {
    EngineRig rig(History(300, 10000, 7), kNumbers4);
    YosoNumbers numbers{};
    rig.engine.PredictNumbers4(301, numbers);
    const DigitOrder k = rig.engine.RankPlace(1), h = rig.engine.RankPlace(2), t = rig.engine.RankPlace(3),
                     o = rig.engine.RankPlace(4);
    // The ninth number takes the fourth-ranked thousands digit and the third-ranked digit of each
    // other place.
    EXPECT_EQ(numbers[8], 1000 * k[3] + 100 * h[2] + 10 * t[2] + o[2]);
    // The tenth number moves each place's top digit to another place: tens first, then thousands,
    // ones and hundreds.
    EXPECT_EQ(numbers[9], 1000 * t[0] + 100 * k[0] + 10 * o[0] + h[0]);
    std::set<int> lastThree;
    // Each of the first eight numbers has a thousands digit among k's top four, and all eight have
    // different last three digits.
    for (int n = 0; n < 8; ++n) {
        lastThree.insert(numbers[static_cast<std::size_t>(n)] % 1000);
        EXPECT_TRUE(std::find(k.begin(), k.begin() + 4, numbers[static_cast<std::size_t>(n)] / 1000) !=
                    k.begin() + 4);
    }
    EXPECT_EQ(lastThree.size(), 8u);
}

TEST(Methods, DeterministicAndWellFormedForAnyTarget) {
    // The lengths include an empty history, and the targets run past the end of the history.
    for (const int length : {0, 1, 5, 30, 60, 400}) {
        for (const int target : {1, 2, 3, 10, 51, 60, 200, 401, 405}) {
            SCOPED_TRACE(testing::Message() << length << " draws, target " << target);
            EngineRig three(History(length, 1000, static_cast<unsigned>(length)));
            EngineRig four(History(length, 10000, static_cast<unsigned>(length)), kNumbers4);
            YosoNumbers straight{}, box{}, zorome{}, n4{};
            three.engine.PredictStraightMini(target, straight);
            std::set<int> distinct(straight.begin(), straight.end());
            EXPECT_EQ(distinct.size(), 10u);

            three.engine.PredictBox(target, false, box);
            for (const int n : box) {
                // Division yields the digits with leading zeros, so 49 counts as 0, 4, 9.
                const std::set<int> digits = {n / 100, n / 10 % 10, n % 10};
                EXPECT_EQ(digits.size(), 3u) << n;
            }
            three.engine.PredictBox(target, true, zorome);
            for (const int n : zorome) {
                const std::set<int> digits = {n / 100, n / 10 % 10, n % 10};
                EXPECT_EQ(digits.size(), 2u) << n;
            }
            // The score table is copied after the first repeated-digit box prediction. Repeating
            // the call must give the same numbers and leave the scores unchanged.
            const auto scoresAfterZorome = three.engine.YosoScoreTable;
            YosoNumbers again{};
            three.engine.PredictBox(target, true, again);
            EXPECT_EQ(again, zorome);
            EXPECT_EQ(three.engine.YosoScoreTable, scoresAfterZorome);

            four.engine.PredictNumbers4(target, n4);
            for (const int n : n4) {
                EXPECT_GE(n, 0);
                EXPECT_LE(n, 9999);
            }
        }
    }
}

TEST(Methods, YieldBetweenAnalyses) {
    EngineRig rig(History(100, 1000, 3));
    int yields = 0;
    // The hook only counts calls, so the test sees how often each method yields.
    rig.engine.yieldHook = [&] { ++yields; };
    YosoNumbers numbers{};
    rig.engine.PredictStraightMini(101, numbers);
    EXPECT_EQ(yields, 3);
    yields = 0;
    rig.engine.PredictBox(101, true, numbers);
    EXPECT_EQ(yields, 3);
    yields = 0;
    // The same rig is switched to NUMBERS4 before PredictNumbers4 is called.
    rig.engine.gameKind = kNumbers4;
    rig.engine.PredictNumbers4(101, numbers);
    EXPECT_EQ(yields, 1 + 3 + 1 + 8);  // before the analyses, then once per pair ranking
}

}  // namespace

namespace {

TEST(Methods, SameParityCacheChangesNoScore) {
    for (const GameKind kind : {kNumbers3, kNumbers4}) {
        // Both rigs get the same history, seed 5, so any difference can only come from the cache.
        EngineRig plain(History(120, kind == kNumbers3 ? 1000 : 10000, 5), kind);
        EngineRig cached(History(120, kind == kNumbers3 ? 1000 : 10000, 5), kind);
        cached.engine.CacheSameParityCounts(true);
        // Targets run past the 120-draw history, and the same engines are reused for every target.
        // ASSERT stops at the first target where the two engines differ.
        for (int t = 1; t <= 127; ++t) {
            SCOPED_TRACE(testing::Message() << "game " << kind << ", target " << t);
            YosoNumbers a{}, b{};
            if (kind == kNumbers3) {
                plain.engine.PredictStraightMini(t, a);
                cached.engine.PredictStraightMini(t, b);
            } else {
                plain.engine.PredictNumbers4(t, a);
                cached.engine.PredictNumbers4(t, b);
            }
            ASSERT_EQ(a, b);
            ASSERT_EQ(plain.engine.YosoScoreTable, cached.engine.YosoScoreTable);
        }
    }
}

}  // namespace
