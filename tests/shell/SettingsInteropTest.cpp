// The core's settings file and Qt's QSettings read each other's writing.
#include <gtest/gtest.h>

#include <QSettings>
#include <chrono>
#include <filesystem>

#include "SettingsFile.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

const char* const kServerValues[] = {
    "http://127.0.0.1:8000/",
    "https://results.example.org/a=b;c,d/",
    "@odd",
    " spaced ",
    "q\"uote\\d",
    "",
};

TEST(SettingsInterop, QSettingsAndTheCoreReadEachOthersValues) {
    TempFolder temp;
    ::setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
    const auto path = UserSettingsFilePath();
    {
        QSettings qt(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("digitrove"),
                     QStringLiteral("digitrove"));
        EXPECT_EQ(qt.fileName().toStdString(), path.string());  // the same file
    }
    for (const char* value : kServerValues) {
        SCOPED_TRACE(value);
        // Qt writes, the core reads (keeping Qt's other keys).
        std::filesystem::remove(path);
        {
            QSettings qt(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("digitrove"),
                         QStringLiteral("digitrove"));
            qt.setValue(QStringLiteral("server"), QString::fromUtf8(value));
            qt.setValue(QStringLiteral("sounds"), false);
            qt.setValue(QStringLiteral("Window/geometry"), QStringLiteral("1,2"));
        }
        std::error_code error;
        auto core = SettingsFile::Load(path, error);
        ASSERT_TRUE(core.has_value()) << error.message();
        EXPECT_EQ(core->Get(kServerSettingKey), value);
        EXPECT_FALSE(SoundsOn(*core));

        // The core writes, Qt reads.
        core->Set(kServerSettingKey, std::string(value) + "x");
        core->Set(kSoundsSettingKey, "true");
        ASSERT_FALSE(core->Save(path));
        // Qt re-reads a file it has cached only when its size or time stamp
        // changed; a rewrite of the same size within the file system's time
        // stamp granularity would go unseen, so the stamp moves on as a later
        // write's would.
        std::filesystem::last_write_time(
            path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
        QSettings qt(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("digitrove"),
                     QStringLiteral("digitrove"));
        EXPECT_EQ(qt.value(QStringLiteral("server")).toString().toStdString(),
                  std::string(value) + "x");
        EXPECT_TRUE(qt.value(QStringLiteral("sounds"), false).toBool());
        EXPECT_EQ(qt.value(QStringLiteral("Window/geometry")).toString(), QStringLiteral("1,2"));
    }
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
