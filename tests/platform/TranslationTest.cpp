// Translations: every catalogue matches the code (no text missing, none left
// over, none unfinished) and the texts users read come out in Portuguese.
#include "platform/Translation.h"

#include "component/Component.h"
#include "datasets/DataSet.h"
#include "platform/Error.h"
#include "report/ReportModel.h"
#include "report/TemplateFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every test here reads the program as a user in Brazil does.
class Portuguese : public ::testing::Environment
{
public:
    void SetUp() override { useBrazilianPortuguese(); }
};
// Registered during static initialisation, before any test runs; Google Test takes ownership of
// the environment and calls its SetUp once before the tests.
const auto *const kPortuguese = ::testing::AddGlobalTestEnvironment(new Portuguese);

struct Message
{
    QString translation;
    // False when the translation carries any `type` attribute.
    bool finished = true;
};

// Messages by "context\nsource".
QMap<QString, Message> readCatalogue(const QString &path)
{
    QMap<QString, Message> out;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QString context, source;
    Message m;
    // Only start elements matter: <name> sets the context for the messages after it, <message>
    // resets the state, <source> records the text and <translation> completes the record. A
    // message without a translation element is never stored. Context "Dialog" with source "Open"
    // is keyed "Dialog\nOpen".
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            source.clear();
            // Reset so one message's finished flag and text cannot carry over to the next.
            m = Message();
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            m.finished = type.isEmpty();
            // Child elements are taken as text, so a plural translation made of several forms is
            // read instead of stopping the reader with an error.
            m.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            out.insert(context + u'\n' + source, m);
        }
    }
    // A non-fatal check, so a damaged file still returns what was read before the error.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return out;
}

QSet<QString> placeholders(const QString &text)
{
    QSet<QString> out;
    // Matches "%" with an optional "L" and one digit; the "L" is dropped so "%L1" and "%1" count
    // as the same. "Linha %L1 de %2" gives {"%1", "%2"}; only one digit is read, so "%10" counts
    // as "%1".
    static const QRegularExpression re(QStringLiteral("%L?\\d"));
    for (const auto &m : re.globalMatch(text))
        out.insert(m.captured().remove(u'L'));
    return out;
}

bool run(const QString &program, const QStringList &args, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Success needs the program to end within two minutes, normally, with exit code 0; the output
    // is read either way so a failure can show it.
    const bool ok =
        p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    *output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

QString errorOf(const std::function<void()> &f)
{
    // Only Error is caught; any other exception leaves the test through Google Test.
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// Each catalogue is refreshed from the code into a copy: the copy must hold the
// same texts as the catalogue (none missing, none left over), each translated,
// with the same placeholders as its source.
TEST(Catalogues, EveryOneIsCompleteAndCurrent)
{
    QMap<QString, QString> projects; // catalogue -> lupdate project
    // VORN_CATALOGUES holds "catalogue>project" pairs joined by '|'; catalogue paths are
    // canonicalised so they compare with the canonical paths found below.
    for (const QString &pair : QStringLiteral(VORN_CATALOGUES).split(u'|')) {
        const QStringList parts = pair.split(u'>');
        ASSERT_EQ(parts.size(), 2) << pair.toStdString();
        projects.insert(QFileInfo(parts[0]).canonicalFilePath(), parts[1]);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int checked = 0;
    // Every .ts file under the source folder, searched recursively, must be listed.
    QDirIterator it(QStringLiteral(VORN_SOURCE_DIR), {QStringLiteral("*.ts")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ts = QFileInfo(it.next()).canonicalFilePath();
        SCOPED_TRACE(ts.toStdString());
        ASSERT_TRUE(projects.contains(ts)) << "no lupdate project refreshes this catalogue";
        // A running number prefixes each copy, so two catalogues with the same file name in
        // different folders do not overwrite each other, as in "2-app_pt_BR.ts".
        const QString copy =
            dir.filePath(QStringLiteral("%1-%2").arg(++checked).arg(it.fileName()));
        const QString json = copy + QStringLiteral(".json");
        ASSERT_TRUE(QFile::copy(ts, copy));
        QString output;
        // CMake writes the lupdate project description as JSON first; lupdate then refreshes the
        // copy from it.
        ASSERT_TRUE(run(QStringLiteral(VORN_CMAKE),
                        {QStringLiteral("-DIN_FILE=") + projects.value(ts),
                         QStringLiteral("-DOUT_FILE=") + json, QStringLiteral("-P"),
                         QStringLiteral(VORN_LUPDATE_PROJECT_SCRIPT)},
                        &output))
            << output.toStdString();
        // -no-obsolete drops texts no longer in the code, so they are absent from the copy; the
        // copy began as the catalogue, so it keeps the stored translations.
        ASSERT_TRUE(
            run(QStringLiteral(VORN_LUPDATE),
                {QStringLiteral("-project"), json, QStringLiteral("-no-obsolete"),
                 QStringLiteral("-locations"), QStringLiteral("none"), QStringLiteral("-ts"), copy},
                &output))
            << output.toStdString();

        const QMap<QString, Message> stored = readCatalogue(ts);
        const QMap<QString, Message> current = readCatalogue(copy);
        EXPECT_FALSE(current.isEmpty());
        for (auto m = current.begin(); m != current.end(); ++m) {
            // Everything after the key's first newline, so a source containing line breaks is
            // taken whole.
            const QString source = m.key().section(u'\n', 1);
            // Checks run in order: absent from the stored catalogue, then unfinished or empty, and
            // only then placeholders.
            if (!stored.contains(m.key()))
                ADD_FAILURE() << "missing: " << m.key().toStdString();
            else if (!m->finished || m->translation.isEmpty())
                ADD_FAILURE() << "unfinished: " << m.key().toStdString();
            else
                EXPECT_EQ(placeholders(m->translation), placeholders(source))
                    << m.key().toStdString() << " -> " << m->translation.toStdString();
        }
        // The reverse pass finds texts still stored that the refreshed copy dropped.
        for (auto m = stored.begin(); m != stored.end(); ++m) {
            if (!current.contains(m.key()))
                ADD_FAILURE() << "no longer in the code: " << m.key().toStdString();
        }
    }
    // Each found catalogue increments `checked`, so a listed catalogue that is not found leaves
    // the count short.
    EXPECT_EQ(checked, projects.size()) << "a catalogue listed for the test is not in the sources";
}

// Errors of the libraries below the designer, as a message box shows them.
TEST(PortugueseErrors, AsTheUserReadsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    // Paths appear with native separators, as the messages show them.
    const auto shown = [&](const char *name) { return QDir::toNativeSeparators(path(name)); };
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    const report::ReportLayout layout = report::ReportLayout::defaultLayout();
    write("garbage.rtm", "PK\x03\x04 not a template");
    // The first 100 bytes of a valid binary template, cut off partway.
    write("truncated.rtm", layout.toBinary().left(100));
    // XML that is never closed.
    write("broken.xml", "<DATAPACKET><METADATA>");

    const struct
    {
        const char *what;
        std::function<void()> run;
        // A message ending in "..." is compared as a prefix with the dots removed, for parts that
        // vary such as a byte offset or line number.
        QString message; // exact, or the start when it ends in "..."
    } cases[] = {
        {"no template name", [] { report::readTemplateFile({}); },
         "Nenhum arquivo de template foi informado"},
        {"missing template", [&] { report::readTemplateFile(path("none.rtm")); },
         "Arquivo de template não encontrado: " + shown("none.rtm")},
        {"not a template", [&] { report::readTemplateFile(path("garbage.rtm")); },
         "Não foi possível ler o template " + shown("garbage.rtm") +
             ": O arquivo não é um template binário nem de texto"},
        {"damaged template", [&] { report::readTemplateFile(path("truncated.rtm")); },
         "Não foi possível ler o template " + shown("truncated.rtm") +
             ": Template binário danificado no byte ..."},
        {"missing folder",
         [&] {
             report::writeTemplateFile(path("no/x.rtm"), layout.root(),
                                       report::StreamFormat::Binary);
         },
         "Não foi possível salvar o template " + shown("no/x.rtm") + ": a pasta não existe"},
        {"missing dataset", [&] { datasets::readClientDataSetXml(path("none.xml")); },
         shown("none.xml") + ": o arquivo não existe"},
        {"damaged dataset", [&] { datasets::readClientDataSetXml(path("broken.xml")); },
         shown("broken.xml") + ": linha ..."},
        {"unknown field",
         [] {
             // A dataset with only an ID field, opened, so asking for NOME must raise.
             datasets::DataSet ds;
             ds.setFieldDefs({{QStringLiteral("ID"), datasets::FieldType::Integer}});
             ds.open();
             ds.fieldValue(QStringLiteral("NOME"));
         },
         "Campo 'NOME' não encontrado"},
        {"component name",
         [] {
             TComponent c;
             // A name starting with a digit is expected to be refused.
             c.setName(QStringLiteral("1x"));
         },
         "''1x'' não é um nome de componente válido"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString message = errorOf(c.run);
        // "...: linha ..." becomes a check that the message starts with "...: linha ".
        if (c.message.endsWith(QStringLiteral("...")))
            EXPECT_TRUE(message.startsWith(c.message.chopped(3))) << message.toStdString();
        else
            EXPECT_EQ(message, c.message);
    }
}

// Field types as words wherever a user sees them, never the dataset layer's names.
TEST(FieldTypeText, IsAPortugueseWord)
{
    using datasets::FieldType;
    const struct
    {
        FieldType type;
        const char *word;
    } cases[] = {
        {FieldType::String, "Texto"},
        {FieldType::WideString, "Texto"},
        {FieldType::Integer, "Inteiro"},
        {FieldType::LargeInt, "Inteiro"},
        {FieldType::SmallInt, "Inteiro"},
        {FieldType::Float, "Número"},
        {FieldType::Currency, "Moeda"},
        {FieldType::Boolean, "Lógico"},
        {FieldType::Date, "Data"},
        {FieldType::Time, "Hora"},
        {FieldType::DateTime, "Data e hora"},
        {FieldType::Memo, "Texto longo"},
        {FieldType::Blob, "Binário"},
        {FieldType::Graphic, "Imagem"},
    };
    // On failure the dataset layer's name for the type is printed to show which case failed.
    for (const auto &c : cases)
        EXPECT_EQ(datasets::fieldTypeText(c.type), QString::fromUtf8(c.word))
            << datasets::fieldTypeName(c.type).toStdString();
    // Walks every integer from 0 through TimeStampOffset, so a type missing from the table above
    // must still not give empty text or an "ft" name.
    for (int t = 0; t <= int(FieldType::TimeStampOffset); ++t) {
        const QString word = datasets::fieldTypeText(FieldType(t));
        EXPECT_FALSE(word.isEmpty() || word.startsWith(QStringLiteral("ft"))) << t;
    }
}
