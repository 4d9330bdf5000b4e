#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <system_error>

namespace digitrove {

// The lock file every writer of a data folder locks, the program and the tool alike.
inline constexpr std::string_view kFolderLockFileName = ".digitrove.lock";

// How long a writer waits for another one to finish before it gives up.
inline constexpr std::chrono::milliseconds kFolderLockWait{5000};

// Waits between two tries for the lock; the program and tests may put their own in.
using LockPause = std::function<void(std::chrono::milliseconds)>;

// The error of a lock another writer holds: "the data folder is in use by
// another program"; compare with FolderInUse().
const std::error_category& FolderLockCategory();
std::error_code FolderInUse();
// The error of a write refused because the file no longer holds what the
// program loaded from it: "the data file changed since it was loaded".
std::error_code ChangedSinceLoaded();

// An exclusive advisory lock (flock) on the lock file in a data folder, held
// for one whole read-modify-write of the folder's files. While another process
// (or another FolderLock in this one) holds it, the constructor tries again
// every 50 ms for up to `wait`; then Held() is false and Error() is
// FolderInUse(). On taking the lock, staging files a killed writer left behind
// are removed. The lock is released when the object goes.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait = kFolderLockWait,
                        const LockPause& pause = {});
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return fd_ >= 0; }
    const std::error_code& Error() const { return error_; }

private:
    int fd_ = -1;
    std::error_code error_;
};

// Writes `bytes` to a new staging file beside `target`, under a name no other
// writer uses (".<target's name>.XXXXXX.staging"), flushed to the disk. On
// success `staged` names it and the caller renames it into place or unlinks
// it; on failure nothing is left behind.
std::error_code StageFile(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                          std::filesystem::path& staged);

// True for a name StageFile gives, and for the fixed staging names of earlier
// versions ("Tousen.Dat.import", "Tyusen.Dat.part", ...).
bool IsStagingName(std::string_view fileName);

// Removes the staging files in the folder and in its import backup folder.
// Only safe while holding the folder's lock: nobody else stages then.
void RemoveStaleStagingFiles(const std::filesystem::path& folder);

}  // namespace digitrove
