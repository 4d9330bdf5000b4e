#pragma once

#include <cstdint>
#include <functional>

namespace digitrove {

// Marks "no digit" for a number that is not registered.
inline constexpr std::int16_t kNoDigit = 10;

// Splits a winning number into its digits, most significant first, by the
// characters of its text padded to at least 3 (or 4) digits. A negative number
// (not registered) gives 10 for every digit.
void SplitDigits3(int number, std::int16_t& hundreds, std::int16_t& tens, std::int16_t& units);
void SplitDigits4(int number, std::int16_t& thousands, std::int16_t& hundreds, std::int16_t& tens,
                  std::int16_t& units);

// Key filter of number entry boxes: control characters (below 32) and the
// digits 0-9 pass; any other character becomes 0 (dropped) and `beep` runs.
void FilterDigitKey(int& keyCode, const std::function<void()>& beep);

}  // namespace digitrove
