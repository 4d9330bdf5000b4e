#pragma once

#include "GameKind.h"

namespace digitrove {

// Probability that at least one of ten distinct numbers drawn uniformly out of
// `total` falls among `matching` given ones.
double ChanceOfTen(int total, int matching);

// How many distinct numbers the digits of a winning number make in any order
// (the numbers a box ticket covers): 6 for 123, 3 for 112, 1 for 111.
int DistinctOrders(GameKind kind, int winning);

// What ten distinct random numbers would hit on one draw with a registered
// winning number: the probability of a straight, a box and (NUMBERS3) a mini
// hit. Summed over draws, the draws such numbers would hit on average.
struct TenRandomChance {
    double straight = 0;
    double box = 0;
    double mini = 0;
};
TenRandomChance ChanceOfTenRandom(GameKind kind, int winning);

}  // namespace digitrove
