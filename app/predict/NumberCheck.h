#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "GameKind.h"
#include "LotteryTables.h"

namespace digitrove {

// Cost of one number on one draw, in yen.
inline constexpr std::int64_t kTicketPrice = 200;

// The one prize class a winning ticket is paid.
enum class PaidPrize { Straight, Box, Mini };

// The class's name in the headless tool: "straight", "box" or "mini".
std::string_view PaidPrizeName(PaidPrize paid);

// The class's caption in the program (UTF-8): "ストレート", "ボックス" or "ミニ".
std::string_view PaidPrizeCaption(PaidPrize paid);

// One played number that won on one draw.
struct CheckHitRow {
    int draw = 0;
    double date = 0;  // the record's date
    int winning = 0;
    int played = 0;
    bool straight = false, box = false, mini = false;  // as CheckHit finds them
    PaidPrize paid = PaidPrize::Straight;              // the class paid: see CheckNumbers
    std::int64_t prize = 0;                            // yen paid in that class
};

struct CheckReport {
    std::vector<CheckHitRow> hits;  // draw order, then the order of the numbers
    int draws = 0;                  // draws with a registered result in the range
    std::int64_t won = 0;           // sum of the prizes
    std::int64_t cost = 0;          // 200 yen per valid number per draw with a result
    int corrupt = 0;                // records in the range left out as corrupt (see IsCorruptRecord)
    int firstCorrupt = 0;           // the draw of the first of them
};

// Whether the record in the slot of `draw` cannot be a draw's result: its
// winning number lies outside the game's range (0 to 999 or 0 to 9999) and is
// not the not-registered marker -1, its Kaisu is not `draw`, or a prize is
// negative. Such a record is never scored.
bool IsCorruptRecord(GameKind kind, const TousenRecord& record, int draw);

// How many records of the loaded results are corrupt, and the draw of the first.
struct CorruptCount {
    int records = 0;
    int firstDraw = 0;
};
CorruptCount CountCorruptRecords(GameKind kind, const LotteryTables& tables);

// Checks the player's numbers against every registered result of draws
// firstDraw to lastDraw. The range is clipped to draw 1 and the last record of
// `tables` (results at file size). A hit is found by CheckHit and paid one prize
// class only, as one ticket wins once: straight pays the record's Straight
// prize; otherwise box pays its Box prize; otherwise (NUMBERS3) mini pays its
// Mini prize. A number that hits both straight and mini is therefore paid the
// straight prize alone. Corrupt records are left out and counted. A number repeated in `numbers` counts as one more
// ticket; numbers outside the game's range (0 to 999 or 0 to 9999) are left out,
// of the cost as well.
CheckReport CheckNumbers(GameKind kind, const LotteryTables& tables,
                         const std::vector<int>& numbers, int firstDraw, int lastDraw);

// Splits a typed list of played numbers (UTF-8) into its items, as the program
// and the headless tool both read it. Items are separated by a comma (",", "、"
// or "，") or by blanks (spaces, tabs, line ends, the ideographic space); blanks
// around a comma belong to it, and blanks at either end are dropped. Nothing
// between two commas, or before or after a comma at either end, is an empty
// item, so that a slip of the keyboard is reported rather than passed over.
// Full-width digits become the digits they are; any other text is kept as it
// is, for the caller to refuse. Text of blanks only gives no item.
std::vector<std::string> SplitNumberList(std::string_view text);

}  // namespace digitrove
