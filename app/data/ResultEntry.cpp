/*
 * Turns typed result fields into a TousenRecord and writes it into the game's result file.
 * CheckEntry validates the winning number, the draw and the prizes in a fixed order and fills the
 * record. RegisterResult then takes the folder's lock and re-reads the file through
 * ReadLoadedRecords to make sure it still matches the loaded table. It pads any gap with
 * not-registered records, puts the record at its draw's slot and replaces the file whole.
 * ClearResult and CheckLoadedResults go through the same read and comparison.
 */
#include "ResultEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "FolderLock.h"
#include "LotteryFiles.h"

namespace digitrove {
namespace {

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3: a half goes up only from an odd floor.
double RoundedHalfEven(double value) {
    const double floor = std::floor(value);
    const double rest = value - floor;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0)) return floor + 1.0;
    return floor;
}

// Digits and full stops only: what the key filter of a prize field lets
// through when it is typed.
bool TypedDigitsOnly(std::string_view text) {
    for (const char c : text) {
        if ((c < '0' || c > '9') && c != '.') return false;
    }
    return true;
}

// Reads the result file of `kind` into `bytes`, cut or padded with zeros to its
// whole count of records as a load counts them, and checks that `tables`
// holds exactly those records.
std::error_code ReadLoadedRecords(const DataFolder& folder, GameKind kind, const LotteryTables& tables,
                                  std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const std::filesystem::path path = folder.Resolve(ResultFileName(kind));
    // O_NONBLOCK keeps the open from waiting on a FIFO. A missing file is no error and leaves
    // bytes empty, as for a file with no record.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) return {errno, std::generic_category()};
    if (fd >= 0) {
        std::error_code ec;
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            ec = {errno, std::generic_category()};
        } else if (S_ISDIR(st.st_mode)) {
            ec = std::make_error_code(std::errc::is_a_directory);
        } else if (!S_ISREG(st.st_mode)) {
            ec = std::make_error_code(std::errc::invalid_argument);
        }
        std::uint8_t buffer[65536];
        while (!ec) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ec = {errno, std::generic_category()};
            if (n <= 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        ::close(fd);
        if (ec) return ec;
    }
    // One and a quarter records' worth of bytes is cut to one record, and one and a half is padded
    // with zeros to two, as EntryCount rounds halves to even for a load.
    bytes.resize(static_cast<std::size_t>(EntryCount(bytes.size(), kTousenRecordSize)) * kTousenRecordSize, 0);
    // A load stops at the last draw number a record can hold.
    const std::size_t count = std::min<std::size_t>(bytes.size() / kTousenRecordSize, kMaxDrawNumber);
    // Packing the loaded slots back into bytes compares them byte for byte. A different count, a
    // table shorter than the count or a negative count also counts as changed.
    if (tables.TousenCount < 0 || static_cast<std::size_t>(tables.TousenCount) != count ||
        tables.TousenTable.size() < count ||
        !std::ranges::equal(PackTousenFile(std::span<const TousenRecord>(tables.TousenTable).first(count)),
                            std::span<const std::uint8_t>(bytes).first(count * kTousenRecordSize))) {
        return ChangedSinceLoaded();
    }
    return {};
}

}  // namespace

double LeadingNumber(std::string_view text) {
    // Only the leading run counts: "12.5.3" reads 12.5, "1a2" reads 1, and a lone "." reads 0
    // without reaching strtod.
    text = Trim(text);
    std::string digits;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == '.' && !point) {
            point = true;
            digits += c;
        } else {
            break;
        }
    }
    if (digits.empty() || digits == ".") return 0.0;
    return std::strtod(digits.c_str(), nullptr);
}

bool IsPlainNumber(std::string_view text) {
    text = Trim(text);
    int points = 0, digits = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.') {
            ++points;
        } else {
            return false;
        }
    }
    return digits > 0 && points <= 1;
}

EntryProblem CheckEntry(const EntryInput& input, const LotteryTables& tables, TousenRecord& record) {
    const bool three = IsNumbers3(input.kind);
    if (Trim(input.number).empty()) return EntryProblem::NoNumber;
    if (!IsPlainNumber(input.number)) return EntryProblem::NotANumber;
    const double number = RoundedHalfEven(LeadingNumber(input.number));
    // Rounding comes first, so "999.5" rounds to 1000 and is refused for NUMBERS3, while "998.5"
    // rounds to 998.
    if (number >= (three ? 1000.0 : 10000.0)) return EntryProblem::TooManyDigits;
    if (input.draw < 1 || input.draw > tables.TyusenCount || input.draw > kMaxDrawNumber) {
        return EntryProblem::NoDraw;
    }

    std::int32_t prizes[5] = {};
    for (int i = 0; i < (three ? 5 : 4); ++i) {
        const std::string_view text = Trim(input.prizes[i]);
        if (text.empty()) continue;
        // A typed prize reads as its leading number ("55." is 55, "5.5.5" is
        // 5.5); only a text with other characters (pasted) is refused.
        if (!TypedDigitsOnly(text)) return EntryProblem::PrizeNotANumber;
        const double value = RoundedHalfEven(LeadingNumber(text));
        // The text holds only digits and points, so the value is never negative and only the upper
        // bound needs checking.
        if (value > std::numeric_limits<std::int32_t>::max()) return EntryProblem::PrizeTooLarge;
        prizes[i] = static_cast<std::int32_t>(value);
    }

    const TousenRecord* existing = input.draw <= tables.TousenCount ? tables.Record(input.draw) : nullptr;
    // A slot at or past TousenCount, such as the spare slot of a file-size table, has no result,
    // so add mode lets it through.
    if (input.addMode && existing && existing->Number >= 0) return EntryProblem::AlreadyRegistered;

    record = TousenRecord{};
    record.Kaisu = static_cast<std::int16_t>(input.draw);
    record.TDate = tables.DrawDate(input.draw);
    record.Number = static_cast<std::int16_t>(number);
    record.Straight = prizes[0];
    record.Box = prizes[1];
    record.SetStraight = prizes[2];
    record.SetBox = prizes[3];
    record.Mini = three ? prizes[4] : 0;
    return EntryProblem::None;
}

std::error_code CheckLoadedResults(const DataFolder& folder, GameKind kind, const LotteryTables& tables) {
    std::vector<std::uint8_t> bytes;
    return ReadLoadedRecords(folder, kind, tables, bytes);
}

std::error_code RegisterResult(const DataFolder& folder, GameKind kind, const LotteryTables& tables,
                               const TousenRecord& record) {
    if (record.Kaisu < 1) return std::make_error_code(std::errc::invalid_argument);
    // The lock is held from before the read until the file is replaced, so no other holder of the
    // folder's lock can change the file between the comparison and the write.
    const FolderLock lock(folder.Root());
    if (!lock.Held()) return lock.Error();

    // The file as it stands now, whole records only (a stray partial record at
    // the end is where the next record goes, as an append would put it).
    std::vector<std::uint8_t> bytes;
    if (const auto ec = ReadLoadedRecords(folder, kind, tables, bytes)) return ec;
    const auto records = bytes.size() / kTousenRecordSize;

    const auto slot = static_cast<std::size_t>(record.Kaisu - 1);
    // With 3 records and Kaisu 6, slots 3 and 4 get not-registered records for draws 4 and 5, and
    // the record goes to slot 5.
    for (std::size_t s = records; s < slot; ++s) {
        const auto gap = PackTousenRecord(
            NotRegisteredRecord(static_cast<std::int16_t>(s + 1), tables.DrawDate(static_cast<int>(s + 1))));
        bytes.insert(bytes.end(), gap.begin(), gap.end());
    }
    // After a gap the bytes end at the slot, and this adds room for the record itself. For a slot
    // inside the file nothing changes size and the old record is overwritten.
    if (bytes.size() < (slot + 1) * kTousenRecordSize) bytes.resize((slot + 1) * kTousenRecordSize);
    const auto packed = PackTousenRecord(record);
    std::copy(packed.begin(), packed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(slot * kTousenRecordSize));
    return ReplaceDataFile(folder, ResultFileName(kind), bytes);
}

std::error_code ClearResult(const DataFolder& folder, GameKind kind, const LotteryTables& tables, int drawNumber) {
    // The date comes from the loaded table, not the calendar, so the cleared record keeps the date
    // its slot held.
    const TousenRecord* loaded = drawNumber <= tables.TousenCount ? tables.Record(drawNumber) : nullptr;
    if (!loaded) return std::make_error_code(std::errc::invalid_argument);
    return RegisterResult(folder, kind, tables, NotRegisteredRecord(static_cast<std::int16_t>(drawNumber), loaded->TDate));
}

}  // namespace digitrove
