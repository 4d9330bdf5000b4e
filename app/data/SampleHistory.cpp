/*
 * Generates a made-up draw history and stores or retires it in a data folder. MakeSampleHistory
 * walks each day from the first draw to the calendar end and keeps weekdays outside the new-year
 * break as draws. Draws before the results cutoff get random numbers and prizes from one seeded
 * generator, so the same options always give the same history. WriteSampleHistory writes the
 * marker file and then the three data files. ReplaceSampleData later moves them into the backup
 * folder, data files first and marker last; the marker's presence is what IsSampleFolder tests.
 */
#include "SampleHistory.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "LotteryFiles.h"
#include "LotteryTables.h"
#include "OleDate.h"

namespace digitrove {
namespace {

// True for a day that is neither weekday 0 nor 6 and not Dec 31 through Jan 3. The day must
// convert to a civil date, since that result is dereferenced unchecked.
bool IsDrawDay(std::int32_t oleDay) {
    const int weekday = Weekday(oleDay);
    if (weekday == 0 || weekday == 6) return false;
    const CivilDate civil = *CivilFromOleDate(oleDay);
    const bool newYearHoliday =
        (civil.month == 12 && civil.day == 31) || (civil.month == 1 && civil.day <= 3);
    return !newYearHoliday;
}

class PrizeMaker {
public:
    explicit PrizeMaker(std::uint64_t seed) : rng_(seed) {}

    // A value from 0 to n−1, taken as the generator's output modulo n, so n must be positive.
    int Uniform(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

    // About `base` yen, give or take 40%, in whole hundreds.
    std::int32_t Around(double base) {
        // The factor runs from 0.6 to 1.4 in steps of one millionth. Base 100000 at factor 0.9
        // gives 90000, and base 16667 at factor 1.0 rounds to 16700.
        const double factor = 0.6 + 0.8 * static_cast<double>(rng_() % 1'000'001) / 1'000'000.0;
        return static_cast<std::int32_t>(std::lround(base * factor / 100.0) * 100);
    }

private:
    std::mt19937_64 rng_;
};

// Number of distinct orderings of the number's digits.
int Arrangements(int number, int digits) {
    // Counts every digit, leading zeros included, since the loop runs `digits` times, then divides
    // 3! or 4! by the factorial of each repeat count. 112 gives 6/2 = 3; 7 as four digits (0007)
    // gives 24/3! = 4; 111 gives 1.
    int counts[10] = {};
    for (int k = 0; k < digits; ++k, number /= 10) ++counts[number % 10];
    int result = digits == 3 ? 6 : 24;
    for (int c : counts) {
        for (int f = 2; f <= c; ++f) result /= f;
    }
    return result;
}

// The generator is called in a fixed order: number, straight, box only when there is one, then
// mini for the three-digit game. Changing that order changes every later value drawn from the same
// seed.
TousenRecord MakeResult(PrizeMaker& rng, int kaisu, double date, bool numbers3) {
    TousenRecord r;
    r.Kaisu = static_cast<std::int16_t>(kaisu);
    r.TDate = date;
    const int digits = numbers3 ? 3 : 4;
    r.Number = static_cast<std::int16_t>(rng.Uniform(numbers3 ? 1000 : 10000));
    const double straight = numbers3 ? 100'000 : 1'000'000;
    r.Straight = rng.Around(straight);
    const int orderings = Arrangements(r.Number, digits);
    // A number whose digits are all alike has one ordering, so it gets no box or set prizes, and
    // those fields keep TousenRecord's defaults.
    if (orderings > 1) {
        // A set ticket is half straight and half box, so it pays half of each.
        r.Box = rng.Around(straight / orderings);
        // Half of straight plus box, cut down to whole hundreds. A 90000 straight and a 15000 box
        // give 105000/200 = 525, so 52500; the set box from that box is 7500.
        r.SetStraight = (r.Straight + r.Box) / 200 * 100;
        r.SetBox = r.Box / 200 * 100;
    }
    if (numbers3) r.Mini = rng.Around(10'000);
    return r;
}

}  // namespace

double SampleFirstDrawDate() { return *OleDateFromCivil({1994, 10, 7}); }

SampleHistoryOptions SampleOptionsForToday(double today, std::uint64_t seed) {
    SampleHistoryOptions options;
    options.firstDraw = SampleFirstDrawDate();
    // One year on. Feb 29 becomes Feb 28 because the following year has none; if the date still
    // fails to convert, the calendar ends today.
    CivilDate next = *CivilFromOleDate(today);
    next.year += 1;
    if (next.month == 2 && next.day == 29) next.day = 28;
    options.calendarEnd = OleDateFromCivil(next).value_or(today);
    options.resultsBefore = today;
    options.seed = seed;
    return options;
}

SampleHistoryOptions SampleOptionsForDraws(int draws, std::uint64_t seed) {
    SampleHistoryOptions options;
    options.firstDraw = SampleFirstDrawDate();
    options.calendarEnd = *OleDateFromCivil({2040, 12, 31});
    options.resultsBefore = options.calendarEnd;
    options.seed = seed;
    // Builds the whole calendar only to find draw number draws+1 (index `draws`). Making it the
    // cutoff leaves exactly the first `draws` draws with results. A negative count acts as 0 and
    // gives no results. A count at or past the calendar's length keeps the cutoff at Dec 31, 2040,
    // which is no draw day, so every draw gets a result.
    const SampleHistory calendarOnly = MakeSampleHistory(options);
    const auto next = static_cast<std::size_t>(std::max(draws, 0));
    if (next < calendarOnly.calendar.size()) options.resultsBefore = calendarOnly.calendar[next];
    return options;
}

SampleHistory MakeSampleHistory(const SampleHistoryOptions& options) {
    SampleHistory history;
    PrizeMaker rng(options.seed);
    const auto first = OleDay(options.firstDraw);
    const auto last = OleDay(options.calendarEnd);
    const auto resultsBefore = OleDay(options.resultsBefore);
    // Any option that is not a valid date gives an empty history.
    if (!first || !last || !resultsBefore) return history;
    for (std::int32_t day = *first; day <= *last; ++day) {
        if (!IsDrawDay(day)) continue;
        if (static_cast<int>(history.calendar.size()) == kMaxDrawNumber) break;
        history.calendar.push_back(day);
        // Draws on or after the cutoff stay in the calendar without a result. Because days rise,
        // both result lists are a prefix of the calendar, and each draw number is its position in
        // the calendar counting from 1.
        if (day >= *resultsBefore) continue;
        const int kaisu = static_cast<int>(history.calendar.size());
        history.numbers3.push_back(MakeResult(rng, kaisu, day, true));
        history.numbers4.push_back(MakeResult(rng, kaisu, day, false));
    }
    return history;
}

std::string_view SampleMarkerText() {
    return "サンプルデータ\n"
           "このフォルダーの当選結果は、プログラムを試すために作った架空のデータです。実際の抽せん結果ではありません。\n"
           "本当の結果を取り込むかダウンロードすると（「当選結果一覧」の「結果の取り込み」、または\n"
           "digitrove-cli import --replace-sample / download --replace-sample）、\n"
           "サンプルデータは Sample_Backup フォルダーに移され、履歴は本当の結果から始まります。\n"
           "\n"
           "Sample data\n"
           "The results in this folder are generated sample data for trying the program: made-up results,\n"
           "not real ones. Importing or downloading real results (the results table's import window,\n"
           "digitrove-cli import --replace-sample or download --replace-sample) moves the sample data\n"
           "into the Sample_Backup folder and starts the history from the real results.\n";
}

std::error_code WriteSampleHistory(const DataFolder& folder, const SampleHistory& history) {
    std::error_code ec;
    std::filesystem::create_directories(folder.Root(), ec);
    if (ec) return ec;
    const std::string_view marker = SampleMarkerText();
    const auto* markerBytes = reinterpret_cast<const std::uint8_t*>(marker.data());
    // Stops at the first error; files after it are not written, and those before keep what this
    // call wrote.
    if ((ec = ReplaceDataFile(folder, kSampleMarkerFileName, {markerBytes, marker.size()}))) return ec;
    if ((ec = ReplaceDataFile(folder, kTyusenFileName, PackTyusenFile(history.calendar)))) return ec;
    if ((ec = ReplaceDataFile(folder, kTousen3FileName, PackTousenFile(history.numbers3)))) return ec;
    return ReplaceDataFile(folder, kTousen4FileName, PackTousenFile(history.numbers4));
}

LotteryTables TablesWithoutData() {
    LotteryTables tables;
    // Each table holds a single zeroed entry and nothing else.
    tables.TyusenDates.assign(1, 0.0);
    tables.TousenTable.assign(1, TousenRecord{});
    return tables;
}

bool IsSampleFolder(const DataFolder& folder) { return folder.Contains(kSampleMarkerFileName); }

std::error_code ReplaceSampleData(const DataFolder& folder) {
    namespace fs = std::filesystem;
    if (!IsSampleFolder(folder)) return {};
    const fs::path backup = folder.Root() / std::string(kSampleBackupFolder);
    std::error_code ec;
    // Any earlier backup is deleted first; remove_all on a missing folder succeeds without error.
    fs::remove_all(backup, ec);
    if (ec) return ec;
    fs::create_directory(backup, ec);
    if (ec) return ec;
    // The marker goes last: until the data files are all gone it still tells
    // that what is left is sample data.
    for (const std::string_view name : {kTyusenFileName, kTousen3FileName, kTousen4FileName, kSampleMarkerFileName}) {
        // A name that is missing is skipped. A failed rename stops the loop and leaves the
        // remaining files in place.
        if (!folder.Contains(name)) continue;
        const fs::path from = folder.Resolve(name);
        fs::rename(from, backup / from.filename(), ec);
        if (ec) return ec;
    }
    return {};
}

}  // namespace digitrove
