// The main of the screen-size tests: an offscreen screen of ZORV_TEST_SCREEN_WIDTH × ZORV_TEST_SCREEN_HEIGHT pixels,
// whose windows get frames as under a window manager.

#include "platform/ProgramLocale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir configDir;
    const QString config = QDir(configDir.path()).filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "Screen", "x": 0, "y": 0,
        "width": %1, "height": %2, "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1}]})")
                   .arg(ZORV_TEST_SCREEN_WIDTH)
                   .arg(ZORV_TEST_SCREEN_HEIGHT)
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication application(argc, argv);
    zorv::platform::setProgramLocale();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
