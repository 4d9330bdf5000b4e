/*
 * Tests how GenerateNumbers narrows a source list and how CheckGeneratorFilters judges a filter
 * set. The source can be every number of a game, a few winning numbers or a draw's proposals, and
 * it may first be expanded into every digit order. The filters are a digit-sum range, odd/even and
 * high/low patterns with one letter a place, no repeated digit, required digits, and leaving out
 * the last winning numbers. The result holds the surviving numbers ascending and once each, with
 * `counts` giving how many remain after each step. The small helpers each build a GeneratorFilters
 * with one filter set and leave the others as the type defaults them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "EngineRig.h"
#include "History.h"
#include "NumberGenerator.h"

using namespace digitrove;

namespace {

// Sets only the sum range, inclusive at both ends: Sum(10, 12) keeps numbers whose digits add to
// 10, 11 or 12.
GeneratorFilters Sum(int low, int high) {
    GeneratorFilters f;
    f.sumMin = low;
    f.sumMax = high;
    return f;
}
// The pattern has one letter per place, hundreds first for NUMBERS3: 'O' odd, 'E' even, '?' any.
// "O?E" keeps 1x0 to 9x8 with the ones place even.
GeneratorFilters OddEven(const char* p) {
    GeneratorFilters f;
    f.oddEven = p;
    return f;
}
// Same shape as OddEven with 'H' and 'L'. Per the cases below, high is 5 to 9 and low is 0 to 4,
// so "HHH" starts at 555.
GeneratorFilters HighLow(const char* p) {
    GeneratorFilters f;
    f.highLow = p;
    return f;
}
// Each listed digit must appear as often as it is listed. "11" needs two 1s: 27 numbers with
// exactly two 1s in 3 places × 9 other digits, plus 111, gives 28.
GeneratorFilters Contains(const char* digits, bool noRepeat = false) {
    GeneratorFilters f;
    f.contains = digits;
    f.noRepeat = noRepeat;
    return f;
}
GeneratorFilters NoRepeat() {
    GeneratorFilters f;
    f.noRepeat = true;
    return f;
}

// Each filter alone and combined over every number of a game: how many numbers
// pass (by counting: 5 odd digits a place, 10 × 9 × 8 different digits, ...)
// and the first and last of them, or all of them when they are few.
TEST(NumberGenerator, FiltersOverEveryNumber) {
    // `first` and `last` are only read when the count is not zero; `all` pins the whole list for
    // the short results.
    struct Case {
        const char* name;
        GameKind kind;
        GeneratorFilters filters;
        std::size_t count;
        int first, last;
        std::vector<int> all;  // when not empty: every number that passes
    };
    // Hundreds 1 or 3 (odd and low), even ones, a 3, no digit twice, sum 10 to 12.
    GeneratorFilters mixed = Sum(10, 12);
    mixed.oddEven = "O?E";
    mixed.highLow = "L??";
    mixed.noRepeat = true;
    mixed.contains = "3";
    // Each filter alone passes something, but together they pass nothing: sum 0 leaves only 000,
    // whose hundreds digit is even.
    GeneratorFilters zeroOdd = Sum(0, 0);
    zeroOdd.oddEven = "O??";
    const Case cases[] = {
        {"no filter", kNumbers3, {}, 1000, 0, 999, {}},
        {"no filter", kNumbers4, {}, 10000, 0, 9999, {}},
        {"sum 0", kNumbers3, Sum(0, 0), 1, 0, 0, {0}},
        {"sum 27", kNumbers3, Sum(27, 27), 1, 999, 999, {999}},
        {"sum 1", kNumbers4, Sum(1, 1), 4, 1, 1000, {1, 10, 100, 1000}},
        {"sum 0-36", kNumbers4, Sum(0, 36), 10000, 0, 9999, {}},
        {"odd odd odd", kNumbers3, OddEven("OOO"), 5 * 5 * 5, 111, 999, {}},
        {"odd any even", kNumbers3, OddEven("O?E"), 5 * 10 * 5, 100, 998, {}},
        {"even x4", kNumbers4, OddEven("EEEE"), 625, 0, 8888, {}},
        {"any x4", kNumbers4, OddEven("????"), 10000, 0, 9999, {}},
        {"high x3", kNumbers3, HighLow("HHH"), 125, 555, 999, {}},
        {"low high any any", kNumbers4, HighLow("LH??"), 5 * 5 * 100, 500, 4999, {}},
        {"no repeat", kNumbers3, NoRepeat(), 10 * 9 * 8, 12, 987, {}},
        {"no repeat", kNumbers4, NoRepeat(), 10 * 9 * 8 * 7, 123, 9876, {}},
        {"contains 0", kNumbers3, Contains("0"), 1000 - 729, 0, 990, {}},
        {"contains 11", kNumbers3, Contains("11"), 3 * 9 + 1, 11, 911, {}},
        {"contains 111", kNumbers3, Contains("111"), 1, 111, 111, {111}},
        {"contains 123", kNumbers3, Contains("123"), 6, 123, 321, {123, 132, 213, 231, 312, 321}},
        {"contains 7777", kNumbers4, Contains("7777"), 1, 7777, 7777, {7777}},
        {"contains 99, no repeat", kNumbers4, Contains("99", true), 0, 0, 0, {}},
        {"sum 0, odd hundreds", kNumbers3, zeroOdd, 0, 0, 0, {}},
        {"combined", kNumbers3, mixed, 13, 136, 390,
         {136, 138, 308, 316, 318, 326, 352, 354, 362, 370, 372, 380, 390}},
    };
    for (const Case& c : cases) {
        // The kind joins the name because "no filter" and "no repeat" appear once for each game.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.kind));
        // Every case here is a valid filter set. A rejection ends the whole test, since ASSERT
        // returns from the test body.
        ASSERT_EQ(CheckGeneratorFilters(c.kind, c.filters), std::nullopt);
        // The recent-winners list is empty, so the not-last step removes nothing whatever notLast
        // holds.
        const GeneratorResult r = GenerateNumbers(c.kind, AllNumbers(c.kind), c.filters, {});
        EXPECT_TRUE(std::is_sorted(r.numbers.begin(), r.numbers.end()));
        // On a sorted list adjacent_find finds any duplicate, so this and is_sorted together mean
        // ascending and each number once.
        EXPECT_EQ(std::adjacent_find(r.numbers.begin(), r.numbers.end()), r.numbers.end());
        // The last per-step count is the size of the final list.
        EXPECT_EQ(r.counts.back(), static_cast<int>(r.numbers.size()));
        ASSERT_EQ(r.numbers.size(), c.count);
        if (!c.all.empty()) {
            EXPECT_EQ(r.numbers, c.all);
        }
        // An empty result has no front or back to compare.
        if (r.numbers.empty()) continue;
        EXPECT_EQ(r.numbers.front(), c.first);
        EXPECT_EQ(r.numbers.back(), c.last);
    }
}

// How many numbers each step leaves: a filter that is off keeps the count.
TEST(NumberGenerator, CountsPerStep) {
    // Only the sum, no-repeat and contains filters narrow here. The empty odd/even pattern and the
    // all-'?' high/low pattern leave steps 2 and 3 at 500, and the last step, being off, repeats
    // step 5.
    GeneratorFilters f = Sum(0, 13);
    f.highLow = "???";
    f.noRepeat = true;
    f.contains = "1";
    const GeneratorResult r = GenerateNumbers(kNumbers3, AllNumbers(kNumbers3), f, {});
    // Sums 0..13 are the lower half of 0..27 (n and 999 - n pair off): 500 numbers.
    EXPECT_EQ(r.counts[0], 1000);
    EXPECT_EQ(r.counts[1], 500);
    EXPECT_EQ(r.counts[2], 500);
    EXPECT_EQ(r.counts[3], 500);
    // The expected counts for the no-repeat and contains-1 steps come from brute force over all
    // 1000 numbers with the same conditions, not from hard-coded figures.
    int noRepeat = 0, withOne = 0;
    for (int n = 0; n < 1000; ++n) {
        const int a = n / 100, b = n / 10 % 10, c = n % 10;
        // A sum over 13 or any two equal places drops the number before it reaches either tally.
        if (a + b + c > 13 || a == b || b == c || a == c) continue;
        ++noRepeat;
        if (a == 1 || b == 1 || c == 1) ++withOne;
    }
    EXPECT_EQ(r.counts[4], noRepeat);
    EXPECT_EQ(r.counts[5], withOne);
    EXPECT_EQ(r.counts[6], withOne);
    EXPECT_EQ(static_cast<int>(r.numbers.size()), withOne);
}

// Not among the last N registered winning numbers: draws without a result are
// passed over, only the exact order is left out.
TEST(NumberGenerator, NotAmongTheLastWinningNumbers) {
    // Draws 1 to 6 are 123, 456, none, 321, 789, none; -1 marks a draw without a result.
    const LotteryTables tables = HistoryOf({123, 456, -1, 321, 789, -1});
    struct Case {
        int last;
        std::vector<int> recent;
        std::vector<int> left;  // of the source 123, 321, 456, 789, 999
    };
    // LastWinningNumbers walks back from the newest draw, skipping draws without a result. For
    // last 1, draw 6 is skipped and 789 is taken. For 50, the four results run out and the walk
    // just stops.
    const Case cases[] = {
        {0, {}, {123, 321, 456, 789, 999}},
        {1, {789}, {123, 321, 456, 999}},
        {2, {789, 321}, {123, 456, 999}},
        {4, {789, 321, 456, 123}, {999}},
        {50, {789, 321, 456, 123}, {999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        EXPECT_EQ(LastWinningNumbers(tables, c.last), c.recent);
        GeneratorFilters f;
        f.notLast = c.last;
        // The source is given in descending order and the output comes back ascending. With last 1
        // only 789 goes, while its reorderings would stay.
        const GeneratorResult r = GenerateNumbers(kNumbers3, {999, 789, 456, 321, 123}, f, LastWinningNumbers(tables, c.last));
        EXPECT_EQ(r.numbers, c.left);
    }
    // An empty history gives no recent numbers, whatever N asks for.
    EXPECT_TRUE(LastWinningNumbers(HistoryOf({}), 5).empty());
}

// Every order of each source number, before the filters; repeats in the
// source count once.
TEST(NumberGenerator, OrdersOfTheSource) {
    struct Case {
        GameKind kind;
        std::vector<int> source;
        GeneratorFilters filters;
        std::vector<int> numbers;
    };
    GeneratorFilters orders;
    orders.orders = true;
    // Orders are expanded before the filters. All six orders of 123 have hundreds 1 to 3 and drop,
    // while the four orders of 456 with hundreds 5 or 6 remain.
    GeneratorFilters ordersHigh = orders;
    ordersHigh.highLow = "H??";
    // Numbers are padded to the game's width before ordering: 7 is 007, giving 7, 70 and 700, and
    // 700 then adds nothing new. 0001 has four orders, and 1122 has 4!/(2!·2!) = 6.
    const Case cases[] = {
        {kNumbers3, {123}, orders, {123, 132, 213, 231, 312, 321}},
        {kNumbers3, {7, 700}, orders, {7, 70, 700}},
        {kNumbers3, {555, 555}, orders, {555}},
        {kNumbers3, {321, 123}, {}, {123, 321}},
        {kNumbers3, {123, 456}, ordersHigh, {546, 564, 645, 654}},
        {kNumbers4, {1}, orders, {1, 10, 100, 1000}},
        {kNumbers4, {1122}, orders, {1122, 1212, 1221, 2112, 2121, 2211}},
        {kNumbers4, {}, orders, {}},
    };
    for (const Case& c : cases) {
        const GeneratorResult r = GenerateNumbers(c.kind, c.source, c.filters, {});
        EXPECT_EQ(r.numbers, c.numbers);
    }
    // 1234 has 24 orders.
    EXPECT_EQ(GenerateNumbers(kNumbers4, {1234}, orders, {}).counts[0], 24);
}

// The ten proposals of a draw as the source: the same numbers, ascending and
// each once, narrowed by the filters like any source.
TEST(NumberGenerator, ProposalsAsTheSource) {
    std::vector<int> history;
    // Since 37 and 1000 share no factor, the 80 values are all distinct.
    for (int i = 0; i < 80; ++i) history.push_back((i * 37 + 11) % 1000);
    EngineRig rig(history);
    YosoNumbers proposals{};
    // Draw 81 is the one right after the 80 in the history, so the engine predicts from all of
    // them.
    rig.engine.PredictStraightMini(81, proposals);
    const std::vector<int> source(proposals.begin(), proposals.end());
    // The set both sorts and removes repeated proposals, matching the generator's output form.
    const std::set<int> unique(source.begin(), source.end());
    EXPECT_EQ(GenerateNumbers(kNumbers3, source, {}, {}).numbers, std::vector<int>(unique.begin(), unique.end()));
    GeneratorFilters odd = OddEven("??O");
    std::vector<int> oddOnes;
    for (const int n : unique) {
        if (n % 2) oddOnes.push_back(n);
    }
    EXPECT_EQ(GenerateNumbers(kNumbers3, source, odd, {}).numbers, oddOnes);
}

// Filters that cannot apply to the game are told apart from good ones.
TEST(NumberGenerator, WrongFilters) {
    struct Case {
        GameKind kind;
        GeneratorFilters filters;
        bool good;
    };
    GeneratorFilters negative;
    negative.notLast = -1;
    // Per these cases, a sum range must lie within 0 to 9 × the digit count with min ≤ max.
    // Patterns must be exactly as long as the digit count and use only the uppercase letters of
    // their own filter. Contains may hold at most that many digits and only digits, or be empty.
    // notLast may not be negative.
    const Case cases[] = {
        {kNumbers3, Sum(0, 27), true},     {kNumbers3, Sum(0, 28), false},   {kNumbers4, Sum(0, 36), true},
        {kNumbers3, Sum(-1, 5), false},    {kNumbers3, Sum(9, 8), false},    {kNumbers3, OddEven("OE?"), true},
        {kNumbers3, OddEven("OEOE"), false}, {kNumbers4, OddEven("OEO"), false}, {kNumbers3, OddEven("OEH"), false},
        {kNumbers3, OddEven("oeo"), false}, {kNumbers4, HighLow("HL?L"), true}, {kNumbers4, HighLow("HLOL"), false},
        {kNumbers3, Contains("1234"), false}, {kNumbers4, Contains("1234"), true}, {kNumbers3, Contains("1a"), false},
        {kNumbers3, Contains(""), true},   {kNumbers3, negative, false},
    };
    for (const Case& c : cases) {
        // A present value is the error, so "good" means none. The streamed texts show which case
        // failed.
        EXPECT_EQ(!CheckGeneratorFilters(c.kind, c.filters).has_value(), c.good)
            << c.filters.oddEven << c.filters.highLow << c.filters.contains;
    }
}

}  // namespace
