// Round trips over the public template corpus.
#include "report/StreamIO.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include "TestFiles.h"

using namespace report;

namespace {

QStringList corpusFiles(const QString &sub)
{
    // A missing folder yields no entries, which lets the tests skip instead of fail.
    QDir dir(testfiles::corpusTemplatesDir() + u'/' + sub);
    QStringList files;
    for (const QString &f :
         dir.entryList({QStringLiteral("*.rtm"), QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        files << dir.filePath(f);
    return files;
}

// Expands to a bare if statement, so it must be used as a statement of its own.
#define SKIP_WITHOUT_CORPUS(files)                                                                 \
    if ((files).isEmpty())                                                                         \
    GTEST_SKIP() << "no template corpus under " << testfiles::corpusTemplatesDir().toStdString()

// Where two byte strings first differ, for a readable failure.
std::string firstDifference(const QByteArray &a, const QByteArray &b)
{
    // The index stops at the first unequal byte or at the shorter size, so when one string is a
    // prefix of the other the shorter length is reported.
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return "sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size()) +
           ", first difference at byte " + std::to_string(i);
}

} // namespace

TEST(StreamCorpus, BinaryFilesWriteBackByteForByte)
{
    const QStringList files = corpusFiles(QStringLiteral("binary"));
    SKIP_WITHOUT_CORPUS(files);
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = testfiles::readFile(path);
        // The format starts as Text so that the Binary check proves readStream set it.
        StreamFormat format = StreamFormat::Text;
        const auto root = readStream(bytes, &format);
        EXPECT_EQ(format, StreamFormat::Binary);
        EXPECT_TRUE(root->className == "TppReport" || root->className == "TppChildReport");
        const QByteArray written = writeBinary(*root);
        // Reading and writing back must reproduce every byte of the file, not just an equal tree.
        EXPECT_TRUE(written == bytes) << firstDifference(written, bytes);
    }
}

TEST(StreamCorpus, BinaryThroughOurTextGivesTheSameTreeAndBytes)
{
    const QStringList files = corpusFiles(QStringLiteral("binary"));
    SKIP_WITHOUT_CORPUS(files);
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = testfiles::readFile(path);
        const auto root = readBinary(bytes);
        // The tree passes through the exact text form and back; both the tree and the final binary
        // must match the original.
        const QByteArray text = writeText(*root);
        const auto again = readText(text);
        EXPECT_TRUE(*again == *root);
        const QByteArray written = writeBinary(*again);
        EXPECT_TRUE(written == bytes) << firstDifference(written, bytes);
    }
}

TEST(StreamCorpus, TextFilesReadAndSurviveOurRoundTrip)
{
    const QStringList files = corpusFiles(QStringLiteral("text"));
    SKIP_WITHOUT_CORPUS(files);
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        // Starts as Binary so that the Text check proves the reader set it.
        StreamFormat format = StreamFormat::Binary;
        const auto root = readStream(testfiles::readFile(path), &format);
        EXPECT_EQ(format, StreamFormat::Text);
        // More than ten objects shows the whole template was read, not a fragment.
        EXPECT_GT(root->countObjects(), 10);
        const QByteArray binary = writeBinary(*root);
        const auto fromBinary = readBinary(binary);
        EXPECT_TRUE(*fromBinary == *root);
        const auto fromText = readText(writeText(*root));
        EXPECT_TRUE(*fromText == *root);
    }
}

// Every corpus template converted in one pass gives the tree writers' bytes,
// into both forms and both text forms.
TEST(StreamCorpus, OnePassConversionMatchesTheTreeWriters)
{
    const QStringList files =
        corpusFiles(QStringLiteral("binary")) + corpusFiles(QStringLiteral("text"));
    SKIP_WITHOUT_CORPUS(files);
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = testfiles::readFile(path);
        const auto root = readStream(bytes);
        const QByteArray binary = convertStream(bytes, StreamFormat::Binary);
        EXPECT_TRUE(binary == writeBinary(*root)) << firstDifference(binary, writeBinary(*root));
        // Both text forms are checked, since the one-pass conversion takes the form as an argument
        // just as writeTemplate does.
        for (TextForm form : {TextForm::Exact, TextForm::Standard}) {
            const QByteArray text = convertStream(bytes, StreamFormat::Text, form);
            const QByteArray expected = writeTemplate(*root, StreamFormat::Text, form);
            EXPECT_TRUE(text == expected) << firstDifference(text, expected);
        }
    }
}

// Templates the corpus holds in both forms: the product's text (a block of
// its form) and the binary it saved.
const struct
{
    const char *text;
    const char *binary;
} kTwins[] = {
    {"Megamal2000_Conteiner__uPagDiv__RelPG1.txt", "Megamal2000_Conteiner__RelPagR.rtm"},
    {"Megamal2000_Conteiner__uPagDeta__RelPagD.txt", "Megamal2000_Conteiner__RelPagD.rtm"},
    {"golderboy_ANC__report_f__ppReport.txt", "golderboy_ANC__report.rtm"},
};

// Where the corpus holds both forms of one template, the text form written in
// binary gives the product's own bytes.
TEST(StreamCorpus, TextTwinsGiveTheProductsBinaryBytes)
{
    const auto &pairs = kTwins;
    // Only the binary folder is checked before skipping; a missing text twin then shows up as an
    // empty read and stops the case through ASSERT_FALSE.
    if (corpusFiles(QStringLiteral("binary")).isEmpty())
        GTEST_SKIP() << "no template corpus under " << testfiles::corpusTemplatesDir().toStdString();
    for (const auto &pair : pairs) {
        SCOPED_TRACE(pair.text);
        const QByteArray text = testfiles::readFile(testfiles::corpusTemplatesDir() + "/text/" + pair.text);
        const QByteArray binary = testfiles::readFile(testfiles::corpusTemplatesDir() + "/binary/" + pair.binary);
        ASSERT_FALSE(text.isEmpty());
        ASSERT_FALSE(binary.isEmpty());
        const auto root = readText(text);
        // The form's block and the saved template may name the root differently.
        root->name = readBinary(binary)->name;
        const QByteArray written = writeBinary(*root);
        EXPECT_TRUE(written == binary) << firstDifference(written, binary);
    }
}

// The standard text form of the product's binary is the product's own text,
// line for line (the text is a block indented in its form, and the first line
// may name the root differently).
TEST(StreamCorpus, StandardTextIsTheProductsText)
{
    if (corpusFiles(QStringLiteral("binary")).isEmpty())
        GTEST_SKIP() << "no template corpus under " << testfiles::corpusTemplatesDir().toStdString();
    for (const auto &pair : kTwins) {
        SCOPED_TRACE(pair.text);
        const QByteArray binary = testfiles::readFile(testfiles::corpusTemplatesDir() + "/binary/" + pair.binary);
        QList<QByteArray> product = testfiles::readFile(testfiles::corpusTemplatesDir() + "/text/" + pair.text).split('\n');
        QList<QByteArray> ours = writeText(*readBinary(binary), TextForm::Standard).split('\n');
        ASSERT_GT(product.size(), 2);
        // The product's text is a block indented two spaces inside its form, so each line loses
        // that indent, and both sides lose any trailing CR.
        for (QByteArray &line : product) {
            if (line.startsWith("  "))
                line.remove(0, 2);
            if (line.endsWith('\r'))
                line.chop(1);
        }
        for (QByteArray &line : ours) {
            if (line.endsWith('\r'))
                line.chop(1);
        }
        // Trailing blank lines, such as the empty element after a final newline, are dropped from
        // both sides before the counts are compared.
        while (!product.isEmpty() && product.last().trimmed().isEmpty())
            product.removeLast();
        while (!ours.isEmpty() && ours.last().trimmed().isEmpty())
            ours.removeLast();
        ASSERT_EQ(ours.size(), product.size());
        // Comparison starts at the second line, because the first line may name the root
        // differently.
        for (qsizetype i = 1; i < ours.size(); ++i)
            ASSERT_EQ(ours[i], product[i]) << "line " << i + 1;
    }
}
