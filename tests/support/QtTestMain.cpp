// GoogleTest main for tests of windows: a QApplication on Qt's offscreen
// platform, with the program's fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>

#include "TempFolder.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's settings never go to the user's own folder: one of the run's own (each ShellRig sets its own).
    const TempFolder config;
    qputenv("XDG_CONFIG_HOME", QByteArray(config.Path().c_str()));
    QApplication app(argc, argv);
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(14);
    QApplication::setFont(font);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
