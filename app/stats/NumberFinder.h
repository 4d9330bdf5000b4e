#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "GameKind.h"
#include "LotteryTables.h"

namespace digitrove {

enum class FindMatch { Straight, Box, Pair };

// The name scripts read: "straight", "box" or "pair".
std::string_view FindMatchName(FindMatch match);

// What to look for, by place from the highest (thousands for NUMBERS4,
// hundreds for NUMBERS3): a digit 0 to 9, or -1 for a free place. A query with
// a free place matches on its fixed places only ("pair"); `box` then has no
// effect.
struct FindQuery {
    std::vector<int> digits;
    bool box = false;
};

// The query of a whole number: its digits padded to the game's width.
FindQuery NumberQuery(int number, GameKind kind, bool box);

struct FindHit {
    int draw = 0;
    double date = 0;
    int number = 0;
    FindMatch match = FindMatch::Straight;
};

struct FindResult {
    std::vector<FindHit> hits;   // in draw order
    std::optional<int> lastHit;  // the draw of the last hit
    int lastDraw = 0;            // the last registered draw of the range, 0 if none
    // How many draws before lastDraw the number last came.
    std::optional<int> DrawsAgo() const {
        if (!lastHit) return std::nullopt;
        return lastDraw - *lastHit;
    }
};

// Every registered draw of first..last (clamped to the loaded results) that
// matches the query: exactly in order ("straight"), in another order with
// `box` ("box"), or on its fixed places when it has free ones ("pair").
FindResult FindNumber(const LotteryTables& tables, GameKind kind, const FindQuery& query, int first, int last);

}  // namespace digitrove
