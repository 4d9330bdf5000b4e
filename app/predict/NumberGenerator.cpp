/*
 * Builds the candidate number set for the generator and validates its filter settings.
 * GenerateNumbers marks the source numbers, and optionally every reordering of their digits, in a
 * membership vector. It then walks every number of the game in ascending order through the filter
 * steps, counting the survivors at each step. It indexes by the contained digits and by pattern
 * position, so the filters must already have passed CheckGeneratorFilters. AllNumbers supplies a
 * full source, and LastWinningNumbers supplies the recent winners that the not-last step reads.
 */
#include "NumberGenerator.h"

#include <algorithm>

namespace digitrove {
namespace {

// The widest game; NUMBERS3 uses only the first three entries of a digit array.
constexpr int kMaxWidth = 4;

int Limit(GameKind kind) { return IsNumbers3(kind) ? 1000 : 10000; }

// The digits of n at the game's width, from the highest place.
std::array<int, kMaxWidth> DigitsOf(int n, int width) {
    // Leading zeros are kept: n = 7 at width 3 gives 0, 0, 7. Entries past the width stay 0.
    std::array<int, kMaxWidth> d{};
    for (int i = width - 1; i >= 0; --i) {
        d[static_cast<std::size_t>(i)] = n % 10;
        n /= 10;
    }
    return d;
}

bool PatternFits(const std::string& pattern, const std::string& letters, int width) {
    // A pattern must cover every place exactly once, for example "O?E" for NUMBERS3, so that
    // MatchesPattern can index digits by pattern position.
    if (static_cast<int>(pattern.size()) != width) return false;
    return std::all_of(pattern.begin(), pattern.end(),
                       [&](char c) { return c == '?' || letters.find(c) != std::string::npos; });
}

// Whether each place's digit has the pattern's letter: `yes` for the digits
// `test` holds, `no` for the others.
template <typename Test>
bool MatchesPattern(const std::array<int, kMaxWidth>& d, const std::string& pattern, char yes, Test test) {
    // An empty pattern passes every number. Example: pattern "O?E" with digits 3, 5, 4. O with 3
    // (odd) agrees, ? is skipped, and E with 4 (even) agrees, so the number matches.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '?') continue;
        if ((pattern[i] == yes) != test(d[i])) return false;
    }
    return true;
}

}  // namespace

std::vector<int> AllNumbers(GameKind kind) {
    std::vector<int> numbers(static_cast<std::size_t>(Limit(kind)));
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<int>(i);
    return numbers;
}

std::vector<int> LastWinningNumbers(const LotteryTables& tables, int count) {
    std::vector<int> numbers;
    // Walks back from the last counted draw and skips missing or unregistered records, so the
    // result holds registered winners only; a count of 0 or less returns none.
    for (int n = tables.TousenCount; n >= 1 && static_cast<int>(numbers.size()) < count; --n) {
        const TousenRecord* record = tables.Record(n);
        if (record && record->IsRegistered()) numbers.push_back(record->Number);
    }
    return numbers;
}

std::optional<std::string> CheckGeneratorFilters(GameKind kind, const GeneratorFilters& f) {
    const int width = DigitCount(kind);
    const int maxSum = 9 * width;
    const std::string game(GameName(kind));
    if (f.sumMin || f.sumMax) {
        // A range with only one end set takes 0 or the width's maximum for the other end; for
        // NUMBERS4, sumMin 30 alone checks 30 to 36.
        const int low = f.sumMin.value_or(0), high = f.sumMax.value_or(maxSum);
        if (low < 0 || high > maxSum || low > high) {
            return "the digit sum range must lie within 0 to " + std::to_string(maxSum) + " for " + game +
                   ", the lower end first";
        }
    }
    if (!f.oddEven.empty() && !PatternFits(f.oddEven, "OE", width)) {
        return "the odd/even pattern needs " + std::to_string(width) + " letters O, E or ? for " + game;
    }
    if (!f.highLow.empty() && !PatternFits(f.highLow, "HL", width)) {
        return "the high/low pattern needs " + std::to_string(width) + " letters H, L or ? for " + game;
    }
    // An empty contains string passes: all_of over nothing is true, and its size 0 fits any width.
    const bool digits = std::all_of(f.contains.begin(), f.contains.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits || static_cast<int>(f.contains.size()) > width) {
        return "the digits to contain must be up to " + std::to_string(width) + " digits 0 to 9 for " + game;
    }
    if (f.notLast < 0) return "the number of last winning numbers must be 0 or more";
    return std::nullopt;
}

GeneratorResult GenerateNumbers(GameKind kind, const std::vector<int>& source, const GeneratorFilters& f,
                                const std::vector<int>& recentWinning) {
    const int width = DigitCount(kind);
    const int limit = Limit(kind);
    // Membership by number: the set comes out ascending and each number once.
    std::vector<char> in(static_cast<std::size_t>(limit), 0);
    for (const int n : source) {
        if (n < 0 || n >= limit) continue;
        if (!f.orders) {
            in[static_cast<std::size_t>(n)] = 1;
            continue;
        }
        // Sorting first lets next_permutation visit each distinct ordering exactly once, even with
        // repeated digits: 112 yields 112, 121, 211. At width 3, 12 is 0, 1, 2 and yields 12, 21,
        // 102, 120, 201, 210.
        std::array<int, kMaxWidth> d = DigitsOf(n, width);
        std::sort(d.begin(), d.begin() + width);
        do {
            int m = 0;
            for (int i = 0; i < width; ++i) m = 10 * m + d[static_cast<std::size_t>(i)];
            in[static_cast<std::size_t>(m)] = 1;
        } while (std::next_permutation(d.begin(), d.begin() + width));
    }
    std::vector<char> recent(static_cast<std::size_t>(limit), 0);
    // The recent numbers are ignored when notLast is 0, so a non-empty list passed in that case
    // has no effect.
    if (f.notLast > 0) {
        for (const int n : recentWinning) {
            if (n >= 0 && n < limit) recent[static_cast<std::size_t>(n)] = 1;
        }
    }
    std::array<int, 10> need{};
    // The contained digits are counted as a multiset and later compared digit by digit with the
    // number's own counts; the index relies on only '0' to '9' having been allowed.
    for (const char c : f.contains) ++need[static_cast<std::size_t>(c - '0')];
    const int sumMin = f.sumMin.value_or(0), sumMax = f.sumMax.value_or(9 * width);

    GeneratorResult result;
    for (int n = 0; n < limit; ++n) {
        if (!in[static_cast<std::size_t>(n)]) continue;
        const std::array<int, kMaxWidth> d = DigitsOf(n, width);
        std::array<int, 10> have{};
        int sum = 0;
        for (int i = 0; i < width; ++i) {
            sum += d[static_cast<std::size_t>(i)];
            ++have[static_cast<std::size_t>(d[static_cast<std::size_t>(i)])];
        }
        // Each step in turn; the number stops at the first filter it fails.
        const bool pass[kGeneratorSteps] = {
            true,
            sum >= sumMin && sum <= sumMax,
            MatchesPattern(d, f.oddEven, 'O', [](int x) { return x % 2 == 1; }),
            MatchesPattern(d, f.highLow, 'H', [](int x) { return x >= 5; }),
            !f.noRepeat || std::all_of(have.begin(), have.end(), [](int c) { return c <= 1; }),
            std::equal(need.begin(), need.end(), have.begin(), [](int w, int h) { return h >= w; }),
            !recent[static_cast<std::size_t>(n)],
        };
        // Counts each leading step passed: a number that fails the sum filter raises counts[0]
        // only, and a number that passes all seven steps is kept.
        int step = 0;
        while (step < kGeneratorSteps && pass[step]) ++result.counts[static_cast<std::size_t>(step++)];
        if (step == kGeneratorSteps) result.numbers.push_back(n);
    }
    return result;
}

}  // namespace digitrove
