/*
 * Replaces a file's contents so that readers see either the old bytes or the new ones, never a
 * mix. WriteFileAtomically follows one level of symbolic link and refuses a directory. It then
 * opens a new hidden staging file beside the target with O_EXCL, writes every byte, copies the old
 * permission bits, syncs the file, closes it, renames it over the target and finally syncs the
 * folder. IsAtomicWriteTemporary checks names against the pattern that WriteFileAtomically builds,
 * so the unique part's width and hex alphabet must match in both.
 */
#include "AtomicWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

namespace digitrove {
namespace {

constexpr std::string_view kTemporarySuffix = ".staging";
// Matches the "%016llx" width in UniquePart; IsAtomicWriteTemporary needs exactly this many hex
// digits.
constexpr std::size_t kUniqueLength = 16;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// A name no other process or thread picks at the same time: the process id, a
// per-process counter and a random part (the random part keeps two processes
// that once had the same id apart in a folder shared over the network).
std::string UniquePart() {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char text[kUniqueLength + 1];
    // Process id 1234 (0x4d2) with counter 0 gives 0004d20000000000 before the random bits are
    // XORed into the low five hex digits.
    const unsigned long long mixed = (static_cast<unsigned long long>(::getpid()) << 40) ^
                                     (static_cast<unsigned long long>(counter.fetch_add(1)) << 20) ^
                                     (random() & 0xFFFFFu);
    std::snprintf(text, sizeof text, "%016llx", mixed);
    return text;
}

std::error_code WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write cut short by a signal is retried rather than reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastError();
        // A write of zero bytes would otherwise loop forever, so it is reported as a full disk.
        if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// Makes the rename itself survive a power cut; a folder that cannot be synced
// (some network file systems) still holds the whole new file.
void SyncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current directory.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool IsAtomicWriteTemporary(std::string_view fileName, std::string_view targetName) {
    // For target "a.bin": 1 + 5 + 1 + 16 + 8 (".staging") = 31 bytes.
    const std::size_t expected =
        1 + targetName.size() + 1 + kUniqueLength + kTemporarySuffix.size();
    if (fileName.size() != expected || !fileName.starts_with('.') ||
        fileName.substr(1, targetName.size()) != targetName ||
        !fileName.ends_with(kTemporarySuffix) || fileName[1 + targetName.size()] != '.') {
        return false;
    }
    const std::string_view unique = fileName.substr(1 + targetName.size() + 1, kUniqueLength);
    return unique.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    fs::path target = path;
    std::error_code ec;
    // Only one level of link is followed; a relative link is resolved against the link's own
    // folder.
    if (fs::is_symlink(target, ec)) {
        const fs::path link = fs::read_symlink(target, ec);
        if (ec) return ec;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    if (target.filename().empty()) return std::make_error_code(std::errc::is_a_directory);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return std::make_error_code(std::errc::is_a_directory);

    fs::path temp;
    int fd = -1;
    // EEXIST means the name was taken, so a fresh unique part is tried; any other open error ends
    // the write.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = target.parent_path() / ("." + target.filename().string() + "." + UniquePart() +
                                       std::string(kTemporarySuffix));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return LastError();
    }
    if (fd < 0) return std::make_error_code(std::errc::file_exists);

    ec = WriteAll(fd, bytes);
    // Only a regular file's mode is copied; 07777 keeps the setuid, setgid and sticky bits along
    // with the permissions.
    if (!ec && exists && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
        ec = LastError();
    }
    // Syncing before the rename keeps the rename from exposing a file whose data is not yet on
    // disk.
    if (!ec && ::fsync(fd) != 0) ec = LastError();
    if (::close(fd) != 0 && !ec) ec = LastError();
    if (!ec && ::rename(temp.c_str(), target.c_str()) != 0) ec = LastError();
    // On any failure the staging file is removed and the target is left as it was.
    if (ec) {
        ::unlink(temp.c_str());
        return ec;
    }
    SyncFolder(target.parent_path());
    return {};
}

}  // namespace digitrove
