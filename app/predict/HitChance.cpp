#include "HitChance.h"

#include <algorithm>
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

}  // namespace digitrove
