/*
 * Tests the digit-ranking helpers. SortDigitsByCount sorts ten counts descending and reports the
 * digits' order, with ties settled by exchange-sort swaps. FindMaxMinDigits fills hot and cold
 * digit lists ended by -1. RoundHalfEven rounds to the nearest integer, with halves going to even.
 * DigitRing gives each place's ring of digits, and RingStep and RingDistance move along it and
 * measure it.
 */
#include <gtest/gtest.h>

#include "DigitRanking.h"
#include "DigitRing.h"

using namespace digitrove;

namespace {

// The expected orders are what an exchange sort gives when it compares each position with every
// later one and swaps only on a strictly greater count. With nine 5s and a 6 at digit 9, the first
// swap sends digit 0 to the last position, and the tied digits then never move.
TEST(SortDigitsByCount, ExchangeSortDecidesTies) {
    struct Case {
        DigitCounts counts;
        DigitCounts sorted;
        DigitOrder order;
    };
    const Case cases[] = {
        {{1, 2, 2, 3, 0, 0, 0, 0, 0, 0}, {3, 2, 2, 1, 0, 0, 0, 0, 0, 0}, {3, 2, 1, 0, 4, 5, 6, 7, 8, 9}},
        {{5, 5, 5, 5, 5, 5, 5, 5, 5, 6}, {6, 5, 5, 5, 5, 5, 5, 5, 5, 5}, {9, 1, 2, 3, 4, 5, 6, 7, 8, 0}},
        {{4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {{-3, 0, -3, 7, 0, 0, 0, 0, 0, 0}, {7, 0, 0, 0, 0, 0, 0, 0, -3, -3}, {3, 1, 4, 5, 6, 7, 8, 9, 2, 0}},
    };
    for (const auto& c : cases) {
        DigitCounts counts = c.counts;
        DigitOrder order{};
        SortDigitsByCount(counts, order);
        EXPECT_EQ(counts, c.sorted);
        EXPECT_EQ(order, c.order);
    }
}

TEST(FindMaxMinDigits, HotAndColdLists) {
    struct Case {
        const char* name;
        DigitCounts counts;
        std::vector<int> hot, cold;
    };
    // Per these cases, hot is every digit with the largest count. Cold is every digit with the
    // smallest count among counts from 0 to 10, so counts above 10 and negative counts are never
    // cold.
    const Case cases[] = {
        {"all equal", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"ties at both ends", {2, 9, 1, 9, 1, 5, 5, 5, 5, 5}, {1, 3}, {2, 4}},
        {"every count above 10", {11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, {9}, {}},
        {"smallest count 10 itself", {10, 12, 10, 14, 15, 16, 17, 18, 19, 20}, {9}, {0, 2}},
        {"negative counts are not the smallest", {-5, 0, 1, 1, 1, 1, 1, 1, 1, 1}, {2, 3, 4, 5, 6, 7, 8, 9}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DigitList hot{}, cold{};
        // The 99 fill makes a missing -1 terminator show up instead of reading as an ended list.
        hot.fill(99);
        cold.fill(99);
        FindMaxMinDigits(c.counts, hot, cold);
        auto listed = [](const DigitList& list) {
            std::vector<int> digits;
            std::size_t i = 0;
            // A list holds up to ten digits plus the -1, so the terminator must come within 11
            // entries.
            for (; i < 11 && list[i] != -1; ++i) digits.push_back(list[i]);
            EXPECT_LT(i, 11u) << "list not ended by -1";
            return digits;
        };
        EXPECT_EQ(listed(hot), c.hot);
        EXPECT_EQ(listed(cold), c.cold);
    }
}

TEST(RoundHalfEven, NearestWithHalvesToEven) {
    const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
                                            {-2.5, -2}, {1.2, 1}, {0.6, 1}, {-5.8, -6}, {-6.4, -6}, {9.33, 9},
                                            {16.0 / 7.0, 2}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(RoundHalfEven(value), expected) << value;
}

// Each ring steps a fixed amount mod 10 per position: 9 for place 1, 7 for 10, 1 for 100 and 3 for
// 1000.
TEST(DigitRing, StepsAndDistancesAlongEachPlacesRing) {
    EXPECT_EQ(DigitRing(1), (std::array<int, 10>{0, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(DigitRing(10), (std::array<int, 10>{0, 7, 4, 1, 8, 5, 2, 9, 6, 3}));
    EXPECT_EQ(DigitRing(100), (std::array<int, 10>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(DigitRing(1000), (std::array<int, 10>{0, 3, 6, 9, 2, 5, 8, 1, 4, 7}));
    struct Case {
        int place, a, b, distance;
    };
    const Case steps[] = {{10, 4, 5, 3}, {1, 2, 7, 5}, {1000, 7, 6, 3}};
    // RingStep moves `distance` positions forward from a: on ring 10, 4 sits at position 2, and
    // three further is position 5, which holds 5.
    for (const auto& c : steps) EXPECT_EQ(RingStep(c.place, c.a, c.distance), c.b);
    const Case distances[] = {{1000, 9, 3, 8}, {10, 1, 8, 1}, {100, 6, 6, 0}, {1, 10, 9, 1}, {100, 10, 0, 0}};
    // On ring 1000, 9 sits at position 3 and 3 at position 1, so going forward from 9 to 3 is (1 -
    // 3) mod 10 = 8.
    for (const auto& c : distances) EXPECT_EQ(RingDistance(c.place, c.a, c.b), c.distance);
    // Every step undoes its distance on every ring.
    for (const int place : {1, 10, 100, 1000}) {
        for (int a = 0; a <= 9; ++a) {
            for (int b = 0; b <= 9; ++b) ASSERT_EQ(RingStep(place, a, RingDistance(place, a, b)), b);
        }
    }
    // 10 is at position 0 of ring 1, and two steps on is position 2, which holds 8.
    EXPECT_EQ(RingStep(1, 10, 2), 8);  // the no-digit marker stands where 0 stands
}

}  // namespace
