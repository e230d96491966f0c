// Rich text as rich-text components store it: characters in their code
// pages, formats, paragraphs, pictures, and the mail-merge tags filled.
#include "report/RichText.h"

#include <gtest/gtest.h>

using report::HAlign;
using report::readRtf;
using report::RichDocument;

namespace {

// Turns a Latin-1 literal into a QString and parses it with a default font, so every RTF escape
// written in the tests reaches readRtf unchanged.
RichDocument read(const char *rtf)
{
    return readRtf(QString::fromLatin1(rtf), report::Font());
}

TEST(RichText, ReadsTheTextInItsCodePagesAndSkipsWhatDoesNotPrint)
{
    const struct
    {
        const char *name;
        const char *rtf;
        QString plain;
    } cases[] = {
        {"not rtf", "linha 1\r\nlinha 2", QStringLiteral("linha 1\nlinha 2")},
        {"unicode with its fallback", "{\\rtf1\\ansi\\uc1 Cora\\u231?\\u227?o}",
         QStringLiteral("Coração")},
        {"unicode, two fallback bytes", "{\\rtf1\\ansi\\uc2 x\\u8364\\'80\\'80y}",
         QStringLiteral("x€y")},
        {"negative unicode", "{\\rtf1\\ansi \\u-4063?}", QString(QChar(0xF021))},
        {"document code page", "{\\rtf1\\ansi\\ansicpg1252 a\\'e7\\'e3o \\'80}",
         QStringLiteral("ação €")},
        {"font character set",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil"
         "\\fcharset204 Arial;}}\\f0 \\'e9 \\f1\\'cf\\'f0\\'e8}",
         QStringLiteral("é При")},
        {"tabs, lines and paragraphs", "{\\rtf1 a\\tab b\\line c\\par d\\par}",
         QStringLiteral("a\tb\nc\nd")},
        {"escapes and specials", "{\\rtf1 \\{x\\}\\\\ \\ldblquote y\\rdblquote\\~z\\-w}",
         QStringLiteral("{x}\\ \u201Cy\u201D\u00A0zw")},
        {"destinations without text",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
         "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\*\\generator G;}"
         "{\\*\\shppict{\\pict\\pngblip 0102}}{\\nonshppict{\\pict\\wmetafile8 0304}}ok}",
         QStringLiteral("ok")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the plain text is compared here; formats are checked in the next test.
        EXPECT_EQ(read(c.rtf).plainText(), c.plain);
    }
}

TEST(RichText, KeepsFontsColoursAndParagraphFormats)
{
    const RichDocument doc =
        read("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
             "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
             "\\pard\\qc\\li720\\fi-360\\sa120\\tx1440\\tx2880\\f0\\fs24 plain "
             "{\\b bold}{\\i\\cf1 red}\\ul under\\ulnone  \\f1\\fs18\\cf2 times\\par"
             "\\pard\\qj second\\par}");
    // \li720 is 720 twips, half an inch, and gives 12700, so lengths are in thousandths of a
    // millimetre. \fi-360 gives -6350, \sa120 gives 2116.67 rounded to 2117, and tabs at 1440 and
    // 2880 give 25400 and 50800.
    ASSERT_EQ(doc.paragraphs.size(), 2u);
    const report::RichParagraph &p = doc.paragraphs[0];
    EXPECT_EQ(p.align, HAlign::Center);
    EXPECT_EQ(p.leftIndent, 12700);
    EXPECT_EQ(p.firstIndent, -6350);
    EXPECT_EQ(p.spaceAfter, 2117);
    EXPECT_EQ(p.tabs, (std::vector<int>{25400, 50800}));
    ASSERT_EQ(p.runs.size(), 6u);
    EXPECT_EQ(p.runs[0].text, QStringLiteral("plain "));
    EXPECT_EQ(p.runs[0].fontName, QStringLiteral("Arial"));
    // \fs counts half-points, so fs24 gives 12.0 and the later fs18 gives 9.0.
    EXPECT_EQ(p.runs[0].size, 12.0);
    EXPECT_TRUE(p.runs[1].bold);
    EXPECT_EQ(p.runs[1].text, QStringLiteral("bold"));
    EXPECT_FALSE(p.runs[2].bold); // the group ended
    EXPECT_TRUE(p.runs[2].italic);
    EXPECT_EQ(p.runs[2].color, report::TColor::fromRgb(0xFF0000));
    EXPECT_TRUE(p.runs[3].underline);
    // \cf1 ended with its group, so the colour falls back to the empty first entry of the colour
    // table, which reads as clBlack.
    EXPECT_EQ(p.runs[3].color, report::clBlack);
    EXPECT_FALSE(p.runs[4].underline);
    EXPECT_EQ(p.runs[5].fontName, QStringLiteral("Times New Roman"));
    EXPECT_EQ(p.runs[5].size, 9.0);
    EXPECT_EQ(p.runs[5].color, report::TColor::fromRgb(0x000080));
    // \pard resets the paragraph; the character format goes on.
    EXPECT_EQ(doc.paragraphs[1].align, HAlign::Justify);
    EXPECT_EQ(doc.paragraphs[1].leftIndent, 0);
    EXPECT_TRUE(doc.paragraphs[1].tabs.empty());
    EXPECT_EQ(doc.paragraphs[1].runs[0].fontName, QStringLiteral("Times New Roman"));
}

TEST(RichText, EmbedsPicturesWithTheirPrintedSize)
{
    const RichDocument doc =
        read("{\\rtf1 a{\\pict\\pngblip\\picw16\\pich8\\picwgoal1440\\pichgoal720"
             "\\picscalex50 89504e47\r\n0d0a}b{\\pict\\wmetafile8\\picwgoal100 0102}}");
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    const auto &runs = doc.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u); // the metafile is not kept
    // The hex digits continue across the CR LF, giving six bytes.
    EXPECT_EQ(runs[1].picture, QByteArray::fromHex("89504e470d0a"));
    // \picwgoal1440 is one inch, 25400, and \picscalex50 halves it to 12700. \pichgoal720 is half
    // an inch, 12700, with no vertical scale.
    EXPECT_EQ(runs[1].pictureWidth, 12700);
    EXPECT_EQ(runs[1].pictureHeight, 12700);
    EXPECT_EQ(runs[2].text, QStringLiteral("b"));
    EXPECT_FALSE(doc.isEmpty());
}

TEST(RichText, MailMergeTagsTakeTheirValuesInTheFormatOfTheTag)
{
    RichDocument doc = read("{\\rtf1\\ansi\\uc1\\pard\\b Obs\\b0 : <dbtext>obs</dbtext>\\par "
                            "<dbtext displayformat='dd/mm/yyyy'>da{\\i tain}sert</dbtext> "
                            "<DBTEXT>{\\b x}</DBTEXT> <dbtext>none\\par}");
    QStringList asked;
    // The callback records each field with its format, returns "pago" for obs and "V" for every
    // other field.
    report::mergeFields(doc, [&](const QString &field, const QString &format) {
        asked << field + u'|' + format;
        return field == QLatin1String("obs") ? QStringLiteral("pago") : QStringLiteral("V");
    });
    // The field name da{\i tain}sert is joined across the italic group as "datainsert". <DBTEXT>
    // matches despite its case. The last <dbtext> has no closing tag, so it stays as literal text
    // and is never asked for.
    EXPECT_EQ(asked, (QStringList{"obs|", "datainsert|dd/mm/yyyy", "x|"}));
    EXPECT_EQ(doc.plainText(), QStringLiteral("Obs: pago\nV V <dbtext>none"));
    const auto &first = doc.paragraphs[0].runs;
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(first[0].bold);
    // The merged value joins the non-bold ": " that follows the bold "Obs", so the paragraph has
    // two runs.
    EXPECT_EQ(first[1].text, QStringLiteral(": pago"));
    EXPECT_FALSE(first[1].bold);
    // A value takes the format of the tag's first character, not of the field's name.
    const auto &second = doc.paragraphs[1].runs;
    EXPECT_FALSE(second[0].italic);
    EXPECT_EQ(second[0].text.left(2), QStringLiteral("V "));
}

} // namespace
