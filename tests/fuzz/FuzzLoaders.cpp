// Feeds arbitrary bytes to the calendar and result loaders as file contents and
// checks that loading stays bounded and consistent, and that a slot write lands
// where it belongs whatever the file held before.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LotteryFiles.h"
#include "LotteryTables.h"
#include "OleDate.h"

using namespace digitrove;

namespace {

// Creates one scratch folder per process with mkdtemp, which fills in the XXXXXX with a unique
// name. The function-local static keeps it, so every input reuses the same folder.
const DataFolder& Folder() {
    static const DataFolder folder = [] {
        char pattern[] = "/tmp/digitrove-fuzz-XXXXXX";
        return DataFolder(::mkdtemp(pattern));
    }();
    return folder;
}

// Writes the whole input under the folder's root. Binary mode keeps the bytes unchanged, and trunc
// removes whatever an earlier input left in a file of the same name.
void WriteFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(Folder().Root() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // First byte: which name spelling and game; the rest: the file's contents.
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    // Bit 0 picks game 3 or 4, and bit 1 picks lower-case file names. The bits from 2 up shift
    // today in the check below. For example, mode 0x0D gives game 3, mixed-case names and today
    // 46003.
    const GameKind kind = (mode & 1) ? 3 : 4;
    const bool lowerCase = (mode & 2) != 0;
    // Empties the folder before every input. Otherwise a file under the other spelling, or the
    // other game's results, would stay from an earlier input and could be loaded instead.
    std::filesystem::remove_all(Folder().Root());
    std::filesystem::create_directories(Folder().Root());
    // The same bytes go to both the calendar file and the results file, so one input exercises
    // both loaders.
    WriteFile(lowerCase ? "tyusen.dat" : "Tyusen.Dat", data, size);
    WriteFile(kind == 3 ? (lowerCase ? "tousen.dat" : "Tousen.Dat")
                        : (lowerCase ? "tousen4.dat" : "Tousen4.Dat"),
              data, size);

    LotteryTables tables;
    tables.LoadCalendar(Folder());
    // The count must be the number of entries EntryCount gives for the file's size, capped at
    // kMaxDrawNumber. The next check requires one slot more than the count.
    Check(tables.TyusenCount == std::min(EntryCount(size, kTyusenEntrySize), kMaxDrawNumber),
          "calendar count");
    Check(tables.TyusenDates.size() == static_cast<std::size_t>(tables.TyusenCount) + 1, "calendar size");
    const double today = 46000.0 + (mode >> 2);
    const int next = FindNextDraw(tables.TyusenDates, tables.TyusenCount, today);
    // next can be 0 or the count itself. A positive next must fall on or after today.
    Check(next >= 0 && next <= tables.TyusenCount, "next draw within the calendar");
    if (next > 0) Check(*OleDay(tables.DrawDate(next)) >= 46000 + (mode >> 2), "next draw not in the past");
    for (int i = 0; i < tables.TyusenCount; ++i) {
        const std::string text = FormatOleDate(tables.TyusenDates[static_cast<std::size_t>(i)]);
        // Any double, including one built from garbage bytes, must format as either nothing or a
        // ten-character date.
        Check(text.empty() || text.size() == 10, "formatted date");
    }

    // Both sizings must give the same record count, with at least one slot to spare.
    for (const TableSizing sizing : {TableSizing::FullSize, TableSizing::FileSize}) {
        tables.LoadResults(Folder(), kind, sizing);
        Check(tables.TousenCount == std::min(EntryCount(size, kTousenRecordSize), kMaxDrawNumber),
              "result count");
        Check(tables.TousenTable.size() > static_cast<std::size_t>(tables.TousenCount), "table holds every record");
    }

    // Write the first record at its own slot and read it back.
    if (tables.TousenCount > 0 && tables.TousenTable[0].Kaisu >= 1) {
        const TousenRecord record = tables.TousenTable[0];
        if (!WriteTousenAt(Folder(), kind, record)) {
            tables.LoadResults(Folder(), kind, TableSizing::FileSize);
            const TousenRecord* back = tables.Record(record.Kaisu);
            Check(back && PackTousenRecord(*back) == PackTousenRecord(record), "slot write reads back");
        }
    }
    return 0;
}
