/*
 * Splits winning numbers into per-place digits and adds up counting tables over ranges of draws.
 * Draw is the one source of digits: it rejects draws outside the loaded results, missing records
 * and negative numbers, then splits the rest through SplitByPlace. Each counter clamps its range
 * to 1..TousenCount, skips unregistered draws and uses Places to pick the game's places. The digit
 * counters add into DigitCountTable without clearing, and rows 0 and 4 hold different tallies
 * depending on the counter. CountKumi clears, fills and sorts its own pair tables.
 */
#include "StatsEngine.h"

#include <algorithm>
#include <utility>

#include "Digits.h"

namespace digitrove {
namespace {

bool IsDigit(int d) { return d >= 0 && d <= 9; }

// Positions of the game's digits in a DrawDigits, most significant first.
std::pair<const int*, const int*> Places(GameKind kind) {
    // These index DrawDigits.place and match FirstPlace: places 2..4 for NUMBERS3, 1..4 for
    // NUMBERS4.
    static constexpr int kThree[] = {2, 3, 4};
    static constexpr int kFour[] = {1, 2, 3, 4};
    return IsNumbers3(kind) ? std::pair{std::begin(kThree), std::end(kThree)}
                            : std::pair{std::begin(kFour), std::end(kFour)};
}

}  // namespace

DrawDigits SplitByPlace(int number, GameKind kind) {
    DrawDigits digits;
    if (IsNumbers3(kind)) {
        SplitDigits3(number, digits.place[2], digits.place[3], digits.place[4]);
        // Only the leading place decides registered; the other places are not checked here.
        digits.registered = IsDigit(digits.place[2]);
    } else {
        SplitDigits4(number, digits.place[1], digits.place[2], digits.place[3], digits.place[4]);
        digits.registered = IsDigit(digits.place[1]);
    }
    return digits;
}

DrawDigits StatsEngine::Draw(int n, GameKind kind) const {
    if (n < 1 || n > tables_.TousenCount) return {};
    const TousenRecord* record = tables_.Record(n);
    if (!record || record->Number < 0) return {};
    return SplitByPlace(record->Number, kind);
}

void StatsEngine::ClearDigitCounts() {
    // Only columns 0..9 are reset, so slot 10 of each row keeps its count.
    for (auto& row : DigitCountTable) std::fill(row.begin(), row.begin() + 10, 0);
}

void StatsEngine::CountDigitsByPosition(int first, int last, GameKind kind) {
    const auto [begin, end] = Places(kind);
    for (int n = std::max(first, 1); n <= std::min(last, tables_.TousenCount); ++n) {
        const DrawDigits digits = Draw(n, kind);
        if (!digits.registered) continue;
        // NUMBERS3 draw 407 adds 1 to row 0 at 4, 0 and 7, and to [2][4], [3][0] and [4][7].
        for (const int* s = begin; s != end; ++s) ++DigitCountTable[0][digits.place[*s]];
        for (const int* s = begin; s != end; ++s) ++DigitCountTable[*s][digits.place[*s]];
    }
}

void StatsEngine::CountZorome(int first, int last, GameKind kind) {
    const auto [begin, end] = Places(kind);
    for (int n = std::max(first, 1); n <= std::min(last, tables_.TousenCount); ++n) {
        const DrawDigits digits = Draw(n, kind);
        if (!digits.registered) continue;
        std::array<int, 11> occurrences{};
        for (const int* s = begin; s != end; ++s) ++occurrences[digits.place[*s]];
        const int most = *std::max_element(occurrences.begin(), occurrences.end());
        // most runs from 1 to the place count. Column 0 counts all-different draws, 1 pairs, 2
        // triples and 3 quadruples; draw 772 adds to [0][1] and [4][7].
        ++DigitCountTable[0][most - 1];
        for (int d = 0; d <= 9; ++d) {
            if (occurrences[d] >= 2) ++DigitCountTable[4][d];
        }
    }
}

void StatsEngine::CountTateRendo(int first, int last, GameKind kind) {
    const auto [begin, end] = Places(kind);
    // n stops at last - 1 so that n + 1 stays in the range. Past TousenCount, Draw(n + 1) is
    // unregistered and the pair is skipped.
    for (int n = std::max(first, 1); n <= std::min(last - 1, tables_.TousenCount); ++n) {
        const DrawDigits earlier = Draw(n, kind);
        const DrawDigits later = Draw(n + 1, kind);
        if (!earlier.registered || !later.registered) continue;
        // Only membership counts and positions are ignored: 123 followed by 301 adds [4][1],
        // [4][3] and one [0][1].
        std::array<bool, 11> inEarlier{}, inLater{};
        for (const int* s = begin; s != end; ++s) {
            inEarlier[earlier.place[*s]] = true;
            inLater[later.place[*s]] = true;
        }
        bool linked = false;
        for (int d = 0; d <= 9; ++d) {
            if (inEarlier[d] && inLater[d]) {
                linked = true;
                ++DigitCountTable[4][d];
            }
        }
        ++DigitCountTable[0][linked ? 1 : 0];
    }
}

void StatsEngine::CountKumi(int first, int last, GameKind kind) {
    KumiCountTable.fill(0);
    const auto [begin, end] = Places(kind);
    const auto width = end - begin;
    for (int n = std::max(first, 1); n <= std::min(last, tables_.TousenCount); ++n) {
        const DrawDigits digits = Draw(n, kind);
        if (!digits.registered) continue;
        // The matrix is fresh for each draw, so a pair counts once per draw however often it
        // occurs; the pair (7, 3) lands on code 37.
        KumiMatrix matrix{};
        for (std::ptrdiff_t i = 0; i < width; ++i) {
            for (std::ptrdiff_t j = i + 1; j < width; ++j) {
                MarkKumiPair(digits.place[begin[i]], digits.place[begin[j]], matrix);
            }
        }
        for (int i = 0; i <= 9; ++i) {
            for (int j = 0; j <= 9; ++j) {
                if (matrix[i][j] > 0) ++KumiCountTable[10 * i + j];
            }
        }
    }
    SortKumiTable(KumiCountTable, KumiCodeTable);
}

void MarkKumiPair(int a, int b, KumiMatrix& matrix) {
    ++matrix[std::min(a, b)][std::max(a, b)];
}

void SortKumiTable(KumiCounts& counts, KumiCodes& codes) {
    for (int r = 0; r < 100; ++r) codes[r] = r;
    // Each position j takes the largest remaining count; the strict < leaves equal counts
    // unexchanged at each comparison.
    for (int j = 0; j <= 98; ++j) {
        for (int i = j + 1; i <= 99; ++i) {
            if (counts[j] < counts[i]) {
                std::swap(counts[j], counts[i]);
                std::swap(codes[j], codes[i]);
            }
        }
    }
}

}  // namespace digitrove
