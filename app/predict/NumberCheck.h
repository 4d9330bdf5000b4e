#pragma once

#include <cstdint>
#include <vector>

#include "GameKind.h"
#include "LotteryTables.h"

namespace digitrove {

// Cost of one number on one draw, in yen.
inline constexpr std::int64_t kTicketPrice = 200;

// One played number that won on one draw.
struct CheckHitRow {
    int draw = 0;
    double date = 0;  // the record's date
    int winning = 0;
    int played = 0;
    bool straight = false, box = false, mini = false;  // as CheckHit finds them
    std::int64_t prize = 0;                            // yen paid: see CheckNumbers
};

struct CheckReport {
    std::vector<CheckHitRow> hits;  // draw order, then the order of the numbers
    int draws = 0;                  // draws with a registered result in the range
    std::int64_t won = 0;           // sum of the prizes
    std::int64_t cost = 0;          // 200 yen per valid number per draw with a result
};

// Checks the player's numbers against every registered result of draws
// firstDraw to lastDraw. The range is clipped to draw 1 and the last record of
// `tables` (results at file size). A hit is found by CheckHit and paid one prize
// class only, as one ticket wins once: straight pays the record's Straight
// prize; otherwise box pays its Box prize; otherwise (NUMBERS3) mini pays its
// Mini prize. A number that hits both straight and mini is therefore paid the
// straight prize alone. A number repeated in `numbers` counts as one more
// ticket; numbers outside the game's range (0 to 999 or 0 to 9999) are left out,
// of the cost as well.
CheckReport CheckNumbers(GameKind kind, const LotteryTables& tables,
                         const std::vector<int>& numbers, int firstDraw, int lastDraw);

}  // namespace digitrove
