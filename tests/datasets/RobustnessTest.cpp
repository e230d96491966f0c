// Hostile and damaged input: every case ends in an Error naming the file,
// never a crash, a hang or unbounded memory.

#include "TestUtil.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace datasets;
using namespace datasets::test;

namespace {

using Reader = DataSet (*)(const QByteArray &, const QString &, LoadMode);

// One format under test: its reader, the document text up to where rows start, and the text that
// closes the document after them.
struct Format
{
    const char *name;
    Reader read;
    QByteArray head; // up to where rows start
    QByteArray tail;
};

// A one-field dataset of each format, to wrap hostile rows in.
const Format kFormats[] = {
    {"DataSnap", readClientDataSetXml,
     R"(<?xml version="1.0" standalone="yes"?>  <DATAPACKET Version="2.0"><METADATA><FIELDS>)"
     R"(<FIELD attrname="N" fieldtype="i4"/></FIELDS><PARAMS/></METADATA><ROWDATA>)",
     "</ROWDATA></DATAPACKET>"},
    {"FireDAC", readFireDacXml,
     "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FDBS Version=\"15\"><Manager><TableList>"
     R"(<Table Name="t"><ColumnList><Column Name="N" DataType="Int32"/></ColumnList><RowList>)",
     "</RowList></Table></TableList></Manager></FDBS>"},
};

// Wraps attributes and content in a row of the format's own shape: attributes sit on ROW for
// DataSnap, and on an Original element inside Row for FireDAC.
QByteArray row(const Format &f, const QByteArray &attributes, const QByteArray &content = {})
{
    if (QByteArray(f.name) == "DataSnap")
        return "<ROW " + attributes + ">" + content + "</ROW>";
    return "<Row><Original " + attributes + ">" + content + "</Original></Row>";
}

// Runs the reader in both modes and returns the Full mode's error.
QString refusal(const Format &f, const QByteArray &bytes)
{
    // StructureOnly must fail too, with the H.XML prefix; only the Full message is handed back for
    // the caller's own checks.
    const QString structure =
        errorOf([&] { f.read(bytes, QStringLiteral("H.XML"), LoadMode::StructureOnly); });
    const QString full = errorOf([&] { f.read(bytes, QStringLiteral("H.XML"), LoadMode::Full); });
    EXPECT_TRUE(structure.startsWith(u"H.XML: ")) << f.name << ": " << structure.toStdString();
    return full;
}

// Collects the full paths of every *.XML file in both fixture folders; the truncation and damage
// sweeps run over all of them.
QStringList fixtureFiles()
{
    QStringList files;
    for (const char *folder : {"layout-cds", "layout-fd"}) {
        const QDir dir(testData(QLatin1String(folder)));
        for (const QString &name : dir.entryList({QStringLiteral("*.XML")}, QDir::Files))
            files << dir.filePath(name);
    }
    return files;
}

} // namespace

TEST(DatasetsRobustness, EntityAndDocumentTypeDeclarationsAreRefused)
{
    // Entity a holds ten characters, and each of b to j holds ten references to the one before it.
    // So b is 100 characters, and &j; would expand to 10^10.
    QByteArray laughs = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'j'; ++c)
        laughs += QByteArray("<!ENTITY ") + c + " \"" +
                  QByteArray(10, '&').replace('&', QByteArray("&") + char(c - 1) + ";") + "\">";
    laughs += "]>";
    for (const Format &f : kFormats) {
        const QByteArray bytes = f.head;
        const int declEnd = bytes.indexOf("?>") + 2;
        const QByteArray withDtd =
            bytes.left(declEnd) + "\n" + laughs + bytes.mid(declEnd) + row(f, "N=\"&j;\"") + f.tail;
        const QString message = refusal(f, withDtd);
        // The refusal comes at the DTD's own line, not at the row where &j; is used.
        EXPECT_TRUE(message.startsWith(u"H.XML: line 2: ")) << message.toStdString();
        EXPECT_TRUE(message.contains(u"declarations are not allowed")) << message.toStdString();
    }
}

TEST(DatasetsRobustness, DeepNestingIsCutShort)
{
    for (const Format &f : kFormats) {
        // A million <x> start tags are opened inside one row and never closed; the reader must
        // stop at 100 levels.
        const QByteArray deep =
            f.head + row(f, "N=\"1\"", QByteArray(1000000, 'x').replace("x", "<x>"));
        const QString message = refusal(f, deep);
        EXPECT_TRUE(message.contains(u"nested deeper than 100 levels")) << message.toStdString();
    }
    // Nested dataset definitions recurse in the reader: bounded too.
    QByteArray fields = R"(<FIELD attrname="L" fieldtype="i4"/>)";
    // Builds 200 levels of nested FIELD definitions. This is DataSnap metadata, so only
    // kFormats[0] reads it.
    for (int i = 0; i < 200; ++i)
        fields =
            R"(<FIELD attrname="L" fieldtype="nested"><FIELDS>)" + fields + "</FIELDS></FIELD>";
    const QByteArray nested =
        "<DATAPACKET><METADATA><FIELDS>" + fields + "</FIELDS></METADATA></DATAPACKET>";
    EXPECT_TRUE(refusal(kFormats[0], nested).contains(u"nested deeper than 100 levels"));
}

TEST(DatasetsRobustness, HugeAttributesEndInShortErrors)
{
    for (const Format &f : kFormats) {
        // 200000 attributes on one element would take QXmlStreamReader minutes.
        QByteArray many;
        // 200000 attributes on a single row element; the message must give the row's line and the
        // 1024 limit.
        for (int i = 0; i < 200000; ++i)
            many += " a" + QByteArray::number(i) + "=\"\"";
        QString message = refusal(f, f.head + "\n" + row(f, many) + f.tail);
        EXPECT_EQ(message,
                  QStringLiteral("H.XML: line %1: an element has more than 1024 attributes")
                      .arg(f.head.count('\n') + 2));

        // A 4 MB value where a number belongs: the message quotes only its start.
        const QByteArray digits(4 << 20, '7');
        // 4 << 20 is 4194304 digits; the message quotes only the start of the value and stays
        // under 300 characters.
        message = refusal(f, f.head + row(f, "N=\"" + digits + "\"") + f.tail);
        EXPECT_TRUE(message.contains(u"invalid value '7777")) << message.left(200).toStdString();
        EXPECT_LT(message.size(), 300);

        // The same value, never closed.
        const QByteArray open = row(f, "N=\"").left(row(f, "N=\"").indexOf('"') + 1);
        message = refusal(f, f.head + open + digits);
        EXPECT_TRUE(message.contains(u"truncated")) << message.left(200).toStdString();
        EXPECT_LT(message.size(), 300);
    }
    // i runs from 0 to 1000 inclusive, giving 1001 FIELD elements, one past the 1000-field limit.
    QByteArray fields;
    for (int i = 0; i <= 1000; ++i)
        fields += "<FIELD attrname=\"F" + QByteArray::number(i) + "\" fieldtype=\"i4\"/>";
    EXPECT_TRUE(refusal(kFormats[0], "<DATAPACKET><METADATA><FIELDS>" + fields +
                                         "</FIELDS></METADATA></DATAPACKET>")
                    .contains(u"more than 1000 fields"));
}

TEST(DatasetsRobustness, EveryTruncationOfTheFixturesIsRefused)
{
    for (const QString &file : fixtureFiles()) {
        const QByteArray bytes = readBytes(file);
        const bool fireDac = file.contains(u"layout-fd");
        // Tries every prefix from 0 bytes up to one byte short of the full file; n = 0 is the
        // empty file.
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            const QByteArray cut = bytes.left(n);
            for (LoadMode mode : {LoadMode::Full, LoadMode::StructureOnly}) {
                const QString message = errorOf([&] {
                    fireDac ? readFireDacXml(cut, file, mode)
                            : readClientDataSetXml(cut, file, mode);
                });
                ASSERT_TRUE(message.startsWith(file + QStringLiteral(": ")))
                    << n << " bytes: " << message.toStdString();
            }
        }
    }
}

TEST(DatasetsRobustness, RandomDamageEndsInAnErrorOrALoad)
{
    // Not a fuzzer: a fixed sweep that the sanitizer builds also run.
    QRandomGenerator random(4);
    for (const QString &file : fixtureFiles()) {
        const QByteArray bytes = readBytes(file);
        const bool fireDac = file.contains(u"layout-fd");
        // Seed 4 makes the sweep repeat exactly; each file gets 300 copies with 1 to 4 edits each.
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = bytes;
            const int edits = 1 + random.bounded(4);
            for (int e = 0; e < edits; ++e) {
                const qsizetype at = random.bounded(int(damaged.size()));
                // Each edit either overwrites one byte, removes 1 to 8 bytes, or inserts a copy of
                // up to 16 bytes from elsewhere; mid returns fewer bytes near the end.
                switch (random.bounded(3)) {
                case 0:
                    damaged[at] = char(random.bounded(256));
                    break;
                case 1:
                    damaged.remove(at, 1 + random.bounded(8));
                    break;
                default:
                    damaged.insert(at, damaged.mid(random.bounded(int(damaged.size())), 16));
                    break;
                }
            }
            try {
                const DataSet ds =
                    fireDac ? readFireDacXml(damaged, file) : readClientDataSetXml(damaged, file);
                // A damaged file may still load; if it does, it must have at most 6 fields.
                EXPECT_LE(ds.fieldDefs().size(), 6);
            } catch (const Error &e) {
                // Any refusal must start with the file's path.
                EXPECT_TRUE(e.message().startsWith(file)) << e.message().toStdString();
            }
        }
    }
}

TEST(DatasetsRobustness, OversizedFilesAreRefusedBeforeReading)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("BIG.XML"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 300 << 20 is 314572800 bytes, above the 268435456-byte (256 MiB) limit the message names;
    // the refusal comes from the size, so the contents never matter.
    ASSERT_TRUE(file.resize(qint64(300) << 20)); // sparse: takes no disk space
    file.close();
    EXPECT_EQ(errorOf([&] { readClientDataSetXml(path); }),
              path + QStringLiteral(": the file is larger than 268435456 bytes"));
    // The path overload in StructureOnly mode is refused by size as well.
    EXPECT_TRUE(errorOf([&] {
                    readFireDacXml(path, LoadMode::StructureOnly);
                }).startsWith(path + QStringLiteral(": the file is larger")));
}
