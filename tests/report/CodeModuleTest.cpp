// Code modules: the stored programs of the corpus, damaged streams, renames.
#include "report/CodeModule.h"
#include "report/ReportModel.h"
#include "report/StreamIO.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include "TestFiles.h"

using namespace report;

namespace {

// "Component.Event" of every program of a template, in stream order.
QStringList bindingsOf(const Object &root)
{
    QStringList out;
    // Modules come from codeModules in tree order and programs in stream order, so the joined list
    // is an ordered sequence; a template with no programs gives an empty list.
    for (const CodeModule &m : codeModules(root)) {
        for (const Program &p : m.programs)
            out << p.componentName + u'.' + p.eventName;
    }
    return out;
}

// One record as the product writes it.
QByteArray record(const QByteArray &program, const QByteArray &component, const QByteArray &event,
                  int id, const QByteArray &source)
{
    // str writes a marker byte, then the length as a single byte, then the text; char(s.size())
    // keeps only the low byte, so each string passed here must be shorter than 256 bytes.
    auto str = [](const QByteArray &s) { return QByteArray(1, char(6)) + char(s.size()) + s; };
    // name is the bare property-name form: a length byte and the characters, with no marker.
    auto name = [](const QByteArray &s) { return QByteArray(1, char(s.size())) + s; };
    // The record opens with one byte, names its class, lists ProgramName, ProgramType, Source,
    // ComponentName, EventName and EventID, and closes with a zero byte. EventID is one byte, so
    // ids must fit in a char, as 32 and 53 do.
    return QByteArray(1, char(1)) + str("TraEventHandler") + name("ProgramName") + str(program) +
           name("ProgramType") + QByteArray(1, char(7)) + char(11) + "ttProcedure" +
           name("Source") + str(source) + name("ComponentName") + str(component) +
           name("EventName") + str(event) + name("EventID") + QByteArray(1, char(2)) + char(id) +
           '\0';
}

} // namespace

TEST(CodeModuleCorpus, EveryTemplateDecodesAndTheSixWithCodeGiveTheirPrograms)
{
    const QStringList files = testfiles::corpusTemplates();
    // An empty corpus list skips the test instead of failing it.
    if (files.isEmpty())
        GTEST_SKIP() << "no template corpus under " << testfiles::corpusTemplatesDir().toStdString();
    const QString dup = QStringLiteral("DBFatura.OnGetText,DBFatura2.OnGetText,DBCep.OnPrint,"
                                       "DB_END1.OnGetText,DB_MUN1.OnGetText,DB_PRAC1.OnGetText,"
                                       "DB_MUN2.OnGetText,DB_PRAC2.OnGetText,DB_CEP2.OnPrint,"
                                       "DB_END2.OnGetText");
    const std::map<QString, QString> expected = {
        {"SistemaAdjutor_Adjutor__RELDUPLICATA.rtm", dup},
        {"SistemaAdjutor_Adjutor__RELOSP02.rtm", "VarToTup.OnCalc"},
        {"chengtianxu_wisdompcb__report__ppReport1.txt", "Variable1.OnCalc"},
        {"chengtianxu_wisdompcb__report_data__ppReport1.txt", "Variable3.OnCalc"},
        {"helpstore_Fontes__rptOrcamento.rtm", "Variable1.OnCalc"},
        {"Marlonvss_WlickBrinquedao__DMRelatorio__reportFichaAtividade.txt", "Variable1.OnCalc"},
    };
    // Counted over every module of every file and checked once after the loop.
    int programs = 0;
    for (const QString &path : files) {
        const QString file = QFileInfo(path).fileName();
        SCOPED_TRACE(file.toStdString());
        const auto root = readStream(testfiles::readFile(path));
        for (const CodeModule &m : codeModules(*root)) {
            EXPECT_TRUE(m.error.isEmpty()) << m.error.toStdString();
            // ASSERT ends the test on a null report, since the next line dereferences it.
            ASSERT_NE(m.report, nullptr);
            EXPECT_TRUE(isReportObject(*m.report));
            for (const Program &p : m.programs) {
                ++programs;
                EXPECT_TRUE(p.source.trimmed().startsWith(QLatin1String("procedure")));
                EXPECT_TRUE(p.source.contains(QLatin1String("\r\n")));
                EXPECT_EQ(p.name, p.componentName + p.eventName);
                // Each known event name maps to its id constant; any other name yields -1, so an
                // unknown event passes only if its eventId is also -1.
                const int id = p.eventName == u"OnPrint"     ? OnPrintEvent
                               : p.eventName == u"OnCalc"    ? OnCalcEvent
                               : p.eventName == u"OnGetText" ? OnGetTextEvent
                                                             : -1;
                EXPECT_EQ(p.eventId, id);
            }
            // Stored code writes back with the same bytes.
            const Value *stream = m.module->find("ProgramStream");
            // Streams of zero or one byte are skipped, since a lone zero byte decodes to no
            // records; only streams with content are checked for a byte-exact round trip.
            if (stream && stream->bytes().size() > 1) {
                EXPECT_EQ(encodeProgramStream(decodeProgramStream(stream->bytes())),
                          stream->bytes());
            }
        }
        const auto it = expected.find(file);
        // A file absent from the map expects the empty string, which bindingsOf gives when it
        // finds no programs.
        const QString want = it == expected.end() ? QString() : it->second;
        EXPECT_EQ(bindingsOf(*root).join(u','), want);
    }
    // Ten bindings from the first template plus one from each of the five others make 15.
    EXPECT_EQ(programs, 15);
}

TEST(CodeModule, EmptyModulesHaveNoPrograms)
{
    // Both an empty array and a lone zero byte decode to no records without throwing.
    EXPECT_TRUE(decodeProgramStream(QByteArray()).empty());
    EXPECT_TRUE(decodeProgramStream(QByteArray(1, '\0')).empty());
    // One module has no ProgramStream at all and the other holds only the zero byte; codeModules
    // must still return both.
    const auto root = readText("object ppReport1: TppReport\n"
                               "  object raCodeModule1: TraCodeModule\n"
                               "  end\n"
                               "  object raCodeModule2: TraCodeModule\n"
                               "    ProgramStream = {00}\n"
                               "  end\n"
                               "end\n");
    const auto modules = codeModules(*root);
    ASSERT_EQ(modules.size(), 2u);
    for (const CodeModule &m : modules) {
        EXPECT_TRUE(m.programs.empty());
        EXPECT_TRUE(m.error.isEmpty());
        // report is the enclosing report object, here the root itself.
        EXPECT_EQ(m.report, root.get());
    }
}

TEST(CodeModule, DamagedStreamsAreRefusedWithANotice)
{
    // The extra zero after the record ends the stream; each case below damages this stream in one
    // place.
    const QByteArray good =
        record("Label1OnPrint", "Label1", "OnPrint", 32, "procedure Label1OnPrint;\r\nbegin end;") +
        '\0';
    // The undamaged stream must decode, so each failure below comes from its own damage.
    ASSERT_EQ(decodeProgramStream(good).size(), 1u);
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        // A name length of 16 for the 15-byte class name, and a list that never ends.
        {"length past the name", QByteArray::fromHex("0106105472614576656E7448616E646C657200")},
        {"truncated", good.left(good.size() - 10)},
        {"no final end", good.chopped(1)},
        {"bytes after the end", good + "x"},
        {"no list marker", QByteArray::fromHex("0200")},
        {"unknown value type", QByteArray::fromHex("01060154010158FF00")},
        {"negative length", QByteArray::fromHex("01060154010158"
                                                "0CFFFFFFFF"
                                                "0000")},
        {"deep lists", QByteArray(1, '\1') + "\x06\x01T\x01X" + QByteArray(100, '\1')},
    };
    // Each case must throw Error: reaching ADD_FAILURE means the bytes were accepted, and an
    // exception of another type escapes the catch and fails the test.
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        try {
            decodeProgramStream(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(u"O código guardado no layout está danificado"))
                << e.message().toStdString();
        }
    }
    // In a layout the damaged module is reported, not thrown.
    auto root = readText("object ppReport1: TppReport\n"
                         "  object raCodeModule1: TraCodeModule\n"
                         "    ProgramStream = {0106105472614576656E7448616E646C657200}\n"
                         "  end\n"
                         "end\n");
    // The same bytes as the first damaged case, read through a layout: codeModules keeps the
    // module and stores the problem in its error.
    const auto modules = codeModules(*root);
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_FALSE(modules[0].error.isEmpty());
}

// The program stream shares the template's value encoding: every value type
// writes back, and what the encoding cannot hold is refused, not written with a
// wrong length byte.
TEST(CodeModule, EveryValueTypeWritesBackAndAnOverlongNameIsRefused)
{
    // One record covers double, binary, set, list, integer and extended values; the binary holds a
    // zero byte, and the round trip compares whole records.
    ProgramRecord r;
    r.className = Value::string(QStringLiteral("TraEventHandler"));
    r.properties = {{"Weight", Value::doubleValue(1.5)},
                    {"Data", Value::binary(QByteArray("\x01\x00\x02", 3))},
                    {"Styles", Value::set({"fsBold", "fsItalic"})},
                    {"Items", Value::list({Value::integer(7), Value::extended(2.5)})}};
    const std::vector<ProgramRecord> records = {r};
    EXPECT_EQ(decodeProgramStream(encodeProgramStream(records)), records);

    ProgramRecord overlong = r;
    // A 300-byte property name cannot fit a one-byte length, so encoding must throw.
    overlong.properties = {{QByteArray(300, 'x'), Value::integer(1)}};
    EXPECT_THROW(encodeProgramStream({overlong}), Error);
}

TEST(CodeModule, RenamingAComponentMovesItsBindingsAndNothingElse)
{
    const QByteArray sourceA = "procedure DBText1OnGetText(var Text: String);\r\nbegin end;";
    // Program a binds DBText1; program b binds Label2 but its source mentions DBText1, and that
    // text must stay untouched.
    const QByteArray a = record("DBText1OnGetText", "DBText1", "OnGetText", 53, sourceA);
    const QByteArray b = record("Label2OnPrint", "Label2", "OnPrint", 32,
                                "procedure Label2OnPrint;\r\nbegin DBText1.Visible := False end;");
    auto root = std::make_unique<Object>("TppReport", "ppReport1");
    auto module = std::make_unique<Object>("TraCodeModule", "raCodeModule1");
    // Both records, then the zero that ends the stream.
    module->properties.push_back({"ProgramStream", Value::binary(a + b + '\0')});
    auto info = std::make_unique<Object>("TraProgramInfo", "raProgramInfo1");
    // The stored name differs in case from both DBText1 and the requested DBTEXT1 and is still
    // renamed, so matching ignores case.
    info->properties.push_back({"raProgram.ComponentName", Value::string("dbtext1")});
    module->appendChild(std::move(info));
    root->appendChild(std::move(module));

    const auto changes =
        bindingRenames(*root, QStringLiteral("DBTEXT1"), QStringLiteral("Cliente"));
    // One change per touched property: the program stream first, then the info object's
    // ComponentName.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].property, "ProgramStream");
    EXPECT_EQ(changes[0].before.bytes(), a + b + '\0');
    // Only the binding moves: program name and source keep their text.
    EXPECT_EQ(changes[0].after.bytes(),
              record("DBText1OnGetText", "Cliente", "OnGetText", 53, sourceA) + b + '\0');
    EXPECT_EQ(changes[1].property, "raProgram.ComponentName");
    EXPECT_EQ(changes[1].after.toString(), u"Cliente");
    // A name that binds nothing yields no changes.
    EXPECT_TRUE(bindingRenames(*root, QStringLiteral("Other"), QStringLiteral("X")).empty());
}
