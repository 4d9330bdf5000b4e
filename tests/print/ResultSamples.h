#pragma once

#include "GameKind.h"
#include "LotteryTables.h"

// A results table of `count` draws as the results screen loads it (file
// size): every ninth draw without a result, prizes that vary by draw, and
// draws three days apart from 2026-01-03 on.
inline digitrove::LotteryTables SampleResults(int count, digitrove::GameKind kind) {
    digitrove::LotteryTables tables;
    tables.TousenCount = count;
    tables.TousenTable.resize(static_cast<std::size_t>(count) + 1);
    const int modulus = digitrove::IsNumbers3(kind) ? 1000 : 10000;
    for (int draw = 1; draw <= count; ++draw) {
        digitrove::TousenRecord& r = tables.TousenTable[static_cast<std::size_t>(draw - 1)];
        r.Kaisu = static_cast<std::int16_t>(draw);
        r.TDate = 46025.0 + 3.0 * (draw - 1);
        if (draw % 9 == 0) {
            r.Number = digitrove::kNotRegistered;
            continue;
        }
        r.Number = static_cast<std::int16_t>((draw * 377) % modulus);
        r.Straight = 90000 + 137 * draw;
        r.Box = draw % 4 == 0 ? 0 : 15000 + 11 * draw;
        r.SetStraight = 50000 + 71 * draw;
        r.SetBox = 7000 + 3 * draw;
        r.Mini = digitrove::IsNumbers3(kind) ? 9000 + draw : 0;
    }
    return tables;
}
