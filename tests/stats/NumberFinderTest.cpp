#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "History.h"
#include "NumberFinder.h"

using namespace digitrove;

namespace {

struct FindCase {
    const char* name;
    GameKind kind;
    std::vector<int> numbers;
    FindQuery query;
    int first, last;
    std::vector<std::pair<int, FindMatch>> hits;  // (draw, match)
    std::optional<int> lastHit;
    int lastDraw;
};

class Finder : public testing::TestWithParam<FindCase> {};

TEST_P(Finder, FindsEveryMatchingRegisteredDraw) {
    const FindCase& c = GetParam();
    const LotteryTables tables = HistoryOf(c.numbers);
    const FindResult result = FindNumber(tables, c.kind, c.query, c.first, c.last);
    std::vector<std::pair<int, FindMatch>> hits;
    for (const FindHit& hit : result.hits) {
        hits.emplace_back(hit.draw, hit.match);
        EXPECT_EQ(hit.number, c.numbers[static_cast<std::size_t>(hit.draw - 1)]);
        EXPECT_EQ(hit.date, 40000.0 + hit.draw - 1);
    }
    EXPECT_EQ(hits, c.hits);
    EXPECT_EQ(result.lastHit, c.lastHit);
    EXPECT_EQ(result.lastDraw, c.lastDraw);
    if (c.lastHit) {
        EXPECT_EQ(result.DrawsAgo(), c.lastDraw - *c.lastHit);
    }
}

constexpr auto S = FindMatch::Straight;
constexpr auto B = FindMatch::Box;
constexpr auto P = FindMatch::Pair;

const FindCase kFindCases[] = {
    {"N3Straight", 3, {123, 321, 123, 456}, NumberQuery(123, 3, false), 1, 4, {{1, S}, {3, S}}, 3, 4},
    {"N3BoxEveryOrder", 3, {123, 321, 213, 456, 122}, NumberQuery(123, 3, true), 1, 5,
     {{1, S}, {2, B}, {3, B}}, 3, 5},
    // 007 is not 070 in order, but is in a box; 700 too.
    {"N3LeadingZeros", 3, {7, 70, 700}, NumberQuery(7, 3, true), 1, 3, {{1, S}, {2, B}, {3, B}}, 3, 3},
    {"N4Straight", 4, {123, 1230, 3210}, NumberQuery(123, 4, false), 1, 3, {{1, S}}, 1, 3},
    {"N4BoxRepeatedDigits", 4, {1122, 2211, 1212, 1112}, NumberQuery(1122, 4, true), 1, 4,
     {{1, S}, {2, B}, {3, B}}, 3, 4},
    // Unregistered draws never match, nor count as the last draw.
    {"SkipsUnregistered", 3, {555, -1, 555, -1}, NumberQuery(555, 3, false), 1, 4, {{1, S}, {3, S}}, 3, 3},
    {"RangeBelowOneAndPastTheEnd", 3, {555, 123, 555}, NumberQuery(555, 3, false), -9, 99, {{1, S}, {3, S}}, 3, 3},
    {"RangeInside", 3, {555, 123, 555, 111}, NumberQuery(555, 3, false), 2, 3, {{3, S}}, 3, 3},
    {"NotFound", 3, {555, 123}, NumberQuery(999, 3, true), 1, 2, {}, std::nullopt, 2},
    {"EmptyHistory", 4, {}, NumberQuery(1234, 4, true), 1, 10, {}, std::nullopt, 0},
    {"FirstAfterLast", 3, {555, 555}, NumberQuery(555, 3, false), 2, 1, {}, std::nullopt, 0},
    // Free places: the fixed ones must match in place.
    {"PairFreePlaces", 4, {1234, 1934, 4321, 1030}, FindQuery{{1, -1, 3, -1}, false}, 1, 4,
     {{1, P}, {2, P}, {4, P}}, 4, 4},
};

INSTANTIATE_TEST_SUITE_P(Cases, Finder, testing::ValuesIn(kFindCases),
                         [](const testing::TestParamInfo<FindCase>& param) { return std::string(param.param.name); });

}  // namespace
