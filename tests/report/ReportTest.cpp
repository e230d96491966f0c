// The report component: its template object's load and save, and the binding
// of pipeline references.
#include "reportcomponent/Report.h"

#include "platform/Error.h"
#include "component/Forms.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include "TestFiles.h"

using namespace report;

namespace {

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(VORN_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class ReportTemplate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        textPath = dir.filePath(QStringLiteral("ORDERS.RTM"));
        testfiles::writeFile(textPath, fixture("orders.txt"));
    }

    QTemporaryDir dir;
    QString textPath;
};

} // namespace

TEST_F(ReportTemplate, LoadsEitherFormAndKeepsItsOwnSettings)
{
    TppReport report;
    // The template is an .RTM file holding text, so the load must pick the format from the content
    // rather than from the extension.
    report.Template.FileName = textPath;
    report.Template.LoadFromFile();
    // Loading the text fixture gives a root named rptOrders with two groups; the later checks
    // compare the saved binary against this tree.
    EXPECT_EQ(report.layout().root().name, "rptOrders");
    EXPECT_EQ(report.layout().groups().size(), 2u);

    // Saved as binary (the default format) and read back: the same tree.
    const QString binaryPath = dir.filePath(QStringLiteral("orders-bin.rtm"));
    report.Template.FileName = binaryPath;
    // Format has not been set on this report, so the save uses the binary default, whose bytes
    // must start with the TPF0 signature.
    report.Template.SaveToFile();
    EXPECT_TRUE(testfiles::readFile(binaryPath).startsWith("TPF0"));
    TppReport other;
    other.Template.FileName = binaryPath;
    other.Template.LoadFromFile();
    // A fresh report reading the binary back must hold a tree equal to the one read from text. The
    // load also records what it found: Format becomes ftBinary, SaveTo stFile and Offset 0.
    EXPECT_TRUE(other.layout().root() == report.layout().root());
    EXPECT_EQ(other.Template.FileName, binaryPath);
    EXPECT_EQ(other.Template.Format, ftBinary);
    EXPECT_EQ(other.Template.SaveTo, stFile);
    EXPECT_EQ(other.Template.Offset, 0);

    // The text format when asked for.
    report.Template.Format = ftASCII;
    report.Template.FileName = dir.filePath(QStringLiteral("orders.txt"));
    report.Template.SaveToFile();
    // After switching to ftASCII, the file starts with the root's object line, which names
    // rptOrders and its class.
    EXPECT_TRUE(testfiles::readFile(report.Template.FileName).startsWith("object rptOrders: TppReport"));
}

TEST_F(ReportTemplate, AFailedLoadKeepsTheLayoutItHad)
{
    TppReport report;
    // The default layout's bytes and its root's address are captured together. Each failed load
    // below must leave both unchanged, so the root object is neither replaced nor edited.
    const QByteArray defaultBytes = report.layout().toBinary();
    const Object *before = &report.layout().root();
    // The truncated case cuts the fixture's binary form to half its size.
    const QByteArray binary = writeBinary(*readText(fixture("orders.txt")));
    const struct
    {
        const char *file;
        QByteArray content; // null: no file
    } cases[] = {
        {"missing.rtm", QByteArray()},
        {"empty.rtm", QByteArray("")},
        {"zip.rtm", QByteArray("PK\x03\x04 not a template")},
        {"truncated.rtm", binary.left(binary.size() / 2)},
        {"broken.rtm", QByteArray("object r: TppReport\n  Caption = 'open\nend\n")},
        {"form.rtm", QByteArray("object Form1: TForm\nend\n")},
    };
    // All cases share one report, so each case also shows that the earlier failures left nothing
    // behind. A null content means no file is written; an empty content writes a zero-length file.
    for (const auto &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        if (!c.content.isNull())
            testfiles::writeFile(path, c.content);
        report.Template.FileName = path;
        EXPECT_THROW(report.Template.LoadFromFile(), Error) << c.file;
        EXPECT_EQ(&report.layout().root(), before) << c.file;
        EXPECT_EQ(report.layout().toBinary(), defaultBytes) << c.file;
        // FileName keeps the path that failed; only the layout is left as it was.
        EXPECT_EQ(report.Template.FileName, path);
    }
}

TEST_F(ReportTemplate, SaveRaisesWhenItCannotWrite)
{
    TppReport report;
    // An empty name, a path inside a missing folder, and a path that is the temporary directory
    // itself must each throw. The missing-folder save must also create no file.
    report.Template.FileName.clear();
    EXPECT_THROW(report.Template.SaveToFile(), Error);
    report.Template.FileName = dir.filePath(QStringLiteral("no-such-folder/x.rtm"));
    EXPECT_THROW(report.Template.SaveToFile(), Error);
    EXPECT_FALSE(QFile::exists(report.Template.FileName));
    report.Template.FileName = dir.path();
    EXPECT_THROW(report.Template.SaveToFile(), Error);

    // A read-only template stays as it was, though its folder is writable.
    const QString readOnly = dir.filePath(QStringLiteral("locked.rtm"));
    testfiles::writeFile(readOnly, "old bytes");
    // With only read bits set, the file cannot be opened for writing even though its folder
    // accepts new files, and its old bytes must still be there afterwards.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadUser);
    report.Template.FileName = readOnly;
    EXPECT_THROW(report.Template.SaveToFile(), Error);
    EXPECT_EQ(testfiles::readFile(readOnly), "old bytes");

    // A layout the binary form cannot hold is refused before the file is touched.
    const QString kept = dir.filePath(QStringLiteral("kept.rtm"));
    testfiles::writeFile(kept, "old bytes");
    report.Template.FileName = kept;
    // The first child's class name is set to 'T', 255 bytes 0xFF and "ppLabel", which the binary
    // writer refuses. The error must name both the file and the class name, and kept.rtm must stay
    // untouched.
    Object *band = report.layout().root().child(0);
    ASSERT_TRUE(band);
    const QByteArray className = band->className;
    band->className = "T" + QByteArray(255, '\xFF') + "ppLabel";
    try {
        report.Template.SaveToFile();
        ADD_FAILURE() << "saved";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("kept.rtm"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("class name")))
            << e.message().toStdString();
    }
    EXPECT_EQ(testfiles::readFile(kept), "old bytes");
    // Restoring the class name lets the last save in this test succeed.
    band->className = className;

    // An existing writable file is replaced, a missing one created.
    const QString target = dir.filePath(QStringLiteral("target.rtm"));
    testfiles::writeFile(target, QByteArray(100000, 'x'));
    report.Template.FileName = target;
    report.Template.SaveToFile();
    // The file must equal the layout's bytes exactly, so none of the 100000 old 'x' bytes may be
    // left after the new content.
    EXPECT_EQ(testfiles::readFile(target), report.layout().toBinary());
}

namespace {

// Forms and pipelines the binding searches, removed again after each test.
class PipelineBinding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both forms get the application object as their owner and are deleted in TearDown. Every
        // pipeline is created with one of the forms as its owner and is not deleted separately.
        host = new TForm(&Application());
        host->setName(QStringLiteral("frmHost"));
        pipesForm = new TPipelineForm(&Application());
        pipesForm->setName(QStringLiteral("frmPipes"));
        hostOrders = pipeline(host, "plOrders", "Orders");
        // "PLORDERS" differs from the host's "plOrders" only in case. The tests below show that a
        // reference to plOrders can match either one, and that the host form's pipeline wins.
        formOrders = pipeline(pipesForm, "PLORDERS", "Other orders");
        totals = pipeline(pipesForm, "plTotals", "Totals");
        lines = pipeline(host, "plLines", "Lines");
    }
    void TearDown() override
    {
        delete host;
        delete pipesForm;
    }

    // Creates a pipeline owned by owner, with both its component name and its user name set.
    static TppDBPipeline *pipeline(TComponent *owner, const char *name, const char *user)
    {
        auto *p = new TppDBPipeline(owner);
        p->setName(QString::fromLatin1(name));
        p->setUserName(QString::fromLatin1(user));
        return p;
    }

    TForm *host = nullptr;
    TForm *pipesForm = nullptr;
    TppDBPipeline *hostOrders = nullptr;
    TppDBPipeline *formOrders = nullptr;
    TppDBPipeline *totals = nullptr;
    TppDBPipeline *lines = nullptr;
};

} // namespace

TEST_F(PipelineBinding, LoadBindsReferencesThroughTheReportsSearch)
{
    // The report's owner is the host form; that form's pipelines are searched before the pipeline
    // form's.
    TppReport report(host);
    report.setLayout(ReportLayout::fromBytes(fixture("orders.txt")));
    const ReportLayout &layout = report.layout();
    // The host form's pipeline comes before the pipeline form's of that name.
    EXPECT_EQ(report.pipelineFor(*layout.findElement("ppDBText1").object()), hostOrders);
    EXPECT_EQ(report.pipelineFor(layout.root()), hostOrders);
    // A qualified reference names the form.
    EXPECT_EQ(report.pipelineFor(*layout.findElement("ppDBCalc1").object()), totals);
    // The sub-report's child report binds too.
    EXPECT_EQ(report.pipelineFor(*layout.findElement("ppSubReport1").childReport()), lines);
    // formOrders is not listed: the reference to plOrders was bound to the host's pipeline of the
    // same name.
    EXPECT_EQ(report.dataPipelines(), (std::vector<TppDBPipeline *>{hostOrders, lines, totals}));
    // The user name "Totals" is found by "totals", so this lookup ignores case.
    EXPECT_EQ(report.findPipelineByUserName(QStringLiteral("totals")), totals);
    EXPECT_TRUE(report.unboundPipelineReferences().isEmpty());

    // A pipeline that goes away leaves the reference unbound, not dangling.
    delete totals;
    // The field is cleared because the pipeline it pointed at has just been deleted.
    totals = nullptr;
    EXPECT_EQ(report.pipelineFor(*layout.findElement("ppDBCalc1").object()), nullptr);
    // The unbound reference is reported qualified by its form name.
    EXPECT_EQ(report.unboundPipelineReferences(), QStringList{QStringLiteral("frmPipes.plTotals")});
}

TEST_F(PipelineBinding, TheTemplatesOwnPipelinesComeFirst)
{
    QByteArray text = fixture("orders.txt");
    // A data module holding its own pipeline named plOrders is inserted into the template text,
    // just before the parameter list object. The template then defines a pipeline with the same
    // name as the host form's.
    text.replace("  object ppParameterList1: TppParameterList",
                 "  object daDataModule1: TdaDataModule\n"
                 "    object plOrders: TppDBPipeline\n"
                 "      UserName = 'Template orders'\n"
                 "    end\n"
                 "  end\n"
                 "  object ppParameterList1: TppParameterList");
    TppReport report(host);
    report.setLayout(ReportLayout::fromBytes(text));
    TppDBPipeline *bound = report.pipelineFor(report.layout().root());
    ASSERT_NE(bound, nullptr);
    // The pipeline bound to the root is owned by the report itself, not by either form, and
    // carries the template's user name.
    EXPECT_EQ(bound->owner(), &report);
    EXPECT_EQ(bound->userName(), QStringLiteral("Template orders"));
    ASSERT_EQ(report.templatePipelines().size(), 1u);

    // A new layout drops the old template's pipelines and binds afresh.
    report.setLayout(ReportLayout::fromBytes(fixture("orders.txt")));
    EXPECT_TRUE(report.templatePipelines().empty());
    // After the new layout is set, the same reference resolves to the host form's pipeline again.
    EXPECT_EQ(report.pipelineFor(report.layout().root()), hostOrders);
}

TEST_F(PipelineBinding, InvisibleAndMissingPipelinesStayUnbound)
{
    // Both pipelines named plOrders are hidden, so the fixture's reference finds nothing and stays
    // listed as unbound.
    hostOrders->setVisible(false);
    formOrders->setVisible(false);
    TppReport report(host);
    report.setLayout(ReportLayout::fromBytes(fixture("orders.txt")));
    EXPECT_EQ(report.pipelineFor(report.layout().root()), nullptr);
    EXPECT_EQ(report.unboundPipelineReferences(), QStringList{QStringLiteral("plOrders")});
    // Bound later, once one is visible.
    formOrders->setVisible(true);
    // bindPipeline accepts the name in lower case and returns the pipeline it bound. It returns
    // nullptr when no visible pipeline matches.
    EXPECT_EQ(report.bindPipeline(QStringLiteral("plorders")), formOrders);
    EXPECT_EQ(report.pipelineFor(report.layout().root()), formOrders);
    EXPECT_EQ(report.bindPipeline(QStringLiteral("plNothing")), nullptr);
}
