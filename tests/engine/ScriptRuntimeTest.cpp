// The template's code while pages are generated: the corpus templates with
// code over small pipelines, and the ways code fails.
#include "EngineFixtures.h"

#include "report/CodeModule.h"
#include "engine/ReportEngine.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include "TestFiles.h"

using namespace engine;
using namespace fixtures;
using datasets::FieldType;

namespace {

// One event handler to store: the component it belongs to, the event name and the handler's source
// text.
struct Code
{
    const char *component;
    const char *event;
    QString source;
};

// A code module with `programs`, stored as the product stores it, added to
// `report` (the main report when null).
void addCode(report::ReportLayout &layout, const std::vector<Code> &programs,
             report::Object *reportObject = nullptr)
{
    std::vector<report::ProgramRecord> records;
    for (const Code &c : programs) {
        // Maps the event name to its stored event id. Any name other than the three listed is
        // stored with id 0.
        const int id = QByteArray(c.event) == "OnPrint"     ? report::OnPrintEvent
                       : QByteArray(c.event) == "OnCalc"    ? report::OnCalcEvent
                       : QByteArray(c.event) == "OnGetText" ? report::OnGetTextEvent
                                                            : 0;
        // `ProgramName` joins component and event, so "Label1" and "OnGetText" give
        // "Label1OnGetText", the procedure name each test source declares.
        records.push_back(
            {Value::string("TraEventHandler"),
             {{"ProgramName", Value::string(QString::fromLatin1(c.component) + c.event)},
              {"ProgramType", Value::ident("ttProcedure")},
              {"Source", Value::string(c.source)},
              {"ComponentName", Value::string(c.component)},
              {"EventName", Value::string(c.event)},
              {"EventID", Value::integer(id)}}});
    }
    auto module = std::make_unique<report::Object>("TraCodeModule", "raCodeModule1");
    // The handlers are not stored as child objects but as one binary `ProgramStream` property of
    // the module.
    module->properties.push_back(
        {"ProgramStream", Value::binary(report::encodeProgramStream(records))});
    report::Object *target = reportObject ? reportObject : &layout.root();
    // The module goes in as the target's last child, after every object already there.
    layout.insertObject(target, target->childCount(), std::move(module));
}

// Texts of all pages, page by page, in the order each page lists them.
QStringList allTexts(const Document &doc)
{
    QStringList out;
    for (const Page &page : doc.pages)
        out << page.texts();
    return out;
}

// Used only to print whole text and notice lists in failure messages.
QString joined(const QStringList &l)
{
    return l.join(QStringLiteral(" | "));
}

// One pipeline of fixture records: (component name, user name, fields, rows).
struct Fixture
{
    const char *component;
    const char *userName;
    std::vector<std::pair<const char *, FieldType>> fields;
    std::vector<datasets::Record> rows;
};

} // namespace

TEST(ScriptCorpus, TemplatesWithCodePrintWhatTheirCodeComputes)
{
    using DT = QDateTime;
    struct Case
    {
        const char *file;
        std::vector<Fixture> pipelines;
        QStringList prints;         // texts that must be on the pages
        QStringList absent;         // texts that must not
        QStringList notices;        // texts some notice must contain
        // -1 leaves the picture count unchecked.
        int images = -1;            // pictures on the pages, when it matters
        const char *show = nullptr; // a component stored hidden that the fixture shows
    };
    const std::vector<Case> cases = {
        {"binary/SistemaAdjutor_Adjutor__RELDUPLICATA.rtm",
         {{"ppDBDupl",
           "ppDBDupl",
           {{"FAT_CODIGO", FieldType::String},
            {"FPC_NUMER", FieldType::String},
            {"CLI_CIDFAT", FieldType::String},
            {"CLI_CEPFAT", FieldType::String},
            {"CLI_ENDERE", FieldType::String},
            {"CLI_ENDFAT", FieldType::String},
            {"CLI_CIDADE", FieldType::String},
            {"CLI_UF", FieldType::String},
            {"CLI_UFFAT", FieldType::String}},
           {{"4711", "2", QVariant(), QVariant(), "Rua das Flores 10", "Av. Central 5", "Recife",
             "PE", "PB"},
            {"4712", "", "Olinda", "53000-000", "Rua das Flores 10", "Av. Central 5", "Recife",
             "PE", "PB"}}}},
         // Billing address when one is given, else the customer's; the invoice number
         // takes its instalment when there is one (NULL text reads as '').
         {"4711/2", "Rua das Flores 10", "Recife - PE", "4712", "Av. Central 5", "Olinda - PB"},
         {"4712/"},
         {"DBCep.OnPrint: linha", "DBCep_Fat"}},
        {"binary/SistemaAdjutor_Adjutor__RELOSP02.rtm",
         {{"ppDBPipeline1",
           "ppDBPipeline1",
           {{"OSV_QTDE", FieldType::Integer}, {"FTC_TUP", FieldType::Currency}},
           {{3, 1500.25}}}},
         // Currency 4500,75 through '#,##0'.
         {"4.501"},
         {},
         {}},
        {"text/chengtianxu_wisdompcb__report__ppReport1.txt",
         {{"ppDB493", "ppDB493", {{"Company_Name", FieldType::String}}, {{"  Wisdom PCB  "}}}},
         {"Wisdom PCB"},
         {},
         {}},
        {"text/Marlonvss_WlickBrinquedao__DMRelatorio__reportFichaAtividade.txt",
         {{"dbPipeline",
           "dbPipeline",
           {{"entrada", FieldType::DateTime}, {"saida", FieldType::DateTime}},
           {{DT(QDate(2024, 3, 5), QTime(8, 15)), DT(QDate(2024, 3, 5), QTime(17, 30))}}}},
         // A date-time variable shows the difference through 'hh:nn'.
         {"09:15"},
         {},
         {}},
        {"text/chengtianxu_wisdompcb__report_data__ppReport1.txt",
         {{"ppDB06", "ppDB06", {{"PPC_FLAG", FieldType::Integer}}, {{1}}},
          {"ppDB25", "ppDB25", {{"BARCODE_FLAG", FieldType::Integer}}, {{0}}}},
         {},
         {},
         {},
         // Both pictures are stored hidden; the code shows the one whose flag is 1.
         1},
        {"text/helpstore_Fontes__rptOrcamento.rtm",
         {{"ppOrcamento",
           "ppOrcamento",
           {{"HR_TRABALHADAS_TMP_VIAJEM", FieldType::Float}},
           {{10.5}}},
          {"ppAtendimento",
           "ppAtendimento",
           {{"HR_TRABALHADAS_TMP_VIAJEM", FieldType::Float}},
           {{10.5}}}},
         // A group footer's variable in a child report: hours less 8. The owning
         // program shows the sub-report, stored hidden.
         {"2,5"},
         {},
         {},
         -1,
         "SubTecnico"},
    };
    // The corpus is optional, so without it the test is skipped, not failed.
    if (!QFileInfo::exists(testfiles::corpusTemplatesDir()))
        GTEST_SKIP() << "no template corpus under " << testfiles::corpusTemplatesDir().toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QFile file(testfiles::corpusTemplatesDir() + u'/' + QLatin1String(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Both folders' templates are read through `fromBytes`, binary ".rtm" files and the text
        // files alike.
        report::ReportLayout layout = report::ReportLayout::fromBytes(file.readAll());
        // `Visible` is changed in the layout before it is moved into the `ReportSource`, because
        // the layout is no longer reachable afterwards.
        if (c.show) {
            report::Object *hidden = layout.root().findByName(c.show);
            ASSERT_NE(hidden, nullptr);
            report::setProperty(*hidden, "Visible", Value::boolean(true));
        }
        ReportSource source(std::move(layout));
        for (const Fixture &f : c.pipelines) {
            datasets::DataSet data;
            QList<datasets::FieldDef> defs;
            for (const auto &[name, type] : f.fields) {
                datasets::FieldDef d;
                d.name = QString::fromLatin1(name);
                d.type = type;
                // Every fixture field gets size 40 whatever its type.
                d.size = 40;
                defs << d;
            }
            data.setFieldDefs(defs);
            for (const datasets::Record &r : f.rows)
                data.appendRecord(r);
            // Each pipeline is registered under its component name and its user name, so code can
            // reach it by either one.
            source.setData(QString::fromLatin1(f.component), QString::fromLatin1(f.userName),
                           std::move(data));
        }
        const Document doc = generateDocument(source);
        const QStringList texts = allTexts(doc);
        // `QStringList::contains` matches whole texts only, so "4711/2" must be one printed text,
        // not part of a longer one.
        for (const QString &t : c.prints)
            EXPECT_TRUE(texts.contains(t))
                << t.toStdString() << " not in " << joined(texts).toStdString();
        for (const QString &t : c.absent)
            EXPECT_FALSE(texts.contains(t)) << t.toStdString();
        if (c.images >= 0) {
            int images = 0;
            // Counts `Image` items over every page, so a picture hidden by code adds nothing.
            for (const Page &page : doc.pages)
                images +=
                    int(std::count_if(page.items.begin(), page.items.end(), [](const PageItem &i) {
                        return i.kind == PageItem::Kind::Image;
                    }));
            EXPECT_EQ(images, c.images);
        }
        // The notices are joined so that one substring search covers all of them.
        const QString notices = joined(doc.notices);
        for (const QString &n : c.notices)
            EXPECT_TRUE(notices.contains(n))
                << n.toStdString() << " not in " << notices.toStdString();
        // Only the compile error the case names; nothing fails at run time.
        EXPECT_FALSE(notices.contains(QStringLiteral("erro ao executar"))) << notices.toStdString();
        // Compile errors carry a "linha" position, so a case that expects no notice must have
        // none.
        if (c.notices.isEmpty()) {
            EXPECT_FALSE(notices.contains(QStringLiteral("linha"))) << notices.toStdString();
        }
    }
}

TEST(ScriptCorpus, AllProgramsCompileButTheOneNamingAMissingComponent)
{
    QStringList errors;
    int programs = 0;
    // Walks both corpus folders, binary and text, and reads every template there.
    for (const char *sub : {"binary", "text"}) {
        QDir dir(testfiles::corpusTemplatesDir() + u'/' + QLatin1String(sub));
        // Sorting by name keeps the order of collected errors stable.
        for (const QString &f : dir.entryList({QStringLiteral("*.rtm"), QStringLiteral("*.txt")},
                                              QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const auto layout = report::ReportLayout::fromBytes(file.readAll());
            // Counts the stored programs so that a missing or empty corpus can be told apart from
            // a corpus that compiled cleanly.
            for (const report::CodeModule &m : report::codeModules(layout.root()))
                programs += int(m.programs.size());
            // Pipelines named as the templates' code names them.
            const QStringList pipelines = {"DBDupl", "DBPipeline1", "DB493",     "DB06",
                                           "DB25",   "Atendimento", "dbPipeline"};
            for (const report::ScriptError &e : report::compileErrors(layout.root(), pipelines))
                errors << f + QStringLiteral(": ") + e.text();
        }
    }
    // No programs means no corpus was found, so the error count below would prove nothing.
    if (programs == 0)
        GTEST_SKIP() << "no template corpus under " << testfiles::corpusTemplatesDir().toStdString();
    // Exactly one program across the corpus may fail to compile: the one in the duplicate report
    // that names `DBCep_Fat`.
    ASSERT_EQ(errors.size(), 1) << joined(errors).toStdString();
    EXPECT_TRUE(errors[0].startsWith(QLatin1String("SistemaAdjutor_Adjutor__RELDUPLICATA.rtm: "
                                                   "DBCep.OnPrint: linha ")))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QLatin1String("'DBCep_Fat'"))) << errors[0].toStdString();
}

namespace {

// Three records; Label1 in the detail band, DBText1 showing NAME.
LayoutBuilder threeRecords(const QStringList &names = {"a", "1", "b"})
{
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    // The label sits left of the field, so each record prints "x" and then its NAME. The code
    // tests address these two components as Label1 and DBText1.
    b.label(b.band(BandKind::Detail), QStringLiteral("x"), {0, 0, 40000, 5000});
    b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"),
           {45000, 0, 40000, 5000});
    datasets::DataSet data = table({{"NAME", FieldType::String}});
    for (const QString &n : names)
        data.appendRecord({n});
    b.setData(QStringLiteral("plItems"), std::move(data));
    return b;
}

// Same as `allTexts`, kept short for the runtime tests.
QStringList texts(const Document &doc)
{
    return allTexts(doc);
}

} // namespace

TEST(ScriptRuntime, ACompileErrorDisablesThatProgramOnly)
{
    LayoutBuilder b = threeRecords();
    // `Nada` is not a known name, so Label1's program fails to compile. Label1 then prints its
    // caption unchanged, and DBText1's program still wraps each value in angle brackets.
    addCode(b.layout, {{"Label1", "OnGetText",
                        "procedure Label1OnGetText(var Text: String);\r\nbegin\r\n"
                        "  Text := Nada;\r\nend;"},
                       {"DBText1", "OnGetText",
                        "procedure DBText1OnGetText(var Text: String);\r\nbegin\r\n"
                        "  Text := '<' + Text + '>';\r\nend;"}});
    const Document doc = generateDocument(b.source());
    EXPECT_EQ(texts(doc), (QStringList{"x", "<a>", "x", "<1>", "x", "<b>"}));
    ASSERT_EQ(doc.notices.size(), 1) << joined(doc.notices).toStdString();
    EXPECT_TRUE(doc.notices[0].startsWith(QLatin1String("Label1.OnGetText: linha 3, coluna 11: ")))
        << doc.notices[0].toStdString();
    EXPECT_TRUE(doc.notices[0].contains(QLatin1String("Nada")));
}

TEST(ScriptRuntime, RunTimeErrorsKeepTheTextAndAreCountedInOneNotice)
{
    LayoutBuilder b = threeRecords();
    // `StrToInt` fails on "a" and "b" and succeeds on "1", which doubles to "2". The two failed
    // records keep their original text.
    addCode(b.layout, {{"DBText1", "OnGetText",
                        "procedure DBText1OnGetText(var Text: String);\r\nbegin\r\n"
                        "  Text := IntToStr(StrToInt(Text) * 2);\r\nend;"}});
    const Document doc = generateDocument(b.source());
    EXPECT_EQ(texts(doc), (QStringList{"x", "a", "x", "2", "x", "b"}));
    ASSERT_EQ(doc.notices.size(), 1) << joined(doc.notices).toStdString();
    // Both failures are reported in one notice with their count, and only the first one's position
    // is given.
    EXPECT_TRUE(doc.notices[0].startsWith(
        QLatin1String("DBText1.OnGetText: erro ao executar (2 vezes); o primeiro: linha 3")))
        << doc.notices[0].toStdString();
}

TEST(ScriptRuntime, RunawayCodeStopsWithANotice)
{
    // One body loops forever, the other calls `Loop`, which recurses without end. Both must be
    // stopped on each of the three records.
    for (const char *body :
         {"  while True do\r\n    Text := Text + '';\r\n", "  Text := Loop(1);\r\n"}) {
        SCOPED_TRACE(body);
        LayoutBuilder b = threeRecords();
        addCode(b.layout,
                {{"DBText1", "OnGetText",
                  QStringLiteral("function Loop(N: Integer): String;\r\nbegin\r\n"
                                 "  Result := Loop(N + 1);\r\nend;\r\n\r\n"
                                 "procedure DBText1OnGetText(var Text: String);\r\nbegin\r\n") +
                      QLatin1String(body) + QStringLiteral("end;")}});
        const Document doc = generateDocument(b.source());
        // Every record fails, so all three keep the text they had before the code ran.
        EXPECT_EQ(texts(doc), (QStringList{"x", "a", "x", "1", "x", "b"}));
        ASSERT_EQ(doc.notices.size(), 1) << joined(doc.notices).toStdString();
        EXPECT_TRUE(doc.notices[0].contains(QLatin1String("erro ao executar (3 vezes)")))
            << doc.notices[0].toStdString();
    }
}

TEST(ScriptRuntime, WritesLastForOneGenerationAndEachPassStartsAfresh)
{
    // With a page-count variable in the footer the report is generated in two passes, and the
    // printed pass must not see the writes made in the first.
    for (bool twoPasses : {false, true}) {
        SCOPED_TRACE(twoPasses);
        LayoutBuilder b = threeRecords();
        if (twoPasses)
            b.systemVariable(b.band(BandKind::Footer), "vtPageCount");
        Element counter = b.layout.addElement(b.band(BandKind::Detail), ElementKind::Variable,
                                              {0, 5000, 40000, 4000});
        // An integer variable, so `Value + 1` counts 1, 2, 3 over the three records.
        report::setProperty(*counter.object(), "DataType", Value::ident("dtInteger"));
        // The caption write builds up from record to record, giving "x+", "x++", "x+++". Hiding
        // DBText1 when the count reaches 2 lasts for the rest of the generation, so only "a" is
        // printed.
        addCode(b.layout,
                {{"Label1", "OnPrint",
                  "procedure Label1OnPrint;\r\nbegin\r\n"
                  "  Label1.Caption := Label1.Caption + '+';\r\n"
                  "  DBText1.Visible := DBText1.Visible and (Report.PageNo = 1);\r\nend;"},
                 {"Variable1", "OnCalc",
                  "procedure Variable1OnCalc(var Value: Variant);\r\nbegin\r\n"
                  "  Value := Value + 1;\r\n"
                  "  if Value = 2 then DBText1.Visible := False;\r\nend;"}});
        const ReportSource source = b.source();
        // Generating twice from the same source must give the same texts, so code writes never
        // reach the source's layout.
        for (int run = 0; run < 2; ++run) {
            const Document doc = generateDocument(source);
            QStringList want{"x+", "a", "1", "x++", "2", "x+++", "3"};
            if (twoPasses)
                want << "1";
            EXPECT_EQ(texts(doc), want) << joined(doc.notices).toStdString();
            EXPECT_TRUE(doc.notices.isEmpty()) << joined(doc.notices).toStdString();
        }
    }
}

TEST(ScriptRuntime, CodeMovesAndRestylesComponentsInTheReportsUnits)
{
    LayoutBuilder b = threeRecords({"a"});
    // In millimetre units, code values are millimetres: `Left + 12.5` moves the label by 12500
    // layout units.
    report::setProperty(b.layout.root(), "Units", Value::ident("utMillimeters"));
    addCode(b.layout, {{"Label1", "OnPrint",
                        "procedure Label1OnPrint;\r\nbegin\r\n"
                        "  Label1.Left := Label1.Left + 12.5;\r\n"
                        "  Label1.Font.Style := [fsBold];\r\n"
                        "  Label1.Font.Size := 14;\r\nend;"}});
    const Document doc = generateDocument(b.source());
    ASSERT_EQ(doc.pages.size(), 1u);
    const PageItem *label = findText(doc.pages[0], QStringLiteral("x"));
    ASSERT_NE(label, nullptr);
    // The label starts at 0 in its band, so it lands at the page margin plus the 12500 the code
    // added.
    EXPECT_EQ(label->rect.left, kMargin + 12500);
    ASSERT_NE(label->format, nullptr);
    EXPECT_TRUE(label->format->font.bold());
    EXPECT_EQ(label->format->font.pointSizeF(), 14);
    EXPECT_TRUE(doc.notices.isEmpty()) << joined(doc.notices).toStdString();
}
