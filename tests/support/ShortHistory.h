#pragma once

#include <cstdint>
#include <vector>

#include "LotteryFiles.h"
#include "TousenRecord.h"

namespace digitrove {

// The prizes of every registered draw of a short history.
struct ShortPrizes {
    std::int32_t straight = 90000, box = 0, setStraight = 0, setBox = 0, mini = 0;
};

// A result file of draws 1, 2, ... dated 2023/03/16 on (one day apart) with the
// given winning numbers; -1 is a draw without a result (and without prizes).
inline std::vector<std::uint8_t> PackShortHistory(const std::vector<int>& numbers, const ShortPrizes& prizes = {}) {
    std::vector<TousenRecord> records;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const bool registered = numbers[i] >= 0;
        const auto paid = [registered](std::int32_t yen) { return registered ? yen : 0; };
        records.push_back({static_cast<std::int16_t>(i + 1), 45001.0 + static_cast<double>(i),
                           static_cast<std::int16_t>(numbers[i]), paid(prizes.straight), paid(prizes.box),
                           paid(prizes.setStraight), paid(prizes.setBox), paid(prizes.mini)});
    }
    return PackTousenFile(records);
}

}  // namespace digitrove
