#include <gtest/gtest.h>

#include <map>

#include "GameKind.h"
#include "History.h"
#include "StatsEngine.h"

using namespace digitrove;

namespace {

using Cells = std::map<std::pair<int, int>, int>;  // (place, digit) -> count; all others 0

void ExpectTable(const DigitTable& table, const Cells& expected) {
    for (int s = 0; s < kPlaces; ++s) {
        for (int d = 0; d < kDigitSlots; ++d) {
            const auto it = expected.find({s, d});
            EXPECT_EQ(table[s][d], it == expected.end() ? 0 : it->second) << "cell (" << s << ", " << d << ")";
        }
    }
}

enum class Count { Digits, Zorome, Linkage };

struct CountCase {
    const char* name;
    GameKind kind;
    std::vector<int> numbers;
    int first, last;
    Count count;
    Cells expected;
};

class StatsCounts : public testing::TestWithParam<CountCase> {};

TEST_P(StatsCounts, FillExactlyTheirCells) {
    const CountCase& c = GetParam();
    const LotteryTables tables = HistoryOf(c.numbers);
    StatsEngine stats(tables);
    stats.ClearDigitCounts();
    switch (c.count) {
        case Count::Digits: stats.CountDigitsByPosition(c.first, c.last, c.kind); break;
        case Count::Zorome: stats.CountZorome(c.first, c.last, c.kind); break;
        case Count::Linkage: stats.CountTateRendo(c.first, c.last, c.kind); break;
    }
    ExpectTable(stats.DigitCountTable, c.expected);
}

const CountCase kCountCases[] = {
    {"N3_007", 3, {7}, 1, 1, Count::Digits, {{{0, 0}, 2}, {{0, 7}, 1}, {{2, 0}, 1}, {{3, 0}, 1}, {{4, 7}, 1}}},
    {"N4_1111", 4, {1111}, 1, 1, Count::Digits, {{{0, 1}, 4}, {{1, 1}, 1}, {{2, 1}, 1}, {{3, 1}, 1}, {{4, 1}, 1}}},
    {"FirstAfterLast", 3, {123, 456}, 2, 1, Count::Digits, {}},
    {"SkipsUnregistered", 3, {123, -1, 124}, 1, 3, Count::Digits,
     {{{0, 1}, 2}, {{0, 2}, 2}, {{0, 3}, 1}, {{0, 4}, 1}, {{2, 1}, 2}, {{3, 2}, 2}, {{4, 3}, 1}, {{4, 4}, 1}}},
    // Below draw 1 and past the last record: only loaded draws count; the zero
    // slot after the last record is not a draw.
    {"RangeBeyondBothEnds", 3, {555}, -5, 40, Count::Digits, {{{0, 5}, 3}, {{2, 5}, 1}, {{3, 5}, 1}, {{4, 5}, 1}}},
    {"N3_Zorome", 3, {123, 121, 555}, 1, 3, Count::Zorome,
     {{{0, 0}, 1}, {{0, 1}, 1}, {{0, 2}, 1}, {{4, 1}, 1}, {{4, 5}, 1}}},
    {"N4_TwoPairsAndFour", 4, {1122, 1212, 1221, 1111}, 1, 4, Count::Zorome,
     {{{0, 1}, 3}, {{0, 3}, 1}, {{4, 1}, 4}, {{4, 2}, 3}}},
    {"N4_Triples", 4, {1222, 1211}, 1, 2, Count::Zorome, {{{0, 2}, 2}, {{4, 2}, 1}, {{4, 1}, 1}}},
    {"N4_LeadingZeros", 4, {7}, 1, 1, Count::Zorome, {{{0, 2}, 1}, {{4, 0}, 1}}},
    {"LinkageExamples", 3, {123, 335, 789, 112, 211}, 1, 5, Count::Linkage,
     // 123-335: linked by 3; 335-789 and 789-112: none; 112-211: 1 and 2.
     {{{0, 1}, 2}, {{0, 0}, 2}, {{4, 3}, 1}, {{4, 1}, 1}, {{4, 2}, 1}}},
    {"LinkageFirstEqualsLast", 3, {123, 123}, 1, 1, Count::Linkage, {}},
    // The last record is not paired with the zero slot after it (which reads 000).
    {"LinkageStopsAtLastRecord", 3, {100, 200}, 1, 5, Count::Linkage, {{{0, 1}, 1}, {{4, 0}, 1}}},
    // An unregistered later draw drops its pair and the pair after it.
    {"LinkageAroundUnregistered", 3, {123, -1, 123, 123}, 1, 4, Count::Linkage,
     {{{0, 1}, 1}, {{4, 1}, 1}, {{4, 2}, 1}, {{4, 3}, 1}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, StatsCounts, testing::ValuesIn(kCountCases),
                         [](const testing::TestParamInfo<CountCase>& param) { return std::string(param.param.name); });

TEST(StatsEngine, CountsAddUpAndClearingKeepsRowTen) {
    const LotteryTables tables = HistoryOf({7});
    StatsEngine stats(tables);
    stats.DigitCountTable[2][10] = 5;
    stats.CountDigitsByPosition(1, 1, 3);
    stats.CountDigitsByPosition(1, 1, 3);
    EXPECT_EQ(stats.DigitCountTable[0][0], 4);
    EXPECT_EQ(stats.DigitCountTable[4][7], 2);
    stats.ClearDigitCounts();
    ExpectTable(stats.DigitCountTable, {{{2, 10}, 5}});
}

TEST(StatsEngine, PairCountsSortedWithTheirCodes) {
    struct Case {
        const char* name;
        GameKind kind;
        std::vector<int> numbers;
        int first, last;
        std::vector<std::pair<int, int>> leading;  // (count, code) of the first cells
    };
    const Case cases[] = {
        {"337 counts 33 before 37", 3, {337}, 1, 1, {{1, 33}, {1, 37}}},
        {"111 counts 11 once", 3, {111}, 1, 1, {{1, 11}}},
        {"1123", 4, {1123}, 1, 1, {{1, 11}, {1, 12}, {1, 13}, {1, 23}}},
        {"last draw of the range counts", 3, {12, 12, 34}, 2, 3, {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 12}, {1, 34}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LotteryTables tables = HistoryOf(c.numbers);
        StatsEngine stats(tables);
        stats.CountKumi(c.first, c.last, c.kind);
        for (std::size_t r = 0; r < c.leading.size(); ++r) {
            EXPECT_EQ(stats.KumiCountTable[r], c.leading[r].first) << r;
            EXPECT_EQ(stats.KumiCodeTable[r], c.leading[r].second) << r;
        }
        for (std::size_t r = c.leading.size(); r < 100; ++r) ASSERT_EQ(stats.KumiCountTable[r], 0) << r;
        EXPECT_EQ(stats.KumiCountTable[100], 0);
    }
}

TEST(StatsEngine, EmptyPairRangeLeavesCodesInOrder) {
    const LotteryTables tables = HistoryOf({123, 456});
    StatsEngine stats(tables);
    stats.KumiCountTable.fill(9);
    stats.CountKumi(5, 9, 3);
    for (int r = 0; r < 100; ++r) {
        EXPECT_EQ(stats.KumiCountTable[r], 0);
        EXPECT_EQ(stats.KumiCodeTable[r], r);
    }
}

TEST(SortKumiTable, ExchangeSortPlacesTiesAsDesigned) {
    KumiCounts counts{};
    KumiCodes codes{};
    counts[0] = 1;
    counts[1] = 1;
    counts[2] = 2;
    SortKumiTable(counts, codes);
    EXPECT_EQ((std::vector<int>{counts[0], counts[1], counts[2]}), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ((std::vector<int>{codes[0], codes[1], codes[2]}), (std::vector<int>{2, 1, 0}));
    // A stable sort would keep the zero-count codes 3, 4, ... in order; the
    // exchange sort has moved code 0's place to code 2 and so on.
    EXPECT_EQ(codes[3], 3);
}

}  // namespace
