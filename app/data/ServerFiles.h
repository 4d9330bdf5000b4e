#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "DataFolder.h"

namespace digitrove {

// What a download server serves, under the names the downloader asks for.
inline constexpr std::string_view kServedTousen3 = "tousen.dat";
inline constexpr std::string_view kServedTousen4 = "tousen4.dat";
inline constexpr std::string_view kServedTyusen = "tyusen.dat";
inline constexpr std::string_view kServedNews = "news.txt";

// The line a published notice carries when the user gives none: the day of
// publication and the last draw with a result in each game, in Japanese.
std::string DefaultNewsLine(const DataFolder& folder, double today);

// The serial of the notice in a news file's text: the number its first line
// starts with, rounded half to even; 0 when there is none.
std::int32_t NewsSerialOf(std::string_view newsText);

struct PublishOutcome {
    std::int32_t serial = 0;  // the serial of the notice written
    std::string file;         // the file that could not be read or written
    std::error_code error;
};

// Writes the data files of `folder` into `dir` as a server serves them: byte
// copies of the three data files, then a notice (code page 932, CR LF) whose
// serial is one more than that of the notice already in `dir` (else 1) and
// whose text is `newsLine` (UTF-8; its line breaks become CR LF). Every file is
// written beside its final name and then renamed; `dir` is made when missing.
// The data files are all read before anything is written; the caller holds
// the data folder's lock while they are read.
PublishOutcome PublishDataFiles(const DataFolder& folder, const std::filesystem::path& dir,
                                std::string_view newsLine);

}  // namespace digitrove
