#include "HitChance.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace digitrove {

double ChanceOfTen(int total, int matching) {
    double none = 1.0;
    for (int i = 0; i < 10; ++i) none *= static_cast<double>(total - matching - i) / (total - i);
    return 1.0 - none;
}

int DistinctOrders(GameKind kind, int winning) {
    const std::size_t width = IsNumbers3(kind) ? 3 : 4;
    std::string digits = "0000" + std::to_string(winning);
    digits = digits.substr(digits.size() - width);
    std::sort(digits.begin(), digits.end());
    int orders = 0;
    do {
        ++orders;
    } while (std::next_permutation(digits.begin(), digits.end()));
    return orders;
}

TenRandomChance ChanceOfTenRandom(GameKind kind, int winning) {
    const bool three = IsNumbers3(kind);
    const int total = three ? 1000 : 10000;
    TenRandomChance chance;
    chance.straight = 10.0 / total;
    chance.box = ChanceOfTen(total, DistinctOrders(kind, winning));
    if (three) chance.mini = ChanceOfTen(total, 10);
    return chance;
}

std::optional<RateInterval> HitRateInterval(int hits, int draws) {
    if (draws <= 0) return std::nullopt;
    constexpr double z = 1.959963984540054;  // the normal quantile of 97.5 %
    const double n = draws;
    const double p = std::clamp(static_cast<double>(hits) / n, 0.0, 1.0);
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z / (1 + z * z / n) * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    // No hit starts the interval at 0 and every draw a hit ends it at 1, exactly.
    return RateInterval{hits <= 0 ? 0.0 : std::max(0.0, centre - half), hits >= draws ? 1.0 : std::min(1.0, centre + half)};
}

AgainstChance CompareWithChance(int hits, double chanceDraws, int draws) {
    const auto interval = HitRateInterval(hits, draws);
    if (!interval) return AgainstChance::None;
    const double chance = chanceDraws / draws;
    if (chance < interval->low) return AgainstChance::MoreOften;
    if (chance > interval->high) return AgainstChance::LessOften;
    return AgainstChance::Inside;
}

std::string ChanceSentence(const std::vector<KindAgainstChance>& kinds) {
    std::string outside;
    bool any = false;
    for (const KindAgainstChance& kind : kinds) {
        if (kind.verdict == AgainstChance::None) continue;
        any = true;
        if (kind.verdict == AgainstChance::Inside) continue;
        if (!outside.empty()) outside += ", ";
        outside += kind.name + (kind.verdict == AgainstChance::MoreOften ? " (hit more often)" : " (hit less often)");
    }
    if (!any) return {};
    const std::string future = "past hits do not foresee future draws.";
    if (outside.empty()) {
        return "The rate of ten random numbers lies inside every 95% interval, so over these draws the method "
               "did no better than chance, and " + future;
    }
    return "The rate of ten random numbers lies outside the 95% interval of " + outside +
           ", so over these draws the method differed from chance there, yet " + future;
}

}  // namespace digitrove
