/*
 * Ranks the digits 0 to 9 by how often they occur. It offers a descending sort of the counts
 * carrying the digits along, the lists of the most and least frequent digits, and rounding with
 * halves to even.
 */
#include "DigitRanking.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace digitrove {

void SortDigitsByCount(DigitCounts& counts, DigitOrder& order) {
    for (int i = 0; i < 10; ++i) order[i] = i;
    for (int j = 0; j <= 8; ++j) {
        for (int i = j + 1; i <= 9; ++i) {
            // The comparison is strict, so equal counts stay put. Counts are sorted in place, so
            // the caller's array comes back in descending order, no longer indexed by digit.
            if (counts[j] < counts[i]) {
                std::swap(counts[j], counts[i]);
                std::swap(order[j], order[i]);
            }
        }
    }
}

void FindMaxMinDigits(const DigitCounts& counts, DigitList& hot, DigitList& cold) {
    std::int32_t max = -1;
    std::int32_t min = 10;
    for (const std::int32_t c : counts) {
        if (c > max) max = c;
        // Negative counts are skipped when looking for the smallest, and max has no such check.
        if (c >= 0 && c < min) min = c;
    }
    std::size_t h = 0, k = 0;
    for (int d = 0; d < 10; ++d) {
        // Both lists fill in ascending digit order. Hot can take all ten digits, which leaves
        // index 10 for the -1 end mark.
        if (counts[d] == max) hot[h++] = d;
        if (counts[d] == min) cold[k++] = d;
    }
    hot[h] = -1;
    cold[k] = -1;
}

std::int32_t RoundHalfEven(double value) {
    // Values past the 32-bit range (a serial of many digits) stop at its ends.
    if (std::isnan(value)) return 0;
    value = std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                       static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    const double floor = std::floor(value);
    const double rest = value - floor;
    double result = floor;
    // 2.5 gives 2 (floor 2 is even), 3.5 gives 4 (floor 3 is odd), and -2.5 gives -2 (floor -3,
    // fmod -1).
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0)) result = floor + 1.0;
    return static_cast<std::int32_t>(result);
}

}  // namespace digitrove
