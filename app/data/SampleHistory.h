#pragma once

#include <cstdint>
#include <string_view>
#include <system_error>
#include <vector>

#include "DataFolder.h"
#include "LotteryTables.h"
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

// The file beside generated sample data that marks it as such, and the folder
// inside the data folder that keeps the sample data once real results replace it.
inline constexpr std::string_view kSampleMarkerFileName = "SAMPLE-DATA.txt";
inline constexpr std::string_view kSampleBackupFolder = "Sample_Backup";

// What the marker file says: the results are made up, and how real ones take
// their place (Japanese, then English; UTF-8).
std::string_view SampleMarkerText();

// Writes the marker, then the calendar and both result files into the folder
// (creating it), so that sample data is never left without its marker.
std::error_code WriteSampleHistory(const DataFolder& folder, const SampleHistory& history);

// True while the folder holds the marker of generated sample data.
bool IsSampleFolder(const DataFolder& folder);

// Moves the sample data (calendar, both result files) and then the marker into
// Sample_Backup, replacing an earlier one, so that the folder holds no data and
// a history starts from the real results brought in next. A folder without the
// marker is left as it is. The caller holds the folder's lock.
std::error_code ReplaceSampleData(const DataFolder& folder);

// The tables as loaded at file size from a folder without data files: what an
// import into a sample folder plans on, since the samples go before it writes.
LotteryTables TablesWithoutData();

}  // namespace digitrove
