/*
 * Searches the loaded draw results of one game for a number given digit by digit, and records each
 * draw that matches it in order, in any order, or on its fixed places only. NumberQuery turns a
 * whole number into such a query, and FindNumber walks the draws, reading their digits through
 * StatsEngine.
 */
#include "NumberFinder.h"

#include <algorithm>

#include "StatsEngine.h"

namespace digitrove {

std::string_view FindMatchName(FindMatch match) {
    switch (match) {
        case FindMatch::Straight: return "straight";
        case FindMatch::Box: return "box";
        case FindMatch::Pair: return "pair";
    }
    // Reached only for a value outside the enum's named members.
    return "straight";
}

FindQuery NumberQuery(int number, GameKind kind, bool box) {
    FindQuery query;
    query.box = box;
    const DrawDigits split = SplitByPlace(number, kind);
    // Only the game's own places are copied, from the highest down, so a NUMBERS3 query has three
    // digits.
    for (int s = FirstPlace(kind); s < kPlaces; ++s) query.digits.push_back(split.place[s]);
    return query;
}

FindResult FindNumber(const LotteryTables& tables, GameKind kind, const FindQuery& query, int first, int last) {
    FindResult result;
    const int firstPlace = FirstPlace(kind);
    const int width = kPlaces - firstPlace;
    // A query of the wrong width returns an empty result, with no hits and lastDraw 0.
    if (static_cast<int>(query.digits.size()) != width) return result;
    // Any digit outside 0..9 counts as a free place and makes this a pair query.
    const bool pair = std::any_of(query.digits.begin(), query.digits.end(), [](int d) { return d < 0 || d > 9; });
    std::vector<int> sortedQuery(query.digits);
    std::sort(sortedQuery.begin(), sortedQuery.end());

    const StatsEngine engine(tables);
    std::vector<int> sortedDraw(static_cast<std::size_t>(width));
    // The range is clamped to 1..TousenCount; for example, 0..9999 with 500 results searches
    // 1..500.
    for (int n = std::max(first, 1); n <= std::min(last, tables.TousenCount); ++n) {
        const DrawDigits digits = engine.Draw(n, kind);
        if (!digits.registered) continue;
        // This is updated on every registered draw, even one that does not match, so DrawsAgo
        // measures up to the range's last result.
        result.lastDraw = n;
        bool exact = true;
        for (int i = 0; i < width; ++i) {
            const int want = query.digits[static_cast<std::size_t>(i)];
            if (digits.place[firstPlace + i] != want && !(pair && (want < 0 || want > 9))) exact = false;
        }
        std::optional<FindMatch> match;
        // A straight match is checked first and wins over box: with box on, query 1 2 3 against
        // draw 3 2 1 is a box hit, but against draw 1 2 3 it is a straight hit.
        if (exact) {
            match = pair ? FindMatch::Pair : FindMatch::Straight;
        } else if (query.box && !pair) {
            for (int i = 0; i < width; ++i) sortedDraw[static_cast<std::size_t>(i)] = digits.place[firstPlace + i];
            std::sort(sortedDraw.begin(), sortedDraw.end());
            if (sortedDraw == sortedQuery) match = FindMatch::Box;
        }
        if (!match) continue;
        const TousenRecord* record = tables.Record(n);
        result.hits.push_back({n, record->TDate, record->Number, *match});
        result.lastHit = n;
    }
    return result;
}

}  // namespace digitrove
