#pragma once

#include <QString>

namespace digitrove {

// The user's own settings, kept by Qt's settings in
// $XDG_CONFIG_HOME/digitrove/digitrove.conf, section [General], which the
// headless tool reads and writes as well.
struct UserSettings {
    QString server;  // key "server": the download server's address; empty when none is configured
    bool sounds = true;  // key "sounds": the program's sound cues
};

// $XDG_CONFIG_HOME/digitrove/digitrove.conf (~/.config when XDG_CONFIG_HOME is not set).
QString UserSettingsFile();

// What the file holds; the defaults where it holds nothing.
UserSettings LoadUserSettings();
// Writes both keys; false when the file could not be written.
bool SaveUserSettings(const UserSettings& settings);

// True for an address the download library can use: http:// or https://, a
// host, an optional port and path.
bool IsServerAddress(const QString& address);

// The environment variable through which the download library learns its
// server; it reads it at the start of each download.
inline constexpr const char* kDownloadUrlVariable = "TROVEDOWN_URL";

// Notes whether the user set TROVEDOWN_URL himself (to a value that is not
// empty), before the program ever sets it. His address then wins over the
// configured one. Noted once per context: at start-up, else at the first need.
bool UserSetDownloadUrl();

// True when a download has somewhere to go: TROVEDOWN_URL set by the user,
// or a configured server.
bool DownloadServerConfigured();

// Right before a download, on the user-interface thread while no download
// runs: puts the configured address into TROVEDOWN_URL, unless the user set it.
void HandDownloadUrlToLibrary();

}  // namespace digitrove
