/*
 * Ranks digits from past results and composes ten proposed numbers per draw for NUMBERS3
 * straight/mini, NUMBERS3 box and NUMBERS4. Each Predict method clears YosoScoreTable, and then
 * scorers add points per place and digit. The scorers look at frequency over same-parity windows,
 * step distances between consecutive draws, the gaps since a digit last appeared and, for box, how
 * often digits repeat. The scorers that use stats_.DigitCountTable as scratch each clear it first,
 * so no counts carry from one scorer into the next. The ranked places then feed
 * ComposeStraightMini, ComposeBox or the NUMBERS4 assembly.
 */
#include "PredictionEngine.h"

#include <algorithm>
#include <string>

#include "DigitRing.h"
#include "Digits.h"

namespace digitrove {

// Rank positions 0 to 4 taken three at a time; ComposeBox builds each box number without a
// repeated digit from the digits at one row's positions.
const std::array<std::array<int, 3>, 10> BoxCombo3 = {{
    {0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 2, 3}, {0, 2, 4},
    {0, 3, 4}, {1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4},
}};

// Pairs of rank positions for box numbers with one digit twice; ComposeBox passes the larger digit
// of each pair as l and the smaller as s.
const std::array<std::array<int, 2>, 10> BoxCombo2 = {{
    {0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}, {0, 4}, {1, 4}, {2, 4}, {3, 4},
}};

namespace {

struct PhaseWeights {
    int w1, w2, w3;
};

// Phases 0 to 4 of frequency scoring.
constexpr PhaseWeights kStraightWeights[5] = {{10, 10, 0}, {3, 2, 0}, {0, 0, 0}, {-20, 0, 0}, {2, 1, 1}};
constexpr PhaseWeights kBoxWeights[5] = {{7, 5, 0}, {4, 3, 0}, {4, 3, 0}, {-10, 0, 0}, {3, 2, 2}};

constexpr int kStepWeight = 8;
constexpr int kGapWeight = 4;
constexpr int kGapPenalty = -10;
constexpr int kPairWeight = 2;

// Digits of a list ended by -1.
template <typename F>
void ForEachListed(const DigitList& list, F f) {
    // At most 11 entries are read; the list ends at the first negative entry.
    for (int i = 0; i < 11 && list[i] >= 0; ++i) f(list[i]);
}

// Hundreds, tens and ones of a box number by arrangement: three different digits...
int PlaceDistinct(int arrangement, int l, int m, int s) {
    // With l 9, m 7, s 2, arrangement 0 gives 279 and arrangement 5 gives 972; any arrangement
    // outside 0 to 4 acts as 5.
    switch (arrangement) {
        case 0: return 100 * s + 10 * m + l;
        case 1: return 100 * s + 10 * l + m;
        case 2: return 100 * m + 10 * s + l;
        case 3: return 100 * m + 10 * l + s;
        case 4: return 100 * l + 10 * s + m;
        default: return 100 * l + 10 * m + s;
    }
}

// ...and one digit twice.
int PlaceRepeated(int arrangement, int l, int s) {
    switch (arrangement) {
        case 0: return 100 * l + 10 * l + s;
        case 1: return 100 * l + 10 * s + l;
        case 2: return 100 * s + 10 * l + l;
        case 3: return 100 * s + 10 * s + l;
        case 4: return 100 * s + 10 * l + s;
        default: return 100 * l + 10 * s + s;
    }
}

// Which of the six orders of S, M, L the digits a, b, c (hundreds first) stand in.
int DistinctArrangementOf(int a, int b, int c) {
    const int l = std::max({a, b, c});
    const int s = std::min({a, b, c});
    const int m = a + b + c - l - s;
    // Tries all six arrangements and returns the one that rebuilds the number, or 0 if none does;
    // the digits 7, 2, 9 give arrangement 2 (m, s, l).
    for (int p = 0; p < 6; ++p) {
        if (PlaceDistinct(p, l, m, s) == 100 * a + 10 * b + c) return p;
    }
    return 0;
}

int RepeatedArrangementOf(int a, int b, int c) {
    // Maps each placement of the repeated digit to the PlaceRepeated arrangement that rebuilds it,
    // so 553 gives 0 and 335 gives 3; three equal digits give 3.
    if (a == b) return b > c ? 0 : 3;
    if (a == c) return a > b ? 1 : 4;
    return a < b ? 2 : 5;
}

}  // namespace

// Example: a top hundreds digit of 4 with 7 at rank 3, tens 1, 2, 3 and ones 5, 6, 8 give 415,
// 416, 418, 425, … 438. The last number is 751, the fourth hundreds digit followed by the top ones
// and top tens digits in swapped places.
YosoNumbers ComposeStraightMini(const DigitOrder& h, const DigitOrder& t, const DigitOrder& o) {
    YosoNumbers numbers{};
    for (int a = 0; a <= 2; ++a) {
        for (int b = 0; b <= 2; ++b) numbers[3 * a + b] = 100 * h[0] + 10 * t[a] + o[b];
    }
    numbers[9] = 100 * h[3] + 10 * o[0] + t[0];
    return numbers;
}

YosoNumbers ComposeBox(const DigitOrder& ranks, bool zorome, int distinctArrangement,
                       int repeatedArrangement) {
    YosoNumbers numbers{};
    for (int n = 0; n < 10; ++n) {
        if (!zorome) {
            // Example: ranks 7, 2, 9, 0, 4 with combo row 0, 1, 2 give the digits 2, 7, 9, which
            // arrangement 0 places as 279.
            std::array<int, 3> d = {ranks[BoxCombo3[n][0]], ranks[BoxCombo3[n][1]], ranks[BoxCombo3[n][2]]};
            std::sort(d.begin(), d.end());
            numbers[n] = PlaceDistinct(distinctArrangement, d[2], d[1], d[0]);
        } else {
            const int x = ranks[BoxCombo2[n][0]], y = ranks[BoxCombo2[n][1]];
            numbers[n] = PlaceRepeated(repeatedArrangement, std::max(x, y), std::min(x, y));
        }
    }
    return numbers;
}

// Scans five positions starting at rotation, wrapping over the top four thousands digits, and
// keeps the last one that is also among the top four of pairs; with no match, the top thousands
// digit is returned. The rotation then goes 0 → 2 → 0, so successive calls start their scans at
// alternating positions.
int ChooseThousands(const DigitOrder& thousands, const DigitOrder& pairs, int& rotation) {
    int chosen = thousands[0];
    for (int m = rotation; m <= rotation + 4; ++m) {
        const int candidate = thousands[m % 4];
        if (std::find(pairs.begin(), pairs.begin() + 4, candidate) != pairs.begin() + 4) chosen = candidate;
    }
    rotation = (rotation + 5) % 4 + 1;
    if (rotation >= 4) rotation = 0;
    return chosen;
}

void PredictionEngine::CacheSameParityCounts(bool on) {
    // Clearing first means that turning the cache off, or rebuilding it, never leaves counts from
    // an earlier table or game.
    parityCounts_.clear();
    if (!on) return;
    // Counted through the same operation as without the cache, one draw at a time.
    const DigitTable saved = stats_.DigitCountTable;
    const int n = tables_.TousenCount;
    parityCounts_.resize(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        // Row i holds the counts of draws i, i-2, i-4 and so on, down to 1 or 2: each row starts
        // from the row two before it and adds draw i alone. Row 0 stays empty.
        stats_.DigitCountTable = i >= 2 ? parityCounts_[static_cast<std::size_t>(i - 2)] : DigitTable{};
        stats_.CountDigitsByPosition(i, i, gameKind);
        parityCounts_[static_cast<std::size_t>(i)] = stats_.DigitCountTable;
    }
    // The caller's counts are put back, so building the cache does not disturb scoring that is in
    // progress.
    stats_.DigitCountTable = saved;
}

int PredictionEngine::NumberOf(int n) const {
    const TousenRecord* record = tables_.Record(n);
    return record ? record->Number : kNotRegistered;
}

// The last loaded draw before t; for example, t 500 with 300 loaded records bases on draw 300.
int PredictionEngine::BaseDraw(int t) const { return std::min(t - 1, tables_.TousenCount); }

DigitCounts PredictionEngine::CountsOf(int place) const {
    DigitCounts counts;
    std::copy_n(stats_.DigitCountTable[place].begin(), 10, counts.begin());
    return counts;
}

DigitOrder PredictionEngine::RankPlace(int place) const {
    DigitCounts scores;
    std::copy_n(YosoScoreTable[place].begin(), 10, scores.begin());
    DigitOrder order;
    SortDigitsByCount(scores, order);
    return order;
}

void PredictionEngine::ClearScores() {
    for (auto& row : YosoScoreTable) std::fill(row.begin(), row.begin() + 10, 0);
}

void PredictionEngine::ScoreByFrequency(int t, ScoreMode mode, WeightSet weights) {
    for (int phase = 0; phase <= 4; ++phase) ScoreFrequencyPhase(phase, t, mode, weights);
}

void PredictionEngine::ScoreFrequencyPhase(int phase, int t, ScoreMode mode, WeightSet weightSet) {
    // PerPlace scores each place from the game's first place to 4; AllPlaces scores the single row
    // 0.
    const int firstPlace = mode == ScoreMode::PerPlace ? FirstPlace(gameKind) : 0;
    const int lastPlace = mode == ScoreMode::PerPlace ? 4 : 0;
    const PhaseWeights w = (weightSet == WeightSet::Straight ? kStraightWeights : kBoxWeights)[phase];
    auto& counts = stats_.DigitCountTable;

    // Draws of the same parity as t: t-10..t-2, t-20..t-12, t-30..t-22,
    // t-50..t-2, and every earlier one.
    int from = 0;
    switch (phase) {
        case 0: from = t - 10; break;
        case 1: from = t - 20; break;
        case 2: from = t - 30; break;
        case 3: from = t - 50; break;
        // Phase 4 starts at draw 1 or 2, whichever shares t's parity, so it covers every earlier
        // draw of that parity.
        default: from = t % 2 == 0 ? 2 : 1; break;
    }
    const int to = phase == 1 ? t - 12 : phase == 2 ? t - 22 : t - 2;
    // Draws beyond the loaded ones are cut off here; draws before 1 are skipped inside the loop.
    const int last = std::min(to, tables_.TousenCount);
    stats_.ClearDigitCounts();
    if (phase == 4 && !parityCounts_.empty()) {
        // The last draw of t's parity within reach.
        const int k = (t - last) % 2 == 0 ? last : last - 1;
        if (k >= 1) {
            const DigitTable& cached = parityCounts_[static_cast<std::size_t>(k)];
            for (int s = 0; s < kPlaces; ++s) std::copy_n(cached[s].begin(), 10, counts[s].begin());
        }
    } else {
        for (int k = from; k <= last; k += 2) {
            if (k >= 1) stats_.CountDigitsByPosition(k, k, gameKind);
        }
    }

    if (phase == 3) {
        // Every digit tied for the smallest count of its place.
        for (int s = firstPlace; s <= lastPlace; ++s) {
            DigitCounts sorted = CountsOf(s);
            DigitOrder order;
            SortDigitsByCount(sorted, order);
            for (int r = 9; r >= 0; --r) {
                if (sorted[r] == sorted[9]) YosoScoreTable[s][order[r]] += w.w1;
            }
        }
        return;
    }

    DigitList hot, cold;
    if (phase == 4 && mode == ScoreMode::PerPlace) {
        // The coldest digits over all places, then the next coldest.
        FindMaxMinDigits(CountsOf(0), hot, cold);
        ForEachListed(cold, [&](int d) {
            for (int s = firstPlace; s <= 4; ++s) {
                // Adds 0.6 of the weight, rounded half to even: straight phase 4 adds 1.2 to a
                // score of 3, giving 4.
                YosoScoreTable[s][d] = RoundHalfEven(YosoScoreTable[s][d] + 0.6 * w.w1);
            }
            // A count of 100 takes these digits out of the next search, so the second search finds
            // the next coldest digits.
            counts[0][d] = 100;
        });
        FindMaxMinDigits(CountsOf(0), hot, cold);
        ForEachListed(cold, [&](int d) {
            for (int s = firstPlace; s <= 4; ++s) {
                YosoScoreTable[s][d] = RoundHalfEven(YosoScoreTable[s][d] + 0.6 * w.w2);
            }
        });
    }

    // The most frequent digits, group by group: a scored group's counts drop to
    // 0 before the next group is sought.
    const int groups = phase == 4 ? 3 : 2;
    // Phases 0 to 3 use only w1 and w2; w3 is nonzero only in phase 4.
    const int groupWeight[3] = {w.w1, w.w2, w.w3};
    for (int s = firstPlace; s <= lastPlace; ++s) {
        for (int g = 0; g < groups; ++g) {
            FindMaxMinDigits(CountsOf(s), hot, cold);
            ForEachListed(hot, [&](int d) {
                YosoScoreTable[s][d] += groupWeight[g];
                counts[s][d] = 0;
            });
        }
    }
}

void PredictionEngine::ScoreByRepeat(int t) {
    stats_.ClearDigitCounts();
    // Row 0, column 0 of the shared table serves as a plain counter of repeating draw pairs.
    auto& c = stats_.DigitCountTable[0][0];
    for (int k = std::max(t - 30, 1); k <= std::min(t - 2, tables_.TousenCount); ++k) {
        std::int16_t digits[3];
        SplitDigits3(NumberOf(k), digits[0], digits[1], digits[2]);
        const std::string next = std::to_string(NumberOf(k + 1));
        for (const int d : digits) {
            // A draw pair counts once when any digit of draw k appears as a character anywhere in
            // the decimal text of draw k+1.
            if (next.find(std::to_string(d)) != std::string::npos) {
                ++c;
                break;
            }
        }
    }
    const int base = BaseDraw(t);
    if (base < 1) return;
    // Nine or more repeating pairs add 10 to each digit of the base draw, five to eight add 2, and
    // fewer subtract 10; a digit that appears twice in the base draw gets the points twice.
    const int points = c >= 9 ? 10 : c >= 5 ? 2 : -10;
    std::int16_t digits[3];
    SplitDigits3(NumberOf(base), digits[0], digits[1], digits[2]);
    for (const int d : digits) YosoScoreTable[0][d] += points;
}

void PredictionEngine::ScoreByStep(int t) {
    const int firstPlace = FirstPlace(gameKind);
    stats_.ClearDigitCounts();
    bool counted = false;
    for (int k = std::max(t - 30, 1); k <= std::min(t - 2, tables_.TousenCount); ++k) {
        const DrawDigits from = SplitByPlace(NumberOf(k), gameKind);
        const DrawDigits to = SplitByPlace(NumberOf(k + 1), gameKind);
        for (int s = firstPlace; s <= 4; ++s) {
            // Column d of a place counts how often the ring distance from one draw's digit to the
            // next draw's digit was d.
            ++stats_.DigitCountTable[s][RingDistance(PlaceValue(s), from.place[s], to.place[s])];
        }
        counted = true;
    }

    std::array<DigitOrder, kPlaces> distances{};  // zeros when no pair was counted
    if (counted) {
        for (int s = firstPlace; s <= 4; ++s) {
            DigitCounts sorted = CountsOf(s);
            SortDigitsByCount(sorted, distances[s]);
        }
    }

    const int base = BaseDraw(t);
    if (base < 1) return;
    const DrawDigits digits = SplitByPlace(NumberOf(base), gameKind);
    // A base draw with no digit in the ones place leaves the step scores unchanged.
    if (digits.place[4] == kNoDigit) return;
    for (int s = firstPlace; s <= 4; ++s) {
        for (int r = 0; r < 4; ++r) {
            // The four most frequent distances are stepped from the base draw's digit, and each
            // digit landed on gains 8.
            YosoScoreTable[s][RingStep(PlaceValue(s), digits.place[s], distances[s][r])] += kStepWeight;
        }
    }
}

void PredictionEngine::ScoreByGap(int t, ScoreMode mode) {
    const int firstPlace = FirstPlace(gameKind);
    for (auto& place : GapTable) {
        for (auto& record : place) {
            record.GapCount = 0;
            record.GapAverage = 0;
            // GapMin starts above any gap a 50-draw window can give, so the first gap always
            // replaces it.
            record.GapMin = 1000;
            record.GapMax = 0;
            record.LastSeen = 0;
        }
    }
    auto update = [](GapRecord& r, int k) {
        // The first sighting only sets LastSeen; gaps are recorded from the second sighting on.
        if (r.LastSeen == 0) {
            r.LastSeen = k;
            return;
        }
        const int g = k - r.LastSeen;
        r.Gaps[static_cast<std::size_t>(std::min(r.GapCount, 50))] = g;
        r.GapMax = std::max(r.GapMax, g);
        r.GapMin = std::min(r.GapMin, g);
        ++r.GapCount;
        r.LastSeen = k;
    };

    for (int k = std::max(t - 50, 1); k <= std::min(t - 1, tables_.TousenCount); ++k) {
        const int number = NumberOf(k);
        if (number < 0) continue;
        const DrawDigits digits = SplitByPlace(number, gameKind);
        for (int s = firstPlace; s <= 4; ++s) {
            const int d = digits.place[s];
            if (mode == ScoreMode::PerPlace) {
                update(GapTable[s][d], k);
            } else if (GapTable[0][d].LastSeen != k) {
                update(GapTable[0][d], k);
            }
        }
    }

    for (auto& place : GapTable) {
        for (auto& r : place) {
            if (r.GapCount == 0) continue;
            int sum = 0;
            for (int i = 0; i < r.GapCount; ++i) sum += r.Gaps[static_cast<std::size_t>(i)];
            // Example: gaps of 3 and 4 average 3.5, which rounds half to even to 4.
            r.GapAverage = RoundHalfEven(static_cast<double>(sum) / r.GapCount);
        }
    }

    const bool three = IsNumbers3(gameKind);
    const bool allPlaces = mode != ScoreMode::PerPlace;
    const int from = allPlaces ? 0 : firstPlace;
    const int to = allPlaces ? 0 : 4;
    for (int d = 0; d <= 9; ++d) {
        for (int s = from; s <= to; ++s) {
            const GapRecord& r = GapTable[s][d];
            // c is the current absence; a digit never seen in the window counts as absent for t
            // draws.
            const int c = r.LastSeen == 0 ? t : t - r.LastSeen;
            const int min = r.GapMin, avg = r.GapAverage, max = r.GapMax;
            std::int32_t& score = YosoScoreTable[s][d];
            const double w = kGapWeight;
            // A digit never seen has GapMax 0 and so always takes the penalty here, as does a
            // digit absent for at least its longest gap.
            if (c >= max) {
                score += kGapPenalty;
            } else if (avg <= c) {
                const int steps = three && allPlaces ? max - c : max - c + 1;
                // Example, per place: with min 2, avg 5, max 9 and c 7, steps is 3, which adds 4 /
                // 5 × 3 = 2.4 before rounding.
                score = RoundHalfEven(score + (w / (max - avg + 1)) * steps);
            } else if (min <= c && three) {
                const int steps = allPlaces ? c - min : c - min + 1;
                score = RoundHalfEven(score + (w / (avg - min + 1)) * steps);
            }
        }
    }
}

void PredictionEngine::PredictStraightMini(int t, YosoNumbers& numbers) {
    // The method sets the game itself, overwriting the caller's gameKind.
    gameKind = kNumbers3;
    ClearScores();
    Yield();
    ScoreByFrequency(t, ScoreMode::PerPlace, WeightSet::Straight);
    Yield();
    ScoreByStep(t);
    Yield();
    ScoreByGap(t, ScoreMode::PerPlace);
    // Hundreds, tens and ones are places 2, 3 and 4.
    numbers = ComposeStraightMini(RankPlace(2), RankPlace(3), RankPlace(4));
}

void PredictionEngine::RankBoxDigits(int t, DigitOrder& ranks) {
    gameKind = kNumbers3;
    ClearScores();
    Yield();
    ScoreByFrequency(t, ScoreMode::AllPlaces, WeightSet::Box);
    Yield();
    ScoreByRepeat(t);
    Yield();
    ScoreByGap(t, ScoreMode::AllPlaces);
    // Box ranks come from row 0, where AllPlaces scoring puts every digit's points whatever its
    // place.
    ranks = RankPlace(0);
}

void PredictionEngine::CountArrangements(int t, int& distinctArrangement, int& repeatedArrangement) {
    stats_.ClearDigitCounts();
    struct Window {
        int from, to, distinctWeight, repeatedWeight;
    };
    // The last ten draws count distinct arrangements twice and repeated ones not at all; draws 11
    // to 30 back count both once; draws 31 to 50 back count only repeated ones.
    const Window windows[] = {{t - 10, t - 1, 2, 0}, {t - 30, t - 11, 1, 1}, {t - 50, t - 31, 0, 1}};
    for (const Window& w : windows) {
        for (int k = std::max(w.from, 1); k <= std::min(w.to, tables_.TousenCount); ++k) {
            std::int16_t a, b, c;
            SplitDigits3(NumberOf(k), a, b, c);
            if (a == b || a == c || b == c) {
                stats_.DigitCountTable[1][RepeatedArrangementOf(a, b, c)] += w.repeatedWeight;
            } else {
                stats_.DigitCountTable[0][DistinctArrangementOf(a, b, c)] += w.distinctWeight;
            }
        }
    }
    DigitCounts counts = CountsOf(0);
    DigitOrder order;
    SortDigitsByCount(counts, order);
    distinctArrangement = order[0];
    counts = CountsOf(1);
    SortDigitsByCount(counts, order);
    repeatedArrangement = order[5];
}

void PredictionEngine::PredictBox(int t, bool zorome, YosoNumbers& numbers) {
    DigitOrder ranks;
    // The digit ranking runs before CountArrangements because that call clears the shared count
    // table; the ranks are already taken from YosoScoreTable by then.
    RankBoxDigits(t, ranks);
    int distinct = 0, repeated = 0;
    CountArrangements(t, distinct, repeated);
    numbers = ComposeBox(ranks, zorome, distinct, repeated);
}

void PredictionEngine::RankThousandsByPair(int t, int tens, int ones, DigitOrder& pairs) {
    stats_.ClearDigitCounts();
    for (int k = std::max(t - 50, 1); k <= std::min(t - 1, tables_.TousenCount); ++k) {
        std::int16_t d1, d2, d3, d4;
        SplitDigits4(NumberOf(k), d1, d2, d3, d4);
        // Each of the last 50 draws adds 2 to its thousands digit when its tens digit matches and
        // 2 more when its ones digit matches, so 4 when both match.
        if (d3 == tens) stats_.DigitCountTable[1][d1] += kPairWeight;
        if (d4 == ones) stats_.DigitCountTable[1][d1] += kPairWeight;
    }
    DigitCounts counts = CountsOf(1);
    SortDigitsByCount(counts, pairs);
}

void PredictionEngine::PredictNumbers4(int t, YosoNumbers& numbers) {
    gameKind = kNumbers4;
    ClearScores();
    Yield();
    ScoreByFrequency(t, ScoreMode::PerPlace, WeightSet::Straight);
    Yield();
    Yield();
    Yield();
    ScoreByStep(t);
    Yield();
    ScoreByGap(t, ScoreMode::PerPlace);
    // Places 1 to 4 are thousands, hundreds, tens and ones.
    const DigitOrder k = RankPlace(1), h = RankPlace(2), tens = RankPlace(3), o = RankPlace(4);

    int r = 0, n = 0;
    // The eight numbers take tens rank a, ones rank b and hundreds rank c from the top two ranks,
    // stored at index 4a+2b+c; r carries across the calls, so ChooseThousands alternates its
    // starting position.
    for (int a = 0; a <= 1; ++a) {
        for (int b = 0; b <= 1; ++b) {
            for (int c = 0; c <= 1; ++c) {
                Yield();
                DigitOrder pairs;
                RankThousandsByPair(t, tens[a], o[b], pairs);
                const int thousands = ChooseThousands(k, pairs, r);
                numbers[n++] = 1000 * thousands + 100 * h[c] + 10 * tens[a] + o[b];
            }
        }
    }
    // The third-ranked digit of each place, then the top digits moved round one place: top tens to
    // thousands, thousands to hundreds, ones to tens and hundreds to ones.
    numbers[8] = 1000 * k[3] + 100 * h[2] + 10 * tens[2] + o[2];
    numbers[9] = 1000 * tens[0] + 100 * k[0] + 10 * o[0] + h[0];
}

}  // namespace digitrove
