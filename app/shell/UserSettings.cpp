#include "UserSettings.h"

#include <QSettings>
#include <QUrl>
#include <cstdlib>

#include "ShellContext.h"

namespace digitrove {
namespace {

QSettings OpenSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("digitrove"), QStringLiteral("digitrove"));
}

const QString kServerKey = QStringLiteral("server");
const QString kSoundsKey = QStringLiteral("sounds");

}  // namespace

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
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) &&
           !url.host().isEmpty() && url.userInfo().isEmpty() && !address.contains(QLatin1Char(' '));
}

bool UserSetDownloadUrl() {
    ShellContext& shell = Shell();
    if (!shell.userDownloadUrl) {
        const char* value = std::getenv(kDownloadUrlVariable);
        shell.userDownloadUrl = value && *value;
    }
    return *shell.userDownloadUrl;
}

bool DownloadServerConfigured() { return UserSetDownloadUrl() || !LoadUserSettings().server.isEmpty(); }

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
