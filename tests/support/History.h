#pragma once

#include <vector>

#include "LotteryTables.h"

// Results tables as loaded at file size: record k is draw k + 1 with the given
// winning number (-1 = not registered), and one all-zero slot follows the last
// record.
inline digitrove::LotteryTables HistoryOf(const std::vector<int>& numbers) {
    digitrove::LotteryTables tables;
    tables.TousenCount = static_cast<std::int32_t>(numbers.size());
    tables.TousenTable.assign(numbers.size() + 1, digitrove::TousenRecord{});
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        auto& r = tables.TousenTable[i];
        r.Kaisu = static_cast<std::int16_t>(i + 1);
        r.TDate = 40000.0 + static_cast<double>(i);
        r.Number = static_cast<std::int16_t>(numbers[i]);
    }
    return tables;
}
