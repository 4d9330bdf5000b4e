/*
 * Measures back-test hit rates against chance. It works out what ten distinct random numbers would
 * hit on a draw and the exact interval of an observed rate, then places chance against that
 * interval. CompareWithChance calls HitRateInterval, which finds each end by bisection on
 * RegularizedBeta. ChanceSentence then reads only the verdicts.
 */
#include "HitChance.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "RangeStats.h"

namespace digitrove {

double ChanceOfTen(int total, int matching) {
    double none = 1.0;
    // This is the product of the chances that each of ten picks, taken without replacement,
    // misses. For total 1000 and matching 10, the first factor is 990/1000 and the last 981/991.
    for (int i = 0; i < 10; ++i) none *= static_cast<double>(total - matching - i) / (total - i);
    return 1.0 - none;
}

int DistinctOrders(GameKind kind, int winning) {
    const std::size_t width = IsNumbers3(kind) ? 3 : 4;
    // Padding keeps leading zeros as digits: 7 in NUMBERS3 becomes "007", which has 3 orderings.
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
    // Ten distinct picks cover the single straight number with probability exactly 10/total.
    chance.straight = 10.0 / total;
    chance.box = ChanceOfTen(total, DistinctOrders(kind, winning));
    // Ten numbers share the winning number's last two digits.
    if (three) chance.mini = ChanceOfTen(total, 10);
    return chance;
}

std::optional<RateInterval> HitRateInterval(int hits, int draws) {
    if (draws <= 0) return std::nullopt;
    // Clamping keeps both beta parameters below positive for any hit count.
    const int k = std::clamp(hits, 0, draws);
    const double n = draws;
    // The rate p where I_p(a, b) reaches `target`; I_p rises with p.
    const auto solve = [](double a, double b, double target) {
        double low = 0.0, high = 1.0;
        // Bisection stops after 100 halvings or once the bracket is under 1e-15 wide; from [0, 1]
        // about 50 halvings reach that width.
        for (int step = 0; step < 100 && high - low > 1e-15; ++step) {
            const double mid = (low + high) / 2;
            (RegularizedBeta(a, b, mid) < target ? low : high) = mid;
        }
        return (low + high) / 2;
    };
    // The lowest rate that gives k or more hits with 2.5 % chance, and the
    // highest that gives k or fewer with 2.5 % chance.
    const double lowEnd = k == 0 ? 0.0 : solve(k, n - k + 1, 0.025);
    const double highEnd = k == draws ? 1.0 : solve(k + 1, n - k, 0.975);
    return RateInterval{lowEnd, highEnd};
}

AgainstChance CompareWithChance(int hits, double chanceDraws, int draws) {
    const auto interval = HitRateInterval(hits, draws);
    if (!interval) return AgainstChance::None;
    // chanceDraws is a sum over draws, so dividing by draws puts it on the interval's 0-to-1
    // scale.
    const double chance = chanceDraws / draws;
    if (chance < interval->low) return AgainstChance::MoreOften;
    if (chance > interval->high) return AgainstChance::LessOften;
    return AgainstChance::Inside;
}

std::string ChanceSentence(const std::vector<KindAgainstChance>& kinds) {
    std::string outside;
    bool any = false;
    for (const KindAgainstChance& kind : kinds) {
        // A kind without an interval neither counts as present nor enters the list, so when every
        // kind is None the result is empty.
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
