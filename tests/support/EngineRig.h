#pragma once

#include <vector>

#include "History.h"
#include "PredictionEngine.h"
#include "StatsEngine.h"

// A history with its statistics and prediction engines, for tests.
struct EngineRig {
    explicit EngineRig(const std::vector<int>& numbers, digitrove::GameKind kind = digitrove::kNumbers3)
        : tables(HistoryOf(numbers)), stats(tables), engine(tables, stats) {
        engine.gameKind = kind;
    }
    EngineRig(const EngineRig&) = delete;
    EngineRig& operator=(const EngineRig&) = delete;

    int Score(int place, int digit) const { return engine.YosoScoreTable[place][digit]; }
    void FillScores(int value) {
        for (auto& row : engine.YosoScoreTable) row.fill(value);
    }

    digitrove::LotteryTables tables;
    digitrove::StatsEngine stats;
    digitrove::PredictionEngine engine;
};
