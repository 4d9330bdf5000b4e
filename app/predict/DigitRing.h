#pragma once

#include <array>

namespace digitrove {

// Circular orders of the digits, one per place, selected by place value:
// 1 (ones): 9p mod 10; 10 (tens): 7p mod 10; 100 (hundreds): p;
// 1000 (thousands): 3p mod 10.
const std::array<int, 10>& DigitRing(int placeValue);

// Place value of a table place: 1 -> 1000, 2 -> 100, 3 -> 10, 4 -> 1.
int PlaceValue(int place);

// The digit n positions after d on the ring; a value not on the ring (the
// no-digit marker) stands at position 0.
int RingStep(int placeValue, int digit, int n);

// Positions (0 to 9) from a forward to b on the ring.
int RingDistance(int placeValue, int a, int b);

}  // namespace digitrove
