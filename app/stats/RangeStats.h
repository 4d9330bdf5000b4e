#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "GameKind.h"
#include "LotteryTables.h"

namespace digitrove {

// Statistics over the registered draws of first..last (clamped to the loaded
// results). Places run from the highest: thousands, hundreds, tens, ones for
// NUMBERS4; hundreds, tens, ones for NUMBERS3.

// For each place and digit 0 to 9: L - K, where L is the last registered draw
// of the range and K the last one with that digit at that place; -1 when the
// digit did not come there. The longest gap is the most draws between two
// comings in the range, or from the first registered draw of the range to the
// first coming, or from the last coming to L (-1 when it did not come); the
// average gap is the mean of the gaps between consecutive comings (-1 with
// fewer than two comings).
struct OverdueTable {
    std::vector<std::array<int, 10>> since;
    std::vector<std::array<int, 10>> longest;
    std::vector<std::array<double, 10>> average;
};
OverdueTable CountOverdue(const LotteryTables& tables, GameKind kind, int first, int last);

// The most overdue digits of a place (0 the highest), in ascending order: those
// that did not come in the range when there are any, else those with the most
// draws since they last came. Empty when the range had no registered draw.
std::vector<int> MostOverdueDigits(const OverdueTable& table, int place);

// How many draws have each digit sum: 0..27 (NUMBERS3) or 0..36 (NUMBERS4).
std::vector<int> CountDigitSums(const LotteryTables& tables, GameKind kind, int first, int last);

// One letter per place: O odd / E even, and H for 5-9 / L for 0-4. Only the
// patterns that occur have an entry.
struct PatternCounts {
    std::map<std::string, int> oddEven;
    std::map<std::string, int> highLow;
};
PatternCounts CountPatterns(const LotteryTables& tables, GameKind kind, int first, int last);

// Chi-square test of the ten digits of each place against equal chances,
// 9 degrees of freedom. With no draw the statistic is 0 and p is 1.
struct UniformityTest {
    int draws = 0;
    std::vector<double> chi2;
    std::vector<double> p;
};
inline constexpr int kUniformityDegrees = 9;
UniformityTest TestUniformity(const LotteryTables& tables, GameKind kind, int first, int last);

// Q(a, x) = Γ(a, x) / Γ(a), the regularized upper incomplete gamma function,
// for a > 0 and x >= 0 (a series below x = a + 1, a continued fraction above).
double RegularizedUpperGamma(double a, double x);

// I_x(a, b), the regularized incomplete beta function, for a > 0, b > 0 and
// 0 <= x <= 1 (a continued fraction, on the side of x where it converges fast).
// For whole a and b it is the chance of at least a successes in a + b - 1 tries
// of chance x each.
double RegularizedBeta(double a, double b, double x);

// The probability that a chi-square variable of `degrees` degrees of freedom
// is at least `chi2`.
double ChiSquarePValue(double chi2, int degrees);

}  // namespace digitrove
