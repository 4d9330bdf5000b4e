/*
 * Gives each digit place a fixed circular order of the ten digits and moves along or measures
 * along that ring. Since 9, 7, 1 and 3 share no factor with 10, each ring holds every digit once,
 * so Position finds any digit from 0 to 9.
 */
#include "DigitRing.h"

namespace digitrove {
namespace {

constexpr std::array<int, 10> MakeRing(int factor) {
    std::array<int, 10> ring{};
    // For factor 7, positions 0 to 9 give 0, 7, 4, 1, 8, 5, 2, 9, 6, 3.
    for (int p = 0; p < 10; ++p) ring[p] = factor * p % 10;
    return ring;
}

constexpr std::array<int, 10> kOnes = MakeRing(9);
constexpr std::array<int, 10> kTens = MakeRing(7);
constexpr std::array<int, 10> kHundreds = MakeRing(1);
constexpr std::array<int, 10> kThousands = MakeRing(3);

int Position(const std::array<int, 10>& ring, int digit) {
    for (int p = 0; p < 10; ++p) {
        if (ring[p] == digit) return p;
    }
    return 0;
}

}  // namespace

const std::array<int, 10>& DigitRing(int placeValue) {
    switch (placeValue) {
        case 1000:
            return kThousands;
        case 100:
            return kHundreds;
        case 10:
            return kTens;
        default:
            return kOnes;
    }
}

int PlaceValue(int place) {
    switch (place) {
        case 1:
            return 1000;
        case 2:
            return 100;
        case 3:
            return 10;
        default:
            return 1;
    }
}

int RingStep(int placeValue, int digit, int n) {
    const auto& ring = DigitRing(placeValue);
    // n is a distance 0 to 9; the modulo only keeps any other value on the ring.
    const int p = ((Position(ring, digit) + n) % 10 + 10) % 10;
    return ring[p];
}

int RingDistance(int placeValue, int a, int b) {
    const auto& ring = DigitRing(placeValue);
    int r = Position(ring, b) - Position(ring, a);
    // On the tens ring, a = 4 (position 2) and b = 7 (position 1) give -1, which becomes 9.
    if (r < 0) r += 10;
    return r;
}

}  // namespace digitrove
