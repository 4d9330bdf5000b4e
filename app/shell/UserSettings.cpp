#include "UserSettings.h"

#include <QSettings>
#include <cstdlib>

#include "SettingsFile.h"
#include "ShellContext.h"

namespace digitrove {
namespace {

// Named by its path: Qt's own user-scope INI file would be digitrove.ini, and
// the tool reads digitrove.conf. The folder is looked up at each use, so
// XDG_CONFIG_HOME is honoured as it is now.
QSettings OpenSettings() {
    return QSettings(UserSettingsFile(), QSettings::IniFormat);
}

const QString kServerKey = QStringLiteral("server");
const QString kSoundsKey = QStringLiteral("sounds");

}  // namespace

QString UserSettingsFile() {
    return QString::fromStdString(UserSettingsFilePath().string());
}

UserSettings LoadUserSettings() {
    const QSettings file = OpenSettings();
    UserSettings settings;
    settings.server = file.value(kServerKey).toString().trimmed();
    settings.sounds = file.value(kSoundsKey, true).toBool();
    return settings;
}

bool SaveUserSettings(const UserSettings& settings) {
    QSettings file = OpenSettings();
    file.setValue(kServerKey, settings.server);
    file.setValue(kSoundsKey, settings.sounds);
    file.sync();
    return file.status() == QSettings::NoError;
}

bool IsServerAddress(const QString& address) {
    std::string why;
    return digitrove::IsServerAddress(address.toStdString(), why);
}

bool UserSetDownloadUrl() {
    ShellContext& shell = Shell();
    if (!shell.userDownloadUrl) {
        const char* value = std::getenv(kDownloadUrlVariable);
        shell.userDownloadUrl = value && *value;
    }
    return *shell.userDownloadUrl;
}

bool DownloadServerConfigured() {
    return UserSetDownloadUrl() || !LoadUserSettings().server.isEmpty();
}

void HandDownloadUrlToLibrary() {
    if (UserSetDownloadUrl()) return;
    const QString server = LoadUserSettings().server;
    if (server.isEmpty()) {
        qunsetenv(kDownloadUrlVariable);
    } else {
        qputenv(kDownloadUrlVariable, server.toUtf8());
    }
}

}  // namespace digitrove
