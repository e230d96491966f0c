// The faces that stand in for the Windows fonts templates name: what each
// resolves to on this system, the preview's notice that names them, and what
// a PDF of corpus templates embeds (pdffonts).
#include "engine/FontSubstitution.h"
#include "EngineFixtures.h"
#include "ScriptedDialogs.h"
#include "engine/PdfExport.h"
#include "engine/ReportEngine.h"
#include "engine/TextMeasure.h"
#include "preview/PreviewWindow.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "TestFiles.h"

using namespace engine;
using preview::PreviewWindow;
using namespace fixtures;

// Each font the corpus names (and Cambria) is drawn with an installed face of
// the table's family, in the weight and slant asked for, with the glyphs of
// its script; Arial Black is bold and upright.
TEST(FontSubstitution, CorpusFontsResolveToInstalledFacesOfTheirKind)
{
#ifdef Q_OS_WIN
    // As named where Windows has the font; where it lacks it (Wine), the installed stand-in.
    for (const FontStandIn &row : fontStandIns()) {
        const QString name = QString::fromUtf16(row.windowsName);
        const QString standIn = QString::fromUtf16(row.family);
        const ResolvedFamily resolved = resolveFamily(name);
        if (QFontDatabase::hasFamily(name)) {
            EXPECT_FALSE(resolved.replaced) << name.toStdString();
            EXPECT_EQ(resolved.family, name);
        } else if (QFontDatabase::hasFamily(standIn)) {
            EXPECT_TRUE(resolved.replaced) << name.toStdString();
            EXPECT_EQ(resolved.family, standIn);
        }
    }
#else
    const struct
    {
        const char16_t *name;
        const char *family;
        bool bold;         // drawn bold whatever the template asks
        bool styles;       // the face has bold and italic variants
        char16_t sample;   // a character of the script the font is for
        bool sameWidths;
    } cases[] = {
        {u"Arial", "Liberation Sans", false, true, u'W', true},
        {u"ARIAL", "Liberation Sans", false, true, u'W', true},
        {u"Arial Narrow", "Liberation Sans Narrow", false, true, u'W', true},
        {u"Times New Roman", "Liberation Serif", false, true, u'W', true},
        {u"Courier New", "Liberation Mono", false, true, u'W', true},
        {u"Calibri", "Carlito", false, true, u'W', true},
        {u"Cambria", "Caladea", false, true, u'W', true},
        {u"Arial Black", "Liberation Sans", true, false, u'W', false},
        {u"MS Sans Serif", "Liberation Sans", false, true, u'W', false},
        {u"AngsanaUPC", "Kinnari", false, true, u'\u0e01', false},
        {u"\u5b8b\u4f53", "WenQuanYi Micro Hei", false, false, u'\u5b8b', false},
        {u"SimSun", "WenQuanYi Micro Hei", false, false, u'\u5b8b', false},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        const ResolvedFamily resolved = resolveFamily(name);
        EXPECT_TRUE(resolved.replaced) << name.toStdString();
        EXPECT_EQ(resolved.sameWidths, c.sameWidths) << name.toStdString();
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                if (!c.styles && (bold || italic))
                    continue;
                QFont font = layoutFamilyFont(name, bold, italic, false, false);
                font.setPointSize(10);
                const QFontInfo info(font);
                EXPECT_EQ(info.family(), QString::fromUtf8(c.family)) << name.toStdString();
                EXPECT_EQ(info.bold(), bold || c.bold) << name.toStdString() << " bold " << bold;
                EXPECT_EQ(info.italic(), italic) << name.toStdString() << " italic " << italic;
                EXPECT_TRUE(QFontMetricsF(font).inFont(QChar(c.sample))) << name.toStdString();
            }
        }
    }
    // A face that is installed is its own; an unknown one is whatever the
    // system gives, and counts as replaced by a face of other widths.
    EXPECT_FALSE(resolveFamily(QStringLiteral("Liberation Sans")).replaced);
    const ResolvedFamily unknown = resolveFamily(QStringLiteral("Sans Serif 15cpi"));
    EXPECT_TRUE(unknown.replaced);
    EXPECT_FALSE(unknown.sameWidths);
    EXPECT_EQ(unknown.family, QFontInfo(QFont(QStringLiteral("Sans Serif 15cpi"))).family());
#endif
}

#ifndef Q_OS_WIN
// The preview says above the pages which fonts were replaced and by what,
// those of the same widths apart from the others; fonts that are installed
// are not named.
TEST(FontSubstitution, ThePreviewNamesEachReplacedFont)
{
    LayoutBuilder b;
    const report::Band detail = b.band(BandKind::Detail);
    const struct
    {
        const char *family;
        bool bold;
    } fonts[] = {{"Calibri", false}, {"Arial Black", false}, {"Sans Serif 15cpi", true},
                 {"Liberation Serif", false}};
    int left = 0;
    for (const auto &f : fonts) {
        Element label = b.label(detail, QString::fromUtf8(f.family), {left, 0, 40000, 5000});
        report::Font font;
        font.name = QString::fromUtf8(f.family);
        font.bold = f.bold;
        label.setFont(font);
        left += 41000;
    }
    ScriptedDialogs dialogs;
    PreviewWindow w(b.source(), dialogs);
    w.show();
    QApplication::processEvents();
    const QString unknown = QFontInfo(QFont(QStringLiteral("Sans Serif 15cpi"))).family();
    const QStringList expected = {
        QStringLiteral("Fonts not installed here, drawn with faces of the same widths: Calibri by "
                       "Carlito."),
        QStringLiteral("Fonts not installed here, drawn with other faces (text may take more or "
                       "less room than on Windows): Arial Black by Liberation Sans Bold, Sans "
                       "Serif 15cpi by %1.")
            .arg(unknown),
    };
    const QStringList notices = w.noticeText().split(u'\n');
    for (const QString &line : expected)
        EXPECT_TRUE(notices.contains(line)) << w.noticeText().toStdString();
    EXPECT_FALSE(w.noticeText().contains(QStringLiteral("Liberation Serif by")));

    // The document (what the companion reports) names only the faces of
    // other widths; a layout in Arial alone has nothing to say.
    const Document doc = generateDocument(b.source());
    EXPECT_TRUE(doc.notices.contains(expected[1])) << doc.notices.join(u'\n').toStdString();
    EXPECT_FALSE(doc.notices.contains(expected[0]));
    LayoutBuilder plain;
    plain.label(plain.band(BandKind::Detail), QStringLiteral("Arial"));
    EXPECT_TRUE(generateDocument(plain.source()).notices.isEmpty());
}

// A PDF of corpus templates embeds the stand-ins that were drawn, and no
// face the table does not name.
TEST(FontSubstitution, PdfOfCorpusTemplatesEmbedsTheStandIns)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        GTEST_SKIP() << "pdffonts (poppler-utils) is not installed";
    const struct
    {
        const char *file;
        QStringList embedded; // PostScript names, without the subset prefix
    } cases[] = {
        {"text/kabana77_wastra_ar__SO__ppReportInput3.txt",
         {"Carlito", "Carlito-Bold", "LiberationSansNarrow-Bold", "LiberationSerif"}},
        {"binary/Megamal2000_Conteiner__Roman5.rtm", {"LiberationSans-Bold"}}, // Arial Black
        {"binary/golderboy_ANC__report.rtm", {"Kinnari"}},
        {"binary/chengtianxu_wisdompcb__IQCCheckReport.rtm", {"WenQuanYiMicroHei"}},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString path = testfiles::corpusTemplatesDir() + u'/' + QString::fromUtf8(c.file);
        if (!QFile::exists(path))
            GTEST_SKIP() << "corpus template not found: " << path.toStdString();
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const ReportSource source(report::ReportLayout::fromBytes(in.readAll()));
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        exportPdf(source, pdf);
        QProcess p;
        p.start(QStringLiteral("pdffonts"), {pdf});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString listing = QString::fromUtf8(p.readAllStandardOutput());
        QStringList names;
        for (const QString &line : listing.split(u'\n').mid(2)) {
            const QString name = line.section(u' ', 0, 0);
            if (!name.isEmpty())
                names << name.section(u'+', -1);
        }
        for (const QString &face : c.embedded)
            EXPECT_TRUE(names.contains(face)) << c.file << ":\n" << listing.toStdString();
        for (const QString &name : names)
            EXPECT_FALSE(name.startsWith(QStringLiteral("DejaVu"))) << c.file << ": " << name.toStdString();
    }
}
#endif
