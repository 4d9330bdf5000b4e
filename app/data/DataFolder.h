#pragma once

#include <filesystem>
#include <string_view>

namespace digitrove {

inline constexpr std::string_view kTyusenFileName = "Tyusen.Dat";
inline constexpr std::string_view kTousen3FileName = "Tousen.Dat";
inline constexpr std::string_view kTousen4FileName = "Tousen4.Dat";

// The folder holding the data files. File names match without regard to ASCII
// letter case, so "tousen.dat" written by the downloader is the same file as
// "Tousen.Dat".
class DataFolder {
public:
    DataFolder() = default;
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& Root() const { return root_; }

    // The existing file whose name equals `name` ignoring case (the exact
    // spelling first); when there is none, the path under the given spelling.
    std::filesystem::path Resolve(std::string_view name) const;

    // True when a file of that name (ignoring case) exists in the folder.
    bool Contains(std::string_view name) const;

private:
    std::filesystem::path root_;
};

// The folder of the running program.
std::filesystem::path ProgramFolder();

// Where data lives by default: the per-user folder under the XDG data home
// ($XDG_DATA_HOME/digitrove, else ~/.local/share/digitrove), so that results
// outlive a build tree; the program's own folder only when it already holds a
// data file (a portable copy).
std::filesystem::path DefaultDataFolder(const std::filesystem::path& programFolder);

// The per-user folder alone, from the given environment values (either may be null).
std::filesystem::path UserDataFolder(const char* xdgDataHome, const char* home);

}  // namespace digitrove
