#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace digitrove {

// The per-user settings both programs share: an INI file of the form Qt's
// QSettings reads and writes, with the keys below in its [General] section.
inline constexpr std::string_view kServerSettingKey = "server";  // the download server's address
inline constexpr std::string_view kSoundsSettingKey = "sounds";  // "true" or "false"

// $XDG_CONFIG_HOME/digitrove/digitrove.conf, else ~/.config/digitrove/digitrove.conf
// (a relative XDG_CONFIG_HOME is taken as it is, as Qt takes it).
std::filesystem::path SettingsFilePath(const char* xdgConfigHome, const char* home);
std::filesystem::path UserSettingsFilePath();

// True when `address` is a download server's address: "http://" or "https://",
// a host (a name, an IPv4 address or "[IPv6]"), an optional port 1-65535 and
// an optional path; no user name, query or fragment. `why` says what is wrong.
bool IsServerAddress(std::string_view address, std::string& why);

// The file's text, read and rewritten line by line: every line it does not set
// stays as it was.
class SettingsFile {
public:
    explicit SettingsFile(std::string text = {}) : text_(std::move(text)) {}

    // Reads the file; a missing file is empty settings.
    static std::optional<SettingsFile> Load(const std::filesystem::path& path,
                                            std::error_code& error);

    // The plain-string value of a key of [General]; nothing when the key is
    // absent or its value is not a plain string (a list, a typed value).
    std::optional<std::string> Get(std::string_view key) const;

    // Sets the key in [General] (written as QSettings writes a string), or
    // removes it when `value` is nothing. [General] is made, first in the
    // file, when there is none.
    void Set(std::string_view key, const std::optional<std::string>& value);

    const std::string& Text() const { return text_; }

    // Writes the text atomically, making the folder when needed.
    std::error_code Save(const std::filesystem::path& path) const;

private:
    std::string text_;
};

// A value as QSettings writes a plain string, and back; nothing when the text
// is not one plain string.
std::string EscapeSettingsValue(std::string_view value);
std::optional<std::string> UnescapeSettingsValue(std::string_view text);

// The sounds setting of the file's text ("false" turns them off; any other or
// no value leaves them on).
bool SoundsOn(const SettingsFile& settings);

}  // namespace digitrove
