// Entry point of the widget tests: a QApplication on the offscreen platform.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each test process gets its own home, data and config folders, so
    // preference files (the designer's INI) never leak between tests running
    // in parallel or into the user's home. Qt's test mode puts its files under
    // the home folder whatever XDG_DATA_HOME says.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
#ifdef Q_OS_WIN
    const QString localAppData = home.path() + QStringLiteral("/AppData/Local");
    QDir().mkpath(localAppData);
    qputenv("LOCALAPPDATA", QDir::toNativeSeparators(localAppData).toLocal8Bit());
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
