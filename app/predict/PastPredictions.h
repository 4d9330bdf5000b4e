#pragma once

#include <vector>

#include "GameKind.h"
#include "LotteryTables.h"
#include "PredictionEngine.h"

namespace digitrove {

// The methods of RunPastPredictions (NUMBERS3; NUMBERS4 has one method).
inline constexpr int kMethodStraight = 1;  // straight and mini
inline constexpr int kMethodBox = 2;       // box without repeated digits
inline constexpr int kMethodZorome = 3;    // box with one repeated digit

// One past draw: the ten numbers proposed for it from the draws before it, its
// winning number (-1 when not registered) and whether any proposal hit.
struct PastPredictionRow {
    int draw = 0;
    YosoNumbers numbers{};
    int winning = -1;
    bool straight = false, box = false, mini = false;
};

struct PastPredictionReport {
    std::vector<PastPredictionRow> rows;  // draw order
    int tested = 0;                       // draws predicted
    int withResult = 0;                   // of them, draws with a registered result
    // Draws where at least one of the ten proposals hit that way.
    int straightDraws = 0;
    int boxDraws = 0;
    int miniDraws = 0;
    // Draws that ten distinct, uniformly random numbers would hit on average
    // over the same draws (as the back-test counts them).
    double chanceStraight = 0;
    double chanceBox = 0;
    double chanceMini = 0;
};

// Predicts each of the last `lastN` draws up to the last registered record of
// `tables` (the results the engine reads, at file size) from the draws before
// it, and checks the ten proposals against the winning number with CheckHit.
// `method` picks the NUMBERS3 method (kMethodStraight, kMethodBox,
// kMethodZorome; anything else acts as straight); NUMBERS4 ignores it. A draw
// in the range without a result is tested but cannot hit. Without any
// registered record, or with lastN below 1, nothing is tested. The engine's game
// is set for the run and restored afterwards; its same-parity cache is on for
// the run and off afterwards.
PastPredictionReport RunPastPredictions(PredictionEngine& engine, const LotteryTables& tables,
                                        GameKind kind, int method, int lastN = 50);

}  // namespace digitrove
