/*
 * Reads and writes the binary draw files of a data folder: the date file of little-endian doubles,
 * and one result file of packed TousenRecord entries per game kind. Loading sizes a file with
 * EntryCount, opens it only when it is a regular file, and preads into a zeroed buffer, so a short
 * or missing file yields fewer or untouched entries rather than an error. Single-record writes go
 * through WriteSlot, which patches the file in place at the record's offset and fills any gap with
 * not-registered records. Whole-file rewrites pack every entry and hand the bytes to
 * WriteFileAtomically.
 */
#include "LotteryFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

#include "AtomicWrite.h"
#include "ByteOrder.h"
#include "FolderLock.h"

namespace digitrove {
namespace {

// Owns a POSIX file descriptor for the length of one operation.
class FileHandle {
public:
    FileHandle() = default;
    FileHandle(const std::filesystem::path& path, int flags)
        : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    // Swapping hands the old descriptor to the moved-from handle, which closes it when it goes out
    // of scope.
    FileHandle& operator=(FileHandle&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }

    // Closes now, so a failing close is reported.
    std::error_code Close() {
        const int fd = fd_;
        // fd_ is cleared before closing, so the destructor never closes the same number a second
        // time, even when close fails.
        fd_ = -1;
        if (::close(fd) != 0) return {errno, std::generic_category()};
        return {};
    }

private:
    int fd_ = -1;
};

std::error_code LastError() { return {errno, std::generic_category()}; }

// Reads as much of the first `size` bytes as the file holds; the rest of the
// buffer stays zero. A failing read is reported.
std::error_code ReadRange(const FileHandle& file, std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Each pread names its own offset, done, so the shared file position is never used. A
        // return of 0 means end of file and leaves the rest of the buffer at its zeros.
        const ssize_t n = ::pread(file.Get(), bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastError();
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// Opens a data file for reading without ever waiting: a FIFO or a device in the
// file's place is refused instead of blocking the caller. A missing file is no
// error (the handle stays closed).
std::error_code OpenForReading(const std::filesystem::path& path, FileHandle& file) {
    struct stat st {};
    // stat comes first, so a FIFO is refused without ever being opened. ENOENT returns success
    // with the handle still closed.
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? std::error_code{} : LastError();
    if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(st.st_mode)) return make_error_code(DataFileErrc::NotRegularFile);
    // O_NONBLOCK keeps the open from waiting if a FIFO takes the name after the stat. O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    file = FileHandle(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!file.IsOpen()) return LastError();
    // The name may have been replaced between the two looks.
    if (::fstat(file.Get(), &st) != 0) return LastError();
    if (!S_ISREG(st.st_mode)) return make_error_code(DataFileErrc::NotRegularFile);
    return {};
}

template <typename Entry, typename Unpack>
DataFileError LoadEntries(const std::filesystem::path& path, std::int32_t count,
                          std::span<Entry> entries, std::size_t entrySize, Unpack unpack) {
    FileHandle file;
    if (auto ec = OpenForReading(path, file)) return {path, ec};
    // A missing file loads nothing and reports no error, leaving the caller's entries as they
    // were.
    if (!file.IsOpen()) return {};
    // count is clamped at 0 and to the span, so entries beyond n keep their old values. When count
    // was rounded up for a partial entry, that entry's missing bytes read as zero.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), entries.size());
    std::vector<std::uint8_t> bytes(n * entrySize, 0);
    if (auto ec = ReadRange(file, bytes)) return {path, ec};
    for (std::size_t i = 0; i < n; ++i) entries[i] = unpack(bytes.data() + i * entrySize);
    return {};
}

std::error_code WriteAll(const FileHandle& file, const std::uint8_t* data, std::size_t size,
                         off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pwrite(file.Get(), data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastError();
        if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::intmax_t RegularFileSize(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

// Writes `record` at `slot`. Whole slots between the file's last record and
// `slot` become not-registered records of their own draws, so no draw ever
// reads as a stray zero record.
std::error_code WriteSlot(const std::filesystem::path& path, std::int64_t slot,
                          const TousenRecord& record) {
    FileHandle file(path, O_RDWR | O_CREAT);
    if (!file.IsOpen()) return LastError();
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) return LastError();
    if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);

    // firstFree is the rounded entry count, the same count CountTousen gives, so appending and
    // loading agree on where the file ends.
    const std::int64_t firstFree = EntryCount(static_cast<std::uintmax_t>(st.st_size), kTousenRecordSize);
    // When slot is already inside the file, first equals slot and only the one record is written.
    // Example: a file of 3 records and slot 5 give first 3. Not-registered records for draws 4 and
    // 5 go to slots 3 and 4, then the record goes to slot 5, all in one write starting at byte 3 ×
    // kTousenRecordSize.
    const std::int64_t first = std::min(slot, std::max<std::int64_t>(firstFree, 0));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(slot - first + 1) * kTousenRecordSize);
    for (std::int64_t s = first; s < slot; ++s) {
        // Each gap record carries draw number s + 1 and date 0.
        const auto gap = PackTousenRecord(NotRegisteredRecord(static_cast<std::int16_t>(s + 1), 0.0));
        bytes.insert(bytes.end(), gap.begin(), gap.end());
    }
    const auto packed = PackTousenRecord(record);
    bytes.insert(bytes.end(), packed.begin(), packed.end());

    if (auto ec = WriteAll(file, bytes.data(), bytes.size(),
                           static_cast<off_t>(first) * static_cast<off_t>(kTousenRecordSize))) {
        return ec;
    }
    // Closing explicitly lets a failing close reach the caller instead of being lost in the
    // destructor.
    return file.Close();
}

class DataFileCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "data file"; }
    std::string message(int value) const override {
        switch (static_cast<DataFileErrc>(value)) {
            case DataFileErrc::NotRegularFile:
                return "not a regular file";
        }
        return "unknown data file error";
    }
};

}  // namespace

std::error_code make_error_code(DataFileErrc value) {
    static const DataFileCategory category;
    return {static_cast<int>(value), category};
}

std::string DataFileError::Describe() const {
    std::string reason = error.message();
    // Lowercases a leading ASCII capital so the reason reads as the continuation of the sentence
    // after the colon.
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return "cannot read " + file.string() + ": " + reason;
}

std::string_view ResultFileName(GameKind kind) {
    return IsNumbers3(kind) ? kTousen3FileName : kTousen4FileName;
}

// A trailing partial entry counts when it is more than half an entry; at exactly half it rounds to
// an even count. Example with 8-byte entries: 20 bytes is 2 whole entries and a half, and 2 is
// even, so 2. 28 bytes is 3 and a half, rounded up to 4, and 29 bytes also gives 4. The result is
// capped at the int32 maximum.
std::int32_t EntryCount(std::uintmax_t bytes, std::size_t entrySize) {
    const std::uintmax_t whole = bytes / entrySize;
    const std::uintmax_t rest = bytes % entrySize;
    std::uintmax_t count = whole;
    if (rest * 2 > entrySize || (rest * 2 == entrySize && whole % 2 == 1)) ++count;
    return static_cast<std::int32_t>(
        std::min<std::uintmax_t>(count, std::numeric_limits<std::int32_t>::max()));
}

std::intmax_t DataFileSize(const DataFolder& folder, std::string_view name) {
    return RegularFileSize(folder.Resolve(name));
}

std::int32_t CountTyusen(const DataFolder& folder) {
    const std::intmax_t size = DataFileSize(folder, kTyusenFileName);
    // A missing file, or one that is not regular, has size -1 and counts as 0 entries.
    return size < 0 ? 0 : EntryCount(static_cast<std::uintmax_t>(size), kTyusenEntrySize);
}

DataFileError LoadTyusen(const DataFolder& folder, std::span<double> dates) {
    return LoadEntries(folder.Resolve(kTyusenFileName), CountTyusen(folder), dates, kTyusenEntrySize,
                       [](const std::uint8_t* bytes) { return LoadLittleEndian<double>(bytes); });
}

std::int32_t CountTousen(const DataFolder& folder, GameKind kind) {
    const std::intmax_t size = DataFileSize(folder, ResultFileName(kind));
    return size < 0 ? 0 : EntryCount(static_cast<std::uintmax_t>(size), kTousenRecordSize);
}

DataFileError LoadTousen(const DataFolder& folder, GameKind kind, std::span<TousenRecord> table) {
    return LoadEntries(folder.Resolve(ResultFileName(kind)), CountTousen(folder, kind), table,
                       kTousenRecordSize, [](const std::uint8_t* bytes) {
                           return UnpackTousenRecord(
                               std::span<const std::uint8_t>(bytes, kTousenRecordSize));
                       });
}

DataFileError CheckDataFile(const DataFolder& folder, std::string_view name) {
    const auto path = folder.Resolve(name);
    FileHandle file;
    if (auto ec = OpenForReading(path, file)) return {path, ec};
    return {};
}

std::error_code AppendTousen(const DataFolder& folder, GameKind kind, const TousenRecord& record) {
    // The slot is the file's rounded entry count, so the record lands right after the last counted
    // entry.
    return WriteSlot(folder.Resolve(ResultFileName(kind)), CountTousen(folder, kind), record);
}

std::error_code WriteTousenAt(const DataFolder& folder, GameKind kind, const TousenRecord& record) {
    // Kaisu is the one-based draw number, so the slot is Kaisu − 1; 0 or less has no slot.
    if (record.Kaisu < 1) return std::make_error_code(std::errc::invalid_argument);
    return WriteSlot(folder.Resolve(ResultFileName(kind)), record.Kaisu - 1, record);
}

std::error_code ClearTousenAt(const DataFolder& folder, GameKind kind, int drawNumber,
                              std::span<const TousenRecord> table) {
    // The upper bound is the int16 maximum because NotRegisteredRecord takes the draw number as
    // int16.
    if (drawNumber < 1 || drawNumber > std::numeric_limits<std::int16_t>::max()) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    const auto slot = static_cast<std::size_t>(drawNumber - 1);
    // The cleared record keeps the draw's date from the loaded table when the table reaches that
    // slot; otherwise the date is 0.
    const double date = slot < table.size() ? table[slot].TDate : 0.0;
    return WriteSlot(folder.Resolve(ResultFileName(kind)), static_cast<std::int64_t>(slot),
                     NotRegisteredRecord(static_cast<std::int16_t>(drawNumber), date));
}


std::vector<std::uint8_t> PackTyusenFile(std::span<const double> dates) {
    // Each date takes kTyusenEntrySize bytes, stored little-endian, which is the layout LoadTyusen
    // reads back.
    std::vector<std::uint8_t> bytes(dates.size() * kTyusenEntrySize);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        StoreLittleEndian(bytes.data() + i * kTyusenEntrySize, dates[i]);
    }
    return bytes;
}

std::vector<std::uint8_t> PackTousenFile(std::span<const TousenRecord> records) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(records.size() * kTousenRecordSize);
    for (const auto& record : records) {
        const auto packed = PackTousenRecord(record);
        bytes.insert(bytes.end(), packed.begin(), packed.end());
    }
    return bytes;
}

std::error_code ReplaceDataFile(const DataFolder& folder, std::string_view name,
                                std::span<const std::uint8_t> bytes) {
    const auto path = folder.Resolve(name);
    // A folder, FIFO or device in the file's place is somebody else's: it stays.
    struct stat st {};
    // A missing file passes this check and is created by the atomic write. Only an existing entry
    // of another type is refused, and it is left untouched.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        return S_ISDIR(st.st_mode) ? std::make_error_code(std::errc::is_a_directory)
                                   : make_error_code(DataFileErrc::NotRegularFile);
    }
    return WriteFileAtomically(
        path,
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace digitrove
