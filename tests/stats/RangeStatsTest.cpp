#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "History.h"
#include "RangeStats.h"

using namespace digitrove;

namespace {

using Row = std::array<int, 10>;

struct OverdueCase {
    const char* name;
    GameKind kind;
    std::vector<int> numbers;
    int first, last;
    std::vector<Row> since, longest;
    std::vector<std::array<double, 10>> average;
};

class Overdue : public testing::TestWithParam<OverdueCase> {};

TEST_P(Overdue, SinceLongestAndAverageGaps) {
    const OverdueCase& c = GetParam();
    const OverdueTable t = CountOverdue(HistoryOf(c.numbers), c.kind, c.first, c.last);
    EXPECT_EQ(t.since, c.since);
    EXPECT_EQ(t.longest, c.longest);
    EXPECT_EQ(t.average, c.average);
}

constexpr Row kNone = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
constexpr std::array<double, 10> kNoAverage = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

const OverdueCase kOverdueCases[] = {
    // Draws 1..5: 123, -, 143, 523, 129. L = 5.
    {"N3Gaps", 3, {123, -1, 143, 523, 129}, 1, 5,
     {{-1, 0, -1, -1, -1, 1, -1, -1, -1, -1},
      {-1, -1, 0, -1, 2, -1, -1, -1, -1, -1},
      {-1, -1, -1, 1, -1, -1, -1, -1, -1, 0}},
     // Hundreds 1: draws 1, 3, 5 (gaps 2, 2); 5: first at draw 4 (3 after the
     // range's first draw), then 1 to L. Tens 2: draws 1, 4, 5 (gaps 3, 1).
     {{-1, 2, -1, -1, -1, 3, -1, -1, -1, -1},
      {-1, -1, 3, -1, 2, -1, -1, -1, -1, -1},
      {-1, -1, -1, 2, -1, -1, -1, -1, -1, 4}},
     {{-1, 2, -1, -1, -1, -1, -1, -1, -1, -1},
      {-1, -1, 2, -1, -1, -1, -1, -1, -1, -1},
      {-1, -1, -1, 1.5, -1, -1, -1, -1, -1, -1}}},
    // The range starts at draw 3 and runs past the end: 143, 523, 129.
    {"N3RangeInsideAndPastTheEnd", 3, {123, -1, 143, 523, 129}, 3, 50,
     {{-1, 0, -1, -1, -1, 1, -1, -1, -1, -1},
      {-1, -1, 0, -1, 2, -1, -1, -1, -1, -1},
      {-1, -1, -1, 1, -1, -1, -1, -1, -1, 0}},
     {{-1, 2, -1, -1, -1, 1, -1, -1, -1, -1},
      {-1, -1, 1, -1, 2, -1, -1, -1, -1, -1},
      {-1, -1, -1, 1, -1, -1, -1, -1, -1, 2}},
     {{-1, 2, -1, -1, -1, -1, -1, -1, -1, -1},
      {-1, -1, 1, -1, -1, -1, -1, -1, -1, -1},
      {-1, -1, -1, 1, -1, -1, -1, -1, -1, -1}}},
    {"N4BelowOne", 4, {7, 7}, -3, 2,
     {{0, -1, -1, -1, -1, -1, -1, -1, -1, -1},
      {0, -1, -1, -1, -1, -1, -1, -1, -1, -1},
      {0, -1, -1, -1, -1, -1, -1, -1, -1, -1},
      {-1, -1, -1, -1, -1, -1, -1, 0, -1, -1}},
     {{1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
      {1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
      {1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
      {-1, -1, -1, -1, -1, -1, -1, 1, -1, -1}},
     {{1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
      {1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
      {1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
      {-1, -1, -1, -1, -1, -1, -1, 1, -1, -1}}},
    {"N4Empty", 4, {}, 1, 10, {kNone, kNone, kNone, kNone}, {kNone, kNone, kNone, kNone},
     {kNoAverage, kNoAverage, kNoAverage, kNoAverage}},
    {"N3OnlyUnregistered", 3, {-1, -1}, 1, 2, {kNone, kNone, kNone}, {kNone, kNone, kNone},
     {kNoAverage, kNoAverage, kNoAverage}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Overdue, testing::ValuesIn(kOverdueCases),
                         [](const testing::TestParamInfo<OverdueCase>& param) { return std::string(param.param.name); });

TEST(MostOverdueDigits, MissingDigitsFirstElseTheLongestAway) {
    struct Case {
        const char* name;
        GameKind kind;
        std::vector<int> numbers;
        int first, last;
        std::vector<std::vector<int>> digits;  // per place, from the highest
    };
    const Case cases[] = {
        // Draws 1..10: the hundreds never had 0, the tens only 0; every digit of the ones came,
        // 0 longest ago (draw 1, nine draws before the last).
        {"OnesAllCame", 3, {100, 201, 302, 403, 504, 605, 706, 807, 908, 109}, 1, 10,
         {{0}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0}}},
        // Over draws 2..3 (201, 302) the digits that did not come are the most overdue.
        {"SomeMissing", 3, {100, 201, 302, 403}, 2, 3,
         {{0, 1, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 3, 4, 5, 6, 7, 8, 9}}},
        // A range without registered draws names no digit.
        {"Empty", 4, {-1, -1}, 1, 2, {{}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OverdueTable table = CountOverdue(HistoryOf(c.numbers), c.kind, c.first, c.last);
        for (int place = 0; place < static_cast<int>(c.digits.size()); ++place) {
            EXPECT_EQ(MostOverdueDigits(table, place), c.digits[static_cast<std::size_t>(place)]) << "place " << place;
        }
        EXPECT_TRUE(MostOverdueDigits(table, static_cast<int>(c.digits.size())).empty());
    }
}

struct PatternCase {
    const char* name;
    GameKind kind;
    std::vector<int> numbers;
    int first, last;
    std::map<int, int> sums;  // sum -> count; all others 0
    std::map<std::string, int> oddEven, highLow;
};

class SumsAndPatterns : public testing::TestWithParam<PatternCase> {};

TEST_P(SumsAndPatterns, CountRegisteredDraws) {
    const PatternCase& c = GetParam();
    const LotteryTables tables = HistoryOf(c.numbers);
    const std::vector<int> sums = CountDigitSums(tables, c.kind, c.first, c.last);
    ASSERT_EQ(sums.size(), c.kind == 3 ? 28u : 37u);
    for (int s = 0; s < static_cast<int>(sums.size()); ++s) {
        const auto it = c.sums.find(s);
        EXPECT_EQ(sums[static_cast<std::size_t>(s)], it == c.sums.end() ? 0 : it->second) << "sum " << s;
    }
    const PatternCounts patterns = CountPatterns(tables, c.kind, c.first, c.last);
    EXPECT_EQ(patterns.oddEven, c.oddEven);
    EXPECT_EQ(patterns.highLow, c.highLow);
}

const PatternCase kPatternCases[] = {
    {"N3", 3, {123, 999, -1, 7, 950}, 1, 5, {{6, 1}, {27, 1}, {7, 1}, {14, 1}},
     {{"OEO", 1}, {"OOO", 1}, {"EEO", 1}, {"OOE", 1}},
     {{"LLL", 1}, {"HHH", 1}, {"LLH", 1}, {"HHL", 1}}},
    {"N4", 4, {9999, 0, 5678}, 1, 3, {{36, 1}, {0, 1}, {26, 1}},
     {{"OOOO", 1}, {"EEEE", 1}, {"OEOE", 1}}, {{"HHHH", 2}, {"LLLL", 1}}},
    {"RangeBelowOneAndPastTheEnd", 3, {123, 456}, -2, 9, {{6, 1}, {15, 1}},
     {{"OEO", 1}, {"EOE", 1}}, {{"LLL", 1}, {"LHH", 1}}},
    {"RangeInside", 4, {1234, 4567, 8901}, 2, 2, {{22, 1}}, {{"EOEO", 1}}, {{"LHHH", 1}}},
    {"Empty", 4, {}, 1, 5, {}, {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SumsAndPatterns, testing::ValuesIn(kPatternCases),
                         [](const testing::TestParamInfo<PatternCase>& param) { return std::string(param.param.name); });

// Q(a, x) against closed forms (both expansions: x below and above a + 1)
// and against tabled chi-square critical values of 9 degrees of freedom.
TEST(RegularizedUpperGamma, MatchesKnownValues) {
    struct Case {
        double a, x, expected, tolerance;
    };
    const Case cases[] = {
        {1, 0.1, std::exp(-0.1), 1e-13},  {1, 1.5, std::exp(-1.5), 1e-13},   {1, 30, std::exp(-30.0), 1e-25},
        {0.5, 0.2, std::erfc(std::sqrt(0.2)), 1e-13}, {0.5, 4, std::erfc(2.0), 1e-14},
        // df 4: Q(2, x) = e^-x (1 + x).
        {2, 0.5, std::exp(-0.5) * 1.5, 1e-13}, {2, 12, std::exp(-12.0) * 13, 1e-17},
        {4.5, 0, 1, 0},
        // chi2 = 16.919, 21.666, 3.325 and 8.343 at df 9: p = 0.05, 0.01, 0.95 and 0.50.
        {4.5, 16.919 / 2, 0.05, 5e-5}, {4.5, 21.666 / 2, 0.01, 5e-6},
        {4.5, 3.325 / 2, 0.95, 1e-4},  {4.5, 8.343 / 2, 0.50, 1e-4},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RegularizedUpperGamma(c.a, c.x), c.expected, c.tolerance) << "a " << c.a << ", x " << c.x;
    }
    EXPECT_NEAR(ChiSquarePValue(16.919, 9), 0.05, 5e-5);
}

// Closed forms, and for whole a and b the chance of at least a successes in
// a + b - 1 tries, summed term by term.
TEST(RegularizedBeta, MatchesClosedFormsAndBinomialSums) {
    struct Case {
        double a, b, x, expected;
    };
    const Case cases[] = {
        {1, 7, 0.2, 1 - std::pow(0.8, 7)},       // I_x(1, b) = 1 - (1-x)^b
        {1, 3000, 0.001, 1 - std::pow(0.999, 3000)},
        {6, 1, 0.9, std::pow(0.9, 6)},           // I_x(a, 1) = x^a
        {40, 40, 0.5, 0.5},                      // symmetric
        {2.5, 2.5, 0.5, 0.5},
        {3, 5, 0, 0},
        {3, 5, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(RegularizedBeta(c.a, c.b, c.x), c.expected, 1e-12) << c.a << " " << c.b << " " << c.x;
    }
    for (const int n : {10, 57, 400}) {
        for (const double x : {0.003, 0.2, 0.5, 0.93}) {
            double atLeast = 0;  // P(X >= k), summed from k = n down
            for (int k = n; k >= 1; --k) {
                atLeast += std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) +
                                    k * std::log(x) + (n - k) * std::log1p(-x));
                EXPECT_NEAR(RegularizedBeta(k, n - k + 1, x), atLeast, 1e-11) << "n " << n << ", k " << k << ", x " << x;
            }
        }
    }
}

struct UniformityCase {
    const char* name;
    GameKind kind;
    std::vector<int> numbers;
    int first, last;
    int draws;
    std::vector<double> chi2;
};

class Uniformity : public testing::TestWithParam<UniformityCase> {};

TEST_P(Uniformity, ChiSquareByPlace) {
    const UniformityCase& c = GetParam();
    const UniformityTest t = TestUniformity(HistoryOf(c.numbers), c.kind, c.first, c.last);
    EXPECT_EQ(t.draws, c.draws);
    ASSERT_EQ(t.chi2.size(), c.chi2.size());
    ASSERT_EQ(t.p.size(), c.chi2.size());
    for (std::size_t i = 0; i < c.chi2.size(); ++i) {
        EXPECT_NEAR(t.chi2[i], c.chi2[i], 1e-9) << "place " << i;
        EXPECT_NEAR(t.p[i], ChiSquarePValue(c.chi2[i], 9), 1e-12) << "place " << i;
    }
}

std::vector<int> EveryDigitOnce() {
    std::vector<int> numbers;
    for (int d = 0; d <= 9; ++d) numbers.push_back(111 * d);
    return numbers;
}

const UniformityCase kUniformityCases[] = {
    // Ten draws, one of each digit at every place: no deviation.
    {"N3Even", 3, EveryDigitOnce(), 1, 10, 10, {0, 0, 0}},
    // Ten draws of 0 at one place: (10 - 1)^2 / 1 + 9 * 1 = 90.
    {"N4AllZero", 4, std::vector<int>(10, 5), 1, 10, 10, {90, 90, 90, 90}},
    // Two draws 123 and 128 (unregistered draw between them skipped): E = 0.2;
    // a digit twice: (2 - 0.2)^2 / 0.2 + 9 * 0.2 = 18; two digits once: 2 * 3.2 + 8 * 0.2 = 8.
    {"N3GapAndPastTheEnd", 3, {123, -1, 128}, -4, 20, 2, {18, 18, 8}},
    {"N3Empty", 3, {}, 1, 10, 0, {0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Uniformity, testing::ValuesIn(kUniformityCases),
                         [](const testing::TestParamInfo<UniformityCase>& param) { return std::string(param.param.name); });

}  // namespace
