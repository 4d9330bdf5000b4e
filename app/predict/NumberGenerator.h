#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "GameKind.h"
#include "LotteryTables.h"

namespace digitrove {

// The filters of the number generator. Places run from the highest
// (thousands for NUMBERS4, hundreds for NUMBERS3).
struct GeneratorFilters {
    // Every distinct order of each source number's digits joins the source
    // before any filter.
    bool orders = false;
    // Digit sum from sumMin to sumMax, both included.
    std::optional<int> sumMin;
    std::optional<int> sumMax;
    // One letter per place: O odd / E even, and H for 5-9 / L for 0-4; "?" for
    // any digit. Empty: no filter.
    std::string oddEven;
    std::string highLow;
    // No digit twice.
    bool noRepeat = false;
    // Digits the number must hold, as a multiset: "11" needs two 1s.
    std::string contains;
    // Not one of the last `notLast` registered winning numbers (exact order).
    int notLast = 0;
};

// The filter steps in the order they narrow the set, after the source.
enum class GeneratorStep { Source, Sum, OddEven, HighLow, NoRepeat, Contains, NotLast };
inline constexpr int kGeneratorSteps = 7;

struct GeneratorResult {
    std::vector<int> numbers;  // ascending, each once
    // How many numbers are left after each step (GeneratorStep order); a
    // filter that is off leaves the count of the step before.
    std::array<int, kGeneratorSteps> counts{};
};

// Every number of the game: 0 to 999 or 0 to 9999.
std::vector<int> AllNumbers(GameKind kind);

// The winning numbers of the last `count` registered draws of the loaded
// results, latest first; fewer when there are not that many.
std::vector<int> LastWinningNumbers(const LotteryTables& tables, int count);

// Why a filter is wrong for the game, or nothing when it is right: a pattern
// of the wrong length or with other letters than `letters` and '?', a sum
// range outside 0..9 × width or upside down, contained digits that are not
// digits or more than the game's width.
std::optional<std::string> CheckGeneratorFilters(GameKind kind, const GeneratorFilters& filters);

// The numbers of `source` (any order, repeats allowed) that pass every filter;
// `recentWinning` holds the winning numbers the not-last filter looks at
// (LastWinningNumbers with filters.notLast). The filters must pass
// CheckGeneratorFilters.
GeneratorResult GenerateNumbers(GameKind kind, const std::vector<int>& source, const GeneratorFilters& filters,
                                const std::vector<int>& recentWinning);

}  // namespace digitrove
