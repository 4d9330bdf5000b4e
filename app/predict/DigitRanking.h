#pragma once

#include <array>
#include <cstdint>

namespace digitrove {

using DigitCounts = std::array<std::int32_t, 10>;
using DigitOrder = std::array<int, 10>;

// Up to ten digits followed by -1.
using DigitList = std::array<int, 11>;

// Exchange sort into descending order: for j = 0..8, i = j+1..9, counts j and i
// (and their digits) change places when count j is smaller. Equal counts never
// change places, which fixes the ranks of ties; `order` receives the digits.
void SortDigitsByCount(DigitCounts& counts, DigitOrder& order);

// The digits whose count equals the largest count (hot) and those whose count
// equals the smallest count in 0..9 (cold), in ascending order, each list ended
// by -1. The search for the smallest starts at 10, so when every count is above
// 10 the cold list is empty.
void FindMaxMinDigits(const DigitCounts& counts, DigitList& hot, DigitList& cold);

// Nearest whole number, halves to even.
std::int32_t RoundHalfEven(double value);

}  // namespace digitrove
