/*
 * Guards the data files around a download. BackUpBeforeDownload copies each file of
 * kDownloadedDataFiles into TroveData_Backup, records in a DownloadBackup whether it existed and
 * under what name, and then renames it to the library's spelling. RestoreAfterFailedDownload and
 * SetSampleDataAsideAfterDownload both read that record and those copies. So the backup call must
 * come first, on the same folder, with the same DownloadBackup.
 */
#include "DownloadBackup.h"

#include <filesystem>
#include <string>

#include "SampleHistory.h"

namespace digitrove {
namespace {

std::error_code CopyOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    // overwrite_existing lets each backup replace the copy left by an earlier download.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    return ec;
}

std::filesystem::path BackupFolder(const DataFolder& folder) {
    return folder.Root() / std::string(kDownloadBackupFolderName);
}

}  // namespace

std::error_code BackUpBeforeDownload(const DataFolder& folder, DownloadBackup& backup) {
    // Cleared first so that no flags or names from an earlier call survive.
    backup = {};
    const std::filesystem::path copies = BackupFolder(folder);
    std::error_code ec;
    // An error making the folder is not returned here; it shows up as a failed copy below.
    if (!std::filesystem::exists(copies, ec)) std::filesystem::create_directory(copies, ec);

    std::error_code failed;
    for (std::size_t i = 0; i < kDownloadedDataFiles.size(); ++i) {
        const auto source = folder.Resolve(kDownloadedDataFiles[i].program);
        // The copy always takes the program's spelling, whatever spelling the source had, so the
        // restore and sample steps find it by index alone.
        const auto copy = copies / std::string(kDownloadedDataFiles[i].program);
        backup.existed[i] = std::filesystem::is_regular_file(source, ec);
        backup.names[i] = source.filename().string();
        if (backup.existed[i]) {
            // Only the first copy error is kept, but the loop goes on so that existed and names
            // are filled for every file.
            if (const auto error = CopyOver(source, copy); error && !failed) failed = error;
        } else {
            // Dropping a stale copy keeps the backup from holding a file that is absent now.
            std::filesystem::remove(copy, ec);
        }
    }
    // Returning here, before any rename, leaves every data file under its old name.
    if (failed) return failed;

    const auto toLibraryName = [&](std::string_view program, std::string_view library) {
        const auto existing = folder.Resolve(program);
        const auto lower = folder.Root() / std::string(library);
        // Nothing is renamed when the file already has the lower-case name or is missing; rename
        // errors are ignored.
        if (existing != lower && std::filesystem::is_regular_file(existing, ec)) {
            std::filesystem::rename(existing, lower, ec);
        }
    };
    for (const auto& file : kDownloadedDataFiles) toLibraryName(file.program, file.library);
    toLibraryName("News.txt", "news.txt");
    return {};
}

void RestoreAfterFailedDownload(const DataFolder& folder, const DownloadBackup& backup) {
    const std::filesystem::path copies = BackupFolder(folder);
    std::error_code ec;
    for (std::size_t i = 0; i < kDownloadedDataFiles.size(); ++i) {
        const auto target = folder.Resolve(kDownloadedDataFiles[i].program);
        const auto copy = copies / std::string(kDownloadedDataFiles[i].program);
        if (!backup.existed[i]) {
            // The file was absent before, so whatever spelling the download wrote is removed.
            std::filesystem::remove(target, ec);  // the download brought it
        } else if (std::filesystem::is_regular_file(copy, ec) && !CopyOver(copy, target)) {
            // Reached only when the copy exists and went back over the target, because CopyOver's
            // empty error code reads as false. For example, a download-written "tousen.dat" then
            // returns to a recorded "Tousen.Dat".
            const auto original = folder.Root() / backup.names[i];
            if (target != original) std::filesystem::rename(target, original, ec);
        }
    }
}

std::error_code SetSampleDataAsideAfterDownload(const DataFolder& folder, const DownloadBackup& backup) {
    namespace fs = std::filesystem;
    if (!IsSampleFolder(folder)) return {};
    const fs::path target = folder.Root() / std::string(kSampleBackupFolder);
    // The copies are gathered beside it first: an earlier Sample_Backup goes
    // only once they are all there.
    const fs::path gathered = folder.Root() / (std::string(kSampleBackupFolder) + ".new");
    std::error_code ec;
    // A ".new" folder left by an interrupted run is cleared before gathering starts.
    fs::remove_all(gathered, ec);
    if (ec) return ec;
    fs::create_directory(gathered, ec);
    if (ec) return ec;
    // Every failure after the folder is made removes the gathered folder before returning the
    // error.
    const auto giveUp = [&gathered](std::error_code error) {
        std::error_code ignored;
        fs::remove_all(gathered, ignored);
        return error;
    };
    for (std::size_t i = 0; i < kDownloadedDataFiles.size(); ++i) {
        if (!backup.existed[i]) continue;
        const fs::path copy = BackupFolder(folder) / std::string(kDownloadedDataFiles[i].program);
        // Each copy is stored under the name the file had before the download, not the program's
        // spelling.
        if ((ec = CopyOver(copy, gathered / backup.names[i]))) return giveUp(ec);
    }
    // The earlier Sample_Backup is removed only after every copy has been gathered.
    fs::remove_all(target, ec);
    if (ec) return giveUp(ec);
    fs::rename(gathered, target, ec);
    if (ec) return giveUp(ec);
    const fs::path marker = folder.Resolve(kSampleMarkerFileName);
    // The marker moves last, after Sample_Backup is in place, and its error is the result.
    fs::rename(marker, target / marker.filename(), ec);
    return ec;
}

}  // namespace digitrove
