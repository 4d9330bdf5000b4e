#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "DataFolder.h"
#include "GameKind.h"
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

// A calendar of `calendarDays` daily draws from firstDate + 1 and, for both
// games, results of draws 1 to `draws` drawn from a fixed linear congruential
// sequence started at `seed` (plus the game), every prize 1 but mini; the draw
// `missing` has no result. False when a file could not be written.
inline bool WriteSeededHistories(const std::filesystem::path& folder, double firstDate, int calendarDays, int draws,
                                 unsigned seed, int missing) {
    const DataFolder data(folder);
    std::vector<double> calendar;
    for (int k = 1; k <= calendarDays; ++k) calendar.push_back(firstDate + k);
    if (ReplaceDataFile(data, "Tyusen.Dat", PackTyusenFile(calendar))) return false;
    for (const GameKind kind : {kNumbers3, kNumbers4}) {
        std::vector<TousenRecord> rows;
        unsigned x = seed + static_cast<unsigned>(kind);
        for (int k = 1; k <= draws; ++k) {
            x = x * 1103515245u + 12345u;
            const int number = k == missing ? -1 : static_cast<int>((x >> 8) % (kind == kNumbers3 ? 1000u : 10000u));
            rows.push_back({static_cast<std::int16_t>(k), firstDate + k, static_cast<std::int16_t>(number), 1, 1, 1, 1, 0});
        }
        if (ReplaceDataFile(data, ResultFileName(kind), PackTousenFile(rows))) return false;
    }
    return true;
}

}  // namespace digitrove
