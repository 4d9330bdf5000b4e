#pragma once

#include <array>
#include <cstdint>

#include "GameKind.h"
#include "LotteryTables.h"

namespace digitrove {

// Places of the digit tables: 0 = all places together, 1 = thousands,
// 2 = hundreds, 3 = tens, 4 = ones. Digits 0 to 9, and 10 for "no digit".
inline constexpr int kPlaces = 5;
inline constexpr int kDigitSlots = 11;

// Counts are 32-bit so that no range of any history overflows them.
using DigitTable = std::array<std::array<std::int32_t, kDigitSlots>, kPlaces>;

using KumiCounts = std::array<std::int32_t, 101>;
using KumiCodes = std::array<std::int32_t, 100>;

// Scratch of CountKumi: (smaller digit, larger digit) cells.
using KumiMatrix = std::array<std::array<std::int32_t, 10>, 10>;

// The digits of a draw by place: [1] thousands .. [4] ones; [1] is unused for
// NUMBERS3. `registered` is false when the draw is to be skipped (outside the
// loaded results, not registered, or no leading digit).
struct DrawDigits {
    std::array<std::int16_t, kPlaces> place{};
    bool registered = false;
};

// Splits a winning number by the game's splitter into places 2-4 (NUMBERS3) or 1-4.
DrawDigits SplitByPlace(int number, GameKind kind);

// First place the game uses: 2 for NUMBERS3, 1 for NUMBERS4.
constexpr int FirstPlace(GameKind kind) { return IsNumbers3(kind) ? 2 : 1; }

// Counts over ranges of draws of the results held by `tables` (the game the
// caller names must be the one loaded). Every count adds to what the tables
// hold; callers clear first. The tables are only meaningful right after the
// count that filled them.
class StatsEngine {
public:
    explicit StatsEngine(const LotteryTables& tables) : tables_(tables) {}

    DigitTable DigitCountTable{};
    KumiCounts KumiCountTable{};
    KumiCodes KumiCodeTable{};

    const LotteryTables& Tables() const { return tables_; }

    // Digits 0 to 9 of places 0 to 4 back to 0; the no-digit row stays.
    void ClearDigitCounts();

    // Adds the digits of every registered draw first..last (inclusive) under
    // place 0 and under their own place.
    void CountDigitsByPosition(int first, int last, GameKind kind);

    // Repeated digits: (0, m-1) for the largest multiplicity m, (4, d) for every
    // digit d occurring twice or more.
    void CountZorome(int first, int last, GameKind kind);

    // Linkage of the pairs (n, n+1), n = first..last-1: (0, 0) without, (0, 1)
    // with a digit carried over; (4, d) for each digit carried over.
    void CountTateRendo(int first, int last, GameKind kind);

    // Clears and fills the pair counts of draws first..last, then sorts them.
    void CountKumi(int first, int last, GameKind kind);

    // The digits of draw n, or an unregistered result when the draw is skipped.
    DrawDigits Draw(int n, GameKind kind) const;

private:
    const LotteryTables& tables_;
};

void MarkKumiPair(int a, int b, KumiMatrix& matrix);

// Codes 0 to 99 in order, then the exchange sort (descending, equal counts never
// exchanged) of counts 0 to 99, moving the codes along.
void SortKumiTable(KumiCounts& counts, KumiCodes& codes);

}  // namespace digitrove
