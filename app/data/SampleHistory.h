#pragma once

#include <cstdint>
#include <system_error>
#include <vector>

#include "DataFolder.h"
#include "TousenRecord.h"

namespace digitrove {

// A generated history: a calendar of weekday draws (none from Dec 31 to Jan 3)
// and results of both games with random numbers and plausible prizes. These are
// made-up results for trying the program, not real ones.
struct SampleHistoryOptions {
    double firstDraw = 0;      // OLE date of draw 1
    double calendarEnd = 0;    // the calendar runs up to this day (inclusive)
    double resultsBefore = 0;  // draws dated before this day get a result
    std::uint64_t seed = 1;
};

struct SampleHistory {
    std::vector<double> calendar;
    std::vector<TousenRecord> numbers3;
    std::vector<TousenRecord> numbers4;
};

// The first draw date of the sample history: 1994-10-07.
double SampleFirstDrawDate();

// Draws from 1994-10-07 to one year after `today`, results for draws before it.
SampleHistoryOptions SampleOptionsForToday(double today, std::uint64_t seed);

// Draws from 1994-10-07 through 2040, results for the first `draws` of them.
SampleHistoryOptions SampleOptionsForDraws(int draws, std::uint64_t seed);

SampleHistory MakeSampleHistory(const SampleHistoryOptions& options);

// Writes the calendar and both result files into the folder (creating it).
std::error_code WriteSampleHistory(const DataFolder& folder, const SampleHistory& history);

}  // namespace digitrove
