// The designer's INI file: whatever a damaged file holds, loading gives the
// defaults and saving writes a file that loads again.
#include "designer/DesignerPreferences.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using designer::DesignerPreferences;

namespace {

// Compares each checked field with a default-constructed DesignerPreferences, except geometry and
// panel layout, which must come back empty; the case label rides on every failure so the loop
// shows which file broke.
void expectDefaults(const DesignerPreferences &p, const char *what)
{
    const DesignerPreferences d;
    EXPECT_EQ(p.stored, d.stored) << what;
    EXPECT_EQ(p.maximized, d.maximized) << what;
    EXPECT_TRUE(p.geometry.isEmpty()) << what;
    EXPECT_TRUE(p.panelLayout.isEmpty()) << what;
    EXPECT_EQ(p.zoom, d.zoom) << what;
    EXPECT_EQ(p.snapToGrid, d.snapToGrid) << what;
    EXPECT_EQ(p.gridSize, d.gridSize) << what;
}

// The fixed seed 17 makes the "random" file the same bytes on every run, so a failure on it can be
// reproduced.
QByteArray noise(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(17);
    for (char &b : bytes)
        b = char(generator.generate());
    return bytes;
}

TEST(DesignerPreferences, DamagedFilesGiveTheDefaultsAndSaveCleanly)
{
    struct Case
    {
        const char *what;
        QByteArray content;
    };
    // Each entry pairs a label with raw file content that must load as the defaults; the
    // over-large case is 3 << 20 = 3,145,728 filler bytes after a Zoom line, and it must still
    // give the defaults.
    const Case cases[] = {
        {"random bytes", noise(4096)},
        {"zero bytes", QByteArray(512, '\0')},
        // A serialised list that claims four billion items: the decoder would
        // reserve them all.
        {"huge variant list",
         "[Designer]\nWindowGeometry=@Variant(\\0\\0\\0\\t\\0\\xff\\xff\\xff\\xff)\n"
         "PanelLayout=@Variant(\\0\\0\\0\\b\\0\\xff\\xff\\xff\\xf0)\n"},
        {"variant split over lines", "[Designer]\nPanelLayout=@Vari\\\nant(\\0\\0\\0\\t\\0\\xff\\xff\\xff\\xff)\n"},
        {"values of the wrong kind",
         "[Designer]\nWindowState=sideways\nWindowGeometry=@Rect(1 2 3 4)\nPanelLayout=a, b, c\n"
         "Zoom=abc\nGridSize=-5\nSnapToGrid=@ByteArray(\\xff)\n"},
        {"values out of range", "[Designer]\nZoom=100000\nGridSize=99999999\n"},
        {"far too large", "[Designer]\nZoom=150\n" + QByteArray(3 << 20, 'x')},
    };
    for (const Case &c : cases) {
        // A fresh temporary directory per case keeps one case's saved file from reaching the next,
        // and the RBuilder folder must exist before QFile can create the file in it.
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("RBuilder/RBuilder.ini"));
        QDir().mkpath(dir.filePath(QStringLiteral("RBuilder")));
        {
            // The scope closes the QFile before load runs, so the damaged bytes are on disk when
            // they are read.
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        expectDefaults(DesignerPreferences::load(ini), c.what);

        // Non-default values (maximized off, zoom 1.5, grid 2500, four geometry bytes) are saved
        // over the damaged file, so reading them back can be told apart from a load that fell back
        // to the defaults.
        DesignerPreferences saved;
        saved.maximized = false;
        saved.zoom = 1.5;
        saved.gridSize = 2500;
        saved.geometry = QByteArray("\x01\xd9\xd0\xcb", 4);
        saved.save(ini);
        const DesignerPreferences again = DesignerPreferences::load(ini);
        // stored must be true once a readable file has been written.
        EXPECT_TRUE(again.stored) << c.what;
        EXPECT_FALSE(again.maximized) << c.what;
        EXPECT_EQ(again.zoom, 1.5) << c.what;
        EXPECT_EQ(again.gridSize, 2500) << c.what;
        EXPECT_EQ(again.geometry, saved.geometry) << c.what;
    }

    QTemporaryDir dir;
    // A directory given as the file, and a path with no file behind it, both load as the defaults
    // instead of failing.
    expectDefaults(DesignerPreferences::load(dir.path()), "a folder in place of the file");
    expectDefaults(DesignerPreferences::load(dir.filePath(QStringLiteral("missing.ini"))),
                   "no file");
}

} // namespace
