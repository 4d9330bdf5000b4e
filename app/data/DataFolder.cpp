/*
 * Finds data files in a folder without regard to ASCII letter case, and chooses where the
 * program's data lives. Resolve tries the exact spelling first, then scans the folder for a
 * case-insensitive match. Contains uses Resolve to test for a regular file. DefaultDataFolder uses
 * Contains on the program's folder to choose between that folder and the per-user folder from
 * UserDataFolder.
 */
#include "DataFolder.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace digitrove {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Only A-Z are lowered, so non-ASCII bytes such as UTF-8 letters must match exactly; names of
    // different byte lengths never match.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::filesystem::path DataFolder::Resolve(std::string_view name) const {
    namespace fs = std::filesystem;
    const fs::path exact = root_ / fs::path(name);
    std::error_code ec;
    // An exact match returns without listing the folder; an error from exists counts as not
    // existing.
    if (fs::exists(exact, ec)) return exact;

    // Several spellings may exist side by side; take the first in name order so
    // the choice does not depend on the directory's listing order.
    fs::path best;
    // An error opening or advancing the iterator ends the scan, and any match found before it is
    // still used.
    for (fs::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path candidate = it->path();
        const std::string filename = candidate.filename().string();
        // Paths compare by their text, so of "TOUSEN.DAT" and "tousen.dat" the first is taken ('T'
        // sorts before 't').
        if (EqualsIgnoringCase(filename, name) && (best.empty() || candidate < best)) {
            best = candidate;
        }
    }
    // With no match, the path under the given spelling is returned, so a caller can create the
    // file there.
    return best.empty() ? exact : best;
}

bool DataFolder::Contains(std::string_view name) const {
    std::error_code ec;
    // A directory or other entry that is not a regular file counts as absent.
    return std::filesystem::is_regular_file(Resolve(name), ec);
}

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When /proc/self/exe cannot be read, the working directory is used instead; that call gives
    // an empty path if it fails too.
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path UserDataFolder(const char* xdgDataHome, const char* home) {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdgDataHome && *xdgDataHome == '/') return std::filesystem::path(xdgDataHome) / "digitrove";
    // An unset or empty HOME falls back to /tmp.
    const std::filesystem::path base = home && *home ? home : "/tmp";
    return base / ".local" / "share" / "digitrove";
}

std::filesystem::path DefaultDataFolder(const std::filesystem::path& programFolder) {
    const DataFolder own(programFolder);
    // Any one of the three data files is enough to keep the program's folder.
    const bool holdsData = own.Contains(kTyusenFileName) || own.Contains(kTousen3FileName) ||
                           own.Contains(kTousen4FileName);
    if (holdsData) return programFolder;
    return UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

}  // namespace digitrove
