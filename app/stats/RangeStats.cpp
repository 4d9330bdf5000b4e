/*
 * Computes statistics over a range of one game's draws, plus the special functions behind their
 * p-values. Each range function walks draws through ForEachDraw, which clamps first..last to the
 * loaded results and passes on only registered draws. It maps its place index i to
 * place[FirstPlace(kind) + i], so index 0 is the game's highest place. No state is kept between
 * calls, and TestUniformity reaches its p-values through ChiSquarePValue and
 * RegularizedUpperGamma.
 */
#include "RangeStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "StatsEngine.h"

namespace digitrove {
namespace {

// Gives 3 places for NUMBERS3 and 4 for NUMBERS4.
int PlaceCount(GameKind kind) { return kPlaces - FirstPlace(kind); }

// Calls visit(n, digits) for every registered draw n of first..last.
template <typename Visit>
void ForEachDraw(const LotteryTables& tables, GameKind kind, int first, int last, Visit visit) {
    const StatsEngine engine(tables);
    // A first below 1 starts at draw 1 and a last past TousenCount stops there; when the clamped
    // range is empty, visit is never called.
    for (int n = std::max(first, 1); n <= std::min(last, tables.TousenCount); ++n) {
        const DrawDigits digits = engine.Draw(n, kind);
        // Skipped draws still take up draw numbers, so gaps measured as differences of n count
        // them.
        if (digits.registered) visit(n, digits);
    }
}

}  // namespace

// lastSeen holds the last draw number for each place and digit, with 0 meaning not yet, since
// draws start at 1. Example over draws 1..10 with a 7 at the ones in draws 3 and 8: the lead-in
// gap is 3 - 1 = 2, then a gap of 5 goes into gapSum. Afterwards since = 10 - 8 = 2, longest = 5
// and average = 5 / 1 = 5.
OverdueTable CountOverdue(const LotteryTables& tables, GameKind kind, int first, int last) {
    const int places = PlaceCount(kind);
    const int firstPlace = FirstPlace(kind);
    std::vector<std::array<int, 10>> lastSeen(static_cast<std::size_t>(places));
    std::vector<std::array<int, 10>> comings(static_cast<std::size_t>(places));
    std::vector<std::array<long long, 10>> gapSum(static_cast<std::size_t>(places));
    OverdueTable table;
    table.longest.resize(static_cast<std::size_t>(places));
    for (auto& row : lastSeen) row.fill(0);
    for (auto& row : comings) row.fill(0);
    for (auto& row : gapSum) row.fill(0);
    for (auto& row : table.longest) row.fill(0);
    int firstDraw = 0, lastDraw = 0;
    ForEachDraw(tables, kind, first, last, [&](int n, const DrawDigits& digits) {
        if (!firstDraw) firstDraw = n;
        lastDraw = n;
        for (int i = 0; i < places; ++i) {
            const auto p = static_cast<std::size_t>(i);
            const int d = digits.place[firstPlace + i];
            // The first coming is measured from the range's first registered draw, so a digit that
            // comes in that very draw gets a gap of 0.
            const int gap = n - (lastSeen[p][d] ? lastSeen[p][d] : firstDraw);
            table.longest[p][d] = std::max(table.longest[p][d], gap);
            // Only gaps between two comings feed the average.
            if (lastSeen[p][d]) gapSum[p][d] += gap;
            ++comings[p][d];
            lastSeen[p][d] = n;
        }
    });
    table.since.resize(static_cast<std::size_t>(places));
    table.average.resize(static_cast<std::size_t>(places));
    for (std::size_t p = 0; p < static_cast<std::size_t>(places); ++p) {
        for (int d = 0; d <= 9; ++d) {
            // A digit that never came gets -1 in all three tables, replacing the 0 that longest
            // kept.
            if (!lastSeen[p][d]) {
                table.since[p][d] = -1;
                table.longest[p][d] = -1;
                table.average[p][d] = -1;
                continue;
            }
            table.since[p][d] = lastDraw - lastSeen[p][d];
            // The trailing stretch from the last coming to the range's last draw can be the
            // longest gap.
            table.longest[p][d] = std::max(table.longest[p][d], table.since[p][d]);
            table.average[p][d] =
                comings[p][d] < 2 ? -1.0 : static_cast<double>(gapSum[p][d]) / (comings[p][d] - 1);
        }
    }
    return table;
}

// Example: since {3, 0, 5, 5, 1, 2, 0, 4, 1, 2} gives {2, 3}. With any -1 in the row, only the -1
// digits are returned, whatever the maximum.
std::vector<int> MostOverdueDigits(const OverdueTable& table, int place) {
    std::vector<int> digits;
    if (place < 0 || place >= static_cast<int>(table.since.size())) return digits;
    const std::array<int, 10>& since = table.since[static_cast<std::size_t>(place)];
    // Every registered draw sets a digit at each place, so a row of only -1 means the range had no
    // registered draw.
    const bool anyCame = std::any_of(since.begin(), since.end(), [](int s) { return s >= 0; });
    if (!anyCame) return digits;
    const bool anyMissing = std::any_of(since.begin(), since.end(), [](int s) { return s < 0; });
    const int most = *std::max_element(since.begin(), since.end());
    for (int d = 0; d <= 9; ++d) {
        if (anyMissing ? since[static_cast<std::size_t>(d)] < 0 : since[static_cast<std::size_t>(d)] == most) digits.push_back(d);
    }
    return digits;
}

std::vector<int> CountDigitSums(const LotteryTables& tables, GameKind kind, int first, int last) {
    const int places = PlaceCount(kind);
    const int firstPlace = FirstPlace(kind);
    // Sums reach 9 per place, giving 28 slots for NUMBERS3 and 37 for NUMBERS4; draw 4-0-9 adds
    // one to counts[13].
    std::vector<int> counts(static_cast<std::size_t>(9 * places + 1), 0);
    ForEachDraw(tables, kind, first, last, [&](int, const DrawDigits& digits) {
        int sum = 0;
        for (int i = 0; i < places; ++i) sum += digits.place[firstPlace + i];
        ++counts[static_cast<std::size_t>(sum)];
    });
    return counts;
}

// Letters go from the highest place down, so NUMBERS3 draw 470 gives "EOE" and "LHL"; operator[]
// starts a new pattern's count at 0.
PatternCounts CountPatterns(const LotteryTables& tables, GameKind kind, int first, int last) {
    const int places = PlaceCount(kind);
    const int firstPlace = FirstPlace(kind);
    PatternCounts counts;
    ForEachDraw(tables, kind, first, last, [&](int, const DrawDigits& digits) {
        std::string oddEven, highLow;
        for (int i = 0; i < places; ++i) {
            const int d = digits.place[firstPlace + i];
            oddEven += d % 2 ? 'O' : 'E';
            highLow += d >= 5 ? 'H' : 'L';
        }
        ++counts.oddEven[oddEven];
        ++counts.highLow[highLow];
    });
    return counts;
}

UniformityTest TestUniformity(const LotteryTables& tables, GameKind kind, int first, int last) {
    const int places = PlaceCount(kind);
    const int firstPlace = FirstPlace(kind);
    std::vector<std::array<int, 10>> counts(static_cast<std::size_t>(places));
    for (auto& row : counts) row.fill(0);
    UniformityTest test;
    ForEachDraw(tables, kind, first, last, [&](int, const DrawDigits& digits) {
        ++test.draws;
        for (int i = 0; i < places; ++i) ++counts[static_cast<std::size_t>(i)][digits.place[firstPlace + i]];
    });
    // Example: 100 draws where one digit came 20 times, another 0 times and the other eight 10
    // times give (100 + 100) / 10 = 20 for that place.
    const double expected = test.draws / 10.0;
    for (const auto& row : counts) {
        double chi2 = 0;
        // With no draw, expected is 0. Skipping the sum avoids dividing by it and leaves chi2 at
        // 0, so p = 1.
        if (test.draws > 0) {
            for (const int c : row) chi2 += (c - expected) * (c - expected) / expected;
        }
        test.chi2.push_back(chi2);
        test.p.push_back(ChiSquarePValue(chi2, kUniformityDegrees));
    }
    return test;
}

// The negated tests also reject NaN. Example: Q(1, 1) takes the series because 1 < 2, and for a =
// 1 the series gives P = 1 - e^-x. So Q = e^-1 ≈ 0.368, which is the p-value of chi2 = 2 with 2
// degrees.
double RegularizedUpperGamma(double a, double x) {
    if (!(a > 0) || !(x >= 0)) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return 1.0;
    if (std::isinf(x)) return 0.0;
    constexpr double kEpsilon = 1e-15;
    constexpr int kMaxSteps = 1000;
    // ln(x^a e^-x / Γ(a)), the factor shared by both expansions.
    const double logFactor = a * std::log(x) - x - std::lgamma(a);
    // The series gives P, which is subtracted from 1; at or above a + 1 the fraction gives Q
    // directly. Working in logs keeps x^a and Γ(a) from overflowing.
    if (x < a + 1) {
        // P(a, x) = factor / a * sum x^n / ((a+1)...(a+n)).
        double term = 1.0 / a, sum = term;
        for (int n = 1; n < kMaxSteps; ++n) {
            term *= x / (a + n);
            sum += term;
            // Stops once a term no longer moves the sum at 15 digits; at kMaxSteps the partial sum
            // stands as it is.
            if (std::fabs(term) < std::fabs(sum) * kEpsilon) break;
        }
        return std::clamp(1.0 - sum * std::exp(logFactor), 0.0, 1.0);
    }
    // Q(a, x) = factor * 1 / (x + 1 - a - 1(1-a) / (x + 3 - a - 2(2-a) / ...)),
    // evaluated by the modified Lentz method.
    constexpr double kTiny = 1e-300;
    double b = x + 1 - a;
    // kTiny stands in for any zero denominator, so no Lentz step divides by zero.
    double c = 1 / kTiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < kMaxSteps; ++i) {
        // The partial numerators are -i(i - a), while b steps through x + 1 - a, x + 3 - a, and so
        // on.
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < kEpsilon) break;
    }
    return std::clamp(std::exp(logFactor) * h, 0.0, 1.0);
}

namespace {

// The continued fraction of I_x(a, b) (without its leading factor), by the
// modified Lentz method; it converges fast for x < (a + 1) / (a + b + 2).
double BetaContinuedFraction(double a, double b, double x) {
    constexpr double kEpsilon = 1e-15;
    constexpr double kTiny = 1e-300;
    constexpr int kMaxSteps = 100000;
    double c = 1.0;
    double d = 1.0 - (a + b) * x / (a + 1);
    if (std::fabs(d) < kTiny) d = kTiny;
    d = 1 / d;
    double h = d;
    for (int m = 1; m < kMaxSteps; ++m) {
        // The even step, then the odd one.
        const double even = m * (b - m) * x / ((a + 2 * m - 1) * (a + 2 * m));
        // Each turn folds in two terms, and convergence is tested only after the odd one.
        d = 1 + even * d;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = 1 + even / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1 / d;
        h *= d * c;
        const double odd = -(a + m) * (a + b + m) * x / ((a + 2 * m) * (a + 2 * m + 1));
        d = 1 + odd * d;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = 1 + odd / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < kEpsilon) break;
    }
    return h;
}

}  // namespace

double RegularizedBeta(double a, double b, double x) {
    if (!(a > 0) || !(b > 0) || !(x >= 0) || !(x <= 1)) return std::numeric_limits<double>::quiet_NaN();
    // Returning the exact end points also keeps log(x) and log1p(-x) finite in the factor below.
    if (x == 0) return 0.0;
    if (x == 1) return 1.0;
    // ln(x^a (1-x)^b / B(a, b)), the factor shared by both sides.
    const double logFactor =
        std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) + a * std::log(x) + b * std::log1p(-x);
    // Above the threshold, the symmetry I_x(a, b) = 1 - I_(1-x)(b, a) moves the fraction to its
    // fast side. Example: a = b = 1 with x = 0.3 stays direct, since 0.3 < 0.5, and returns 0.3.
    if (x < (a + 1) / (a + b + 2)) {
        return std::clamp(std::exp(logFactor) * BetaContinuedFraction(a, b, x) / a, 0.0, 1.0);
    }
    return std::clamp(1.0 - std::exp(logFactor) * BetaContinuedFraction(b, a, 1 - x) / b, 0.0, 1.0);
}

double ChiSquarePValue(double chi2, int degrees) {
    // A chi-square variable with k degrees has upper tail Q(k/2, chi2/2); a negative chi2 is
    // clamped to 0, giving p = 1.
    return RegularizedUpperGamma(degrees / 2.0, std::max(chi2, 0.0) / 2.0);
}

}  // namespace digitrove
