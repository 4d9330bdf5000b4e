#pragma once

#include <optional>
#include <string>
#include <vector>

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

// The exact (Clopper-Pearson) 95 % interval of a hit rate: `hits` out of
// `draws`, as fractions from 0 to 1; each end leaves 2.5 % of chance beyond it,
// so it stays honest for the rare hits of a straight (one in a thousand or ten
// thousand), where normal approximations claim too much. None without a draw.
struct RateInterval {
    double low = 0;
    double high = 0;
};
std::optional<RateInterval> HitRateInterval(int hits, int draws);

// Where the rate of ten random numbers (`chanceDraws` out of `draws`) lies
// against the interval of `hits` out of `draws`: inside it (no better than
// chance), below it (the hits came more often than chance gives) or above it
// (less often). None without a draw.
enum class AgainstChance { None, Inside, MoreOften, LessOften };
AgainstChance CompareWithChance(int hits, double chanceDraws, int draws);

// One kind of hit for the sentence below: its name and where chance lies.
struct KindAgainstChance {
    std::string name;
    AgainstChance verdict = AgainstChance::None;
};

// One plain English sentence on what the intervals mean; empty when no kind
// has an interval.
std::string ChanceSentence(const std::vector<KindAgainstChance>& kinds);

}  // namespace digitrove
