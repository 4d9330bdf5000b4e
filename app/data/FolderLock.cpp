/*
 * Takes the data folder's exclusive flock on its lock file, retrying at a fixed pace until the
 * wait runs out, and clears leftover staging files once it holds the lock. StageFile writes
 * replacement bytes to a uniquely named, flushed file beside the target, which the caller then
 * renames or unlinks. IsStagingName recognises those names and the older fixed ones, so
 * RemoveStaleStagingFiles can sweep both the folder and its import backup folder. Lock errors use
 * a private category: code 1 for a lock held elsewhere, 2 for a file changed since it was loaded.
 */
#include "FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>

#include "CsvHistory.h"
#include "DataFolder.h"

namespace digitrove {
namespace {

constexpr std::chrono::milliseconds kRetryEvery{50};
constexpr std::string_view kStagingSuffix = ".staging";

std::error_code LastError() { return {errno, std::generic_category()}; }

class LockCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "digitrove.folder-lock"; }
    std::string message(int value) const override {
        // Code 2 is ChangedSinceLoaded; every other code, 1 included, reads as the in-use message.
        if (value == 2) return "the data file changed since it was loaded";
        return "the data folder is in use by another program; try again when it has finished";
    }
};

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void RemoveStagingFilesIn(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> stale;
    // Paths are gathered first and unlinked after the loop, so removing them does not disturb the
    // iteration. An unreadable or missing folder sets ec, which ends the loop with nothing
    // removed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsStagingName(it->path().filename().string()) && it->is_regular_file(ec)) stale.push_back(it->path());
    }
    for (const fs::path& path : stale) ::unlink(path.c_str());
}

}  // namespace

const std::error_category& FolderLockCategory() {
    static const LockCategory category;
    return category;
}

std::error_code FolderInUse() { return {1, FolderLockCategory()}; }

std::error_code ChangedSinceLoaded() { return {2, FolderLockCategory()}; }

FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                       const LockPause& pause) {
    const std::filesystem::path lockFile = folder / std::string(kFolderLockFileName);
    // O_NOFOLLOW makes the open fail when the lock file's name is a symbolic link. The file is
    // created when missing and is never removed here.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error_ = LastError();
        return;
    }
    // With the default 5000 ms wait there are at most 101 tries and 100 pauses of 50 ms; a wait of
    // 0 gives a single try.
    for (std::chrono::milliseconds waited{0};; waited += kRetryEvery) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        // Any other flock failure ends at once with its errno. Only a lock held elsewhere becomes
        // FolderInUse, and only after the wait is used up.
        if (errno != EWOULDBLOCK || waited >= wait) {
            error_ = errno == EWOULDBLOCK ? FolderInUse() : LastError();
            ::close(fd);
            return;
        }
        if (pause) {
            pause(kRetryEvery);
        } else {
            std::this_thread::sleep_for(kRetryEvery);
        }
    }
    fd_ = fd;
    // Sweeping only after the lock is taken means no other writer can be midway through staging a
    // file this would delete.
    RemoveStaleStagingFiles(folder);
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

// The moved-from object is left with fd_ -1, so only the new one closes the descriptor and so
// releases the lock.
FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(other.fd_), error_(other.error_) { other.fd_ = -1; }

std::error_code StageFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                          std::filesystem::path& staged) {
    staged.clear();
    // Example: for target Tousen.Dat the template is .Tousen.Dat.XXXXXX.staging. mkostemps is told
    // the suffix length, replaces the six X before it, and creates the file exclusively.
    std::string name = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    name += kStagingSuffix;
    const int fd = ::mkostemps(name.data(), static_cast<int>(kStagingSuffix.size()), O_CLOEXEC);
    if (fd < 0) return LastError();
    std::error_code ec;
    // mkostemps creates the file readable by its owner only; 0644 gives the staged file, once
    // renamed, the same mode the lock file is created with.
    if (::fchmod(fd, 0644) != 0) ec = LastError();
    for (std::size_t done = 0; !ec && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ec = LastError();
        // A write that returns 0 would loop forever, so it is treated as a full disk.
        if (n == 0) ec = std::make_error_code(std::errc::no_space_on_device);
        if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (!ec && ::fsync(fd) != 0) ec = LastError();
    // A close failure is reported only when nothing failed before it, so the first error wins.
    if (::close(fd) != 0 && !ec) ec = LastError();
    if (ec) {
        ::unlink(name.c_str());
        return ec;
    }
    staged = name;
    return {};
}

// StageFile names start with a dot and end in .staging, with room for a name and the random part.
// The older fixed names are a data file's name followed by .import or .part, compared without
// regard to ASCII letter case.
bool IsStagingName(std::string_view fileName) {
    // ".<name>.XXXXXX.staging"
    if (fileName.size() > 1 + 1 + 7 + kStagingSuffix.size() && fileName.front() == '.' &&
        EndsWith(fileName, kStagingSuffix)) {
        return true;
    }
    for (const std::string_view data : {kTyusenFileName, kTousen3FileName, kTousen4FileName}) {
        for (const std::string_view old : {".import", ".part"}) {
            if (fileName.size() == data.size() + old.size() &&
                EqualsIgnoringCase(fileName.substr(0, data.size()), data) &&
                EqualsIgnoringCase(fileName.substr(data.size()), old)) {
                return true;
            }
        }
    }
    return false;
}

void RemoveStaleStagingFiles(const std::filesystem::path& folder) {
    RemoveStagingFilesIn(folder);
    // The backup folder may not exist; its iteration then fails and nothing there is touched.
    RemoveStagingFilesIn(folder / std::string(kImportBackupFolder));
}

}  // namespace digitrove
