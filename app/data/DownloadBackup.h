#pragma once

#include <array>
#include <string>
#include <string_view>
#include <system_error>

#include "DataFolder.h"

namespace digitrove {

// The folder inside the data folder that keeps the data files as they were
// before the latest download.
inline constexpr std::string_view kDownloadBackupFolderName = "TroveData_Backup";

// The data files a download replaces, as the programs name them and as the
// download library writes them.
struct DownloadedFileName {
    std::string_view program;
    std::string_view library;
};
inline constexpr std::array<DownloadedFileName, 3> kDownloadedDataFiles = {
    {{kTousen3FileName, "tousen.dat"},
     {kTousen4FileName, "tousen4.dat"},
     {kTyusenFileName, "tyusen.dat"}}};

// Which of the data files existed before a download, and under which spelling.
struct DownloadBackup {
    std::array<bool, kDownloadedDataFiles.size()> existed{};
    std::array<std::string, kDownloadedDataFiles.size()> names{};
};

// Gets a data folder ready for a download, under its lock: copies the data
// files that exist into the backup folder (made when missing) and drops the
// copy of a file that does not exist, so that the backup holds the folder as
// it is now; then gives each data file (and News.txt) the lower-case name the
// library writes, so that a download replaces it rather than standing beside
// it. When a copy cannot be made, the error says why and nothing is renamed:
// the download must not start.
std::error_code BackUpBeforeDownload(const DataFolder& folder, DownloadBackup& backup);

// After a failed download: puts back the copies of the files that existed,
// under the names they had, and removes the ones the download brought.
// News.txt is left as it is.
void RestoreAfterFailedDownload(const DataFolder& folder, const DownloadBackup& backup);

// After a successful download into a folder of sample data, under its lock:
// makes Sample_Backup (replacing an earlier one) of the backup's copies of the
// sample files and then moves the marker into it, so that the folder holds the
// downloaded history alone, as after ReplaceSampleData. The sample files move
// only once the download has succeeded, so a failed one leaves the folder as it
// was. A folder without the marker is left as it is.
std::error_code SetSampleDataAsideAfterDownload(const DataFolder& folder, const DownloadBackup& backup);

}  // namespace digitrove
