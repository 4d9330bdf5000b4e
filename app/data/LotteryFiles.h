#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "DataFolder.h"
#include "GameKind.h"
#include "TousenRecord.h"

namespace digitrove {

// File operations on the draw calendar and the result files. Each opens its
// file, does its work and closes it again. A missing file reads as empty; any
// other failure to read (no permission, an I/O error, a folder, FIFO or device
// in the file's place) is returned to the caller. Nothing ever waits on a
// special file: only regular files (or links to one) are opened, without
// blocking. Writes report failure through their result.

// Errors of a data file that the system has no code for.
enum class DataFileErrc {
    NotRegularFile = 1,  // a FIFO, socket or device where a data file belongs
};
std::error_code make_error_code(DataFileErrc value);

// A data file that could not be read, and why; empty (false) when it was read
// or is missing.
struct DataFileError {
    std::filesystem::path file;
    std::error_code error;

    explicit operator bool() const { return static_cast<bool>(error); }
    // "cannot read DIR/Tousen.Dat: permission denied"
    std::string Describe() const;
};

inline constexpr std::size_t kTyusenEntrySize = 8;

// Name of the result file of a kind: 3 -> Tousen.Dat, anything else -> Tousen4.Dat.
std::string_view ResultFileName(GameKind kind);

// Entries in a file of `bytes` bytes: bytes / entrySize rounded to the nearest
// whole number, halves to even (20 calendar bytes count 2, 28 count 4).
std::int32_t EntryCount(std::uintmax_t bytes, std::size_t entrySize);

std::int32_t CountTyusen(const DataFolder& folder);

// Reads entry i into dates[i] for every entry the file holds and the array has
// room for. A partial last entry reads zeros in its missing bytes. On an error
// entries may be left as they were.
DataFileError LoadTyusen(const DataFolder& folder, std::span<double> dates);

std::int32_t CountTousen(const DataFolder& folder, GameKind kind);

// Reads record i into table[i] for every record the file holds and the table
// has room for. A partial last record reads zeros in its missing bytes. On an
// error records may be left as they were.
DataFileError LoadTousen(const DataFolder& folder, GameKind kind, std::span<TousenRecord> table);

// Whether the data file `name` could be read now: missing or a readable regular
// file is fine, anything else is the error a load would meet.
DataFileError CheckDataFile(const DataFolder& folder, std::string_view name);

// Writes the record after the file's last record (at 32 x CountTousen).
std::error_code AppendTousen(const DataFolder& folder, GameKind kind, const TousenRecord& record);

// Writes the record at the slot of its own Kaisu. A slot beyond the end of the
// file is reached through not-registered records for the draws in between.
// Kaisu below 1 writes nothing.
std::error_code WriteTousenAt(const DataFolder& folder, GameKind kind, const TousenRecord& record);

// Writes a not-registered record at the draw's slot, keeping the draw's date as
// `table` (the loaded results of the same kind) holds it.
std::error_code ClearTousenAt(const DataFolder& folder, GameKind kind, int drawNumber,
                              std::span<const TousenRecord> table);

// Size of a file in the folder, or -1 when it is missing or not a regular file.
std::intmax_t DataFileSize(const DataFolder& folder, std::string_view name);


// Whole-file images in the on-disk formats.
std::vector<std::uint8_t> PackTyusenFile(std::span<const double> dates);
std::vector<std::uint8_t> PackTousenFile(std::span<const TousenRecord> records);

// Replaces (or creates) a data file as a whole: the bytes go to a temporary file
// in the same folder, which then takes the place of the file under the name it
// already has (matched ignoring case). Readers never see half a file. A folder,
// FIFO or device in the file's place is refused and left as it is.
std::error_code ReplaceDataFile(const DataFolder& folder, std::string_view name,
                                std::span<const std::uint8_t> bytes);

}  // namespace digitrove

template <>
struct std::is_error_code_enum<digitrove::DataFileErrc> : std::true_type {};
