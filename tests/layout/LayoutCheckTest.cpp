// The layout check on a report in memory and through its template file.
#include "layout/LayoutCheck.h"

#include "component/Data.h"
#include "platform/Error.h"
#include "component/Pipeline.h"
#include "reportcomponent/Report.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using report::BandKind;
using report::Element;
using report::ElementKind;
using report::UmRect;

namespace {

// Fixture: a host named frmabrelayout owns pipeline plClientes, whose dataset has fields ID and
// NOME, and a report whose detail band holds five elements. Each element is set up to cause, or to
// avoid, one kind of finding.
class LayoutCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.setName(QStringLiteral("frmabrelayout"));
        auto *pipeline = new TppDBPipeline(&host);
        pipeline->setName(QStringLiteral("plClientes"));
        auto *source = new TDataSource(&host);
        auto *data = new TClientDataSet(&host);
        datasets::FieldDef id, name;
        id.name = QStringLiteral("ID");
        id.type = datasets::FieldType::Integer;
        name.name = QStringLiteral("NOME");
        data->data().setFieldDefs({id, name});
        source->setDataSet(data);
        pipeline->setDataSource(source);

        // The report is owned by the host, so checkReport(&host, ...) can see plClientes as a
        // sibling component.
        report = new TppReport(&host);
        report->setName(QStringLiteral("ppReport"));
        report::ReportLayout &layout = report->layout();
        const report::Band detail = layout.band(BandKind::Detail);
        // wide starts 5000 before the printable width and is 10000 wide, so its right edge lands
        // 5000 past the page edge.
        const int width = layout.pageSetup().printableWidth();
        const auto add = [&](const char *name, ElementKind kind, UmRect r) {
            return layout.addElement(detail, kind, r, name);
        };
        // bound names plClientes, a pipeline that exists on the host, so its reference should
        // resolve to the host form.
        bound = add("ppDBText1", ElementKind::DBText, {0, 0, 20000, 4000});
        bound.setDataPipeline(QStringLiteral("plClientes"), QStringLiteral("plClientes"));
        bound.setDataField(QStringLiteral("nome")); // letter case does not matter
        // missing uses a real pipeline but CIDADE is neither ID nor NOME, so it should give the
        // only missing-field finding.
        missing = add("ppDBText2", ElementKind::DBText, {0, 5000, 20000, 4000});
        missing.setDataPipeline(QStringLiteral("plClientes"), QStringLiteral("plClientes"));
        missing.setDataField(QStringLiteral("CIDADE"));
        // No component named plVendas exists anywhere, so this reference should resolve to no form
        // at all.
        unbound = add("ppDBText3", ElementKind::DBText, {25000, 0, 20000, 4000});
        unbound.setDataPipeline(QStringLiteral("plVendas"), QStringLiteral("Vendas"));
        unbound.setDataField(QStringLiteral("TOTAL"));
        // A top of -1000 starts above the band, so this label should be reported against the band
        // rather than the page.
        above = add("ppLabel1", ElementKind::Label, {0, -1000, 20000, 4000});
        wide = add("ppLabel2", ElementKind::Label, {width - 5000, 0, 10000, 4000});
        report->bindPipelines();
    }

    TComponent host;
    TppReport *report = nullptr;
    // Handles are kept so the tests can edit the elements after SetUp and match object() against
    // the findings.
    Element bound, missing, unbound, above, wide;
};

TEST_F(LayoutCheckTest, InMemoryCheckPointsAtTheComponentsAndReadsNoFile)
{
    // No template file at all: the check is on the layout in memory.
    report->Template.FileName = QStringLiteral("/nonexistent/none.rtm");
    // The template path points nowhere, yet checkReport returns findings and an empty
    // templatePath, so it must work from memory only.
    const layoutcheck::Result r = layoutcheck::checkReport(&host, *report);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.templatePath.isEmpty());

    // Only the three DBText elements give references, in the order they were added; the two labels
    // give none.
    ASSERT_EQ(r.references.size(), 3u);
    const std::pair<Element, std::optional<QString>> refs[] = {
        {bound, QStringLiteral("frmabrelayout")},
        {missing, QStringLiteral("frmabrelayout")},
        {unbound, std::nullopt}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.references[i].object, refs[i].first.object()) << i;
        EXPECT_EQ(r.references[i].component, refs[i].first.name()) << i;
        EXPECT_EQ(r.references[i].boundTo, refs[i].second) << i;
    }
    // bound's lower-case "nome" counts as present, so only CIDADE is reported.
    ASSERT_EQ(r.missingFields.size(), 1u);
    EXPECT_EQ(r.missingFields[0].object, missing.object());
    EXPECT_EQ(r.missingFields[0].field, QStringLiteral("CIDADE"));
    // above is reported against the band and wide against the page, in the order the elements were
    // added.
    ASSERT_EQ(r.outOfBounds.size(), 2u);
    EXPECT_EQ(r.outOfBounds[0].object, above.object());
    EXPECT_EQ(r.outOfBounds[0].limit, layoutcheck::OutOfBounds::Band);
    EXPECT_EQ(r.outOfBounds[1].object, wide.object());
    EXPECT_EQ(r.outOfBounds[1].limit, layoutcheck::OutOfBounds::Page);

    // Without a form of its own, a pipeline elsewhere is named by its owner.
    const layoutcheck::Result noForm = layoutcheck::checkReport(nullptr, *report);
    // With no form passed, the reference for bound still reports frmabrelayout, the owner of
    // plClientes.
    EXPECT_EQ(noForm.references[0].boundTo, QStringLiteral("frmabrelayout"));

    // Fixed in memory, the same report checks clean.
    missing.setDataField(QStringLiteral("ID"));
    report->layout().takeObject(unbound.object());
    above.setRect({0, 0, 20000, 4000});
    wide.setRect({50000, 0, 10000, 4000});
    const layoutcheck::Result fixed = layoutcheck::checkReport(&host, *report);
    EXPECT_TRUE(fixed.ok());
    EXPECT_TRUE(fixed.missingFields.empty());
    EXPECT_TRUE(fixed.outOfBounds.empty());
}

TEST_F(LayoutCheckTest, FileCheckAddsTheTemplatesFormToTheSameFindings)
{
    // Unlike checkReport, checkLayout reads the template file, so a path that does not exist
    // throws Error.
    EXPECT_THROW(layoutcheck::checkLayout(host, *report, QStringLiteral("/nonexistent/none.rtm")),
                 Error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rel.rtm"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text form of the in-memory layout is saved, so the file holds exactly the layout that
    // checkReport sees.
    f.write(report->layout().toText());
    f.close();
    const layoutcheck::Result file = layoutcheck::checkLayout(host, *report, path);
    const layoutcheck::Result memory = layoutcheck::checkReport(&host, *report);
    // The file check also records the path and the stream format; its findings match the memory
    // check one for one.
    EXPECT_EQ(file.templatePath, path);
    EXPECT_EQ(file.format, report::StreamFormat::Text);
    ASSERT_EQ(file.references.size(), memory.references.size());
    for (std::size_t i = 0; i < file.references.size(); ++i) {
        EXPECT_EQ(file.references[i].object, memory.references[i].object);
        EXPECT_EQ(file.references[i].boundTo, memory.references[i].boundTo);
    }
    EXPECT_EQ(file.missingFields.size(), memory.missingFields.size());
    EXPECT_EQ(file.outOfBounds.size(), memory.outOfBounds.size());
}

TEST_F(LayoutCheckTest, NamesUsedTwiceAreErrorsAlsoInATemplateReadFromDisk)
{
    // Everything else fixed, so the names alone decide.
    missing.setDataField(QStringLiteral("ID"));
    report->layout().takeObject(unbound.object());
    ASSERT_TRUE(layoutcheck::checkReport(&host, *report).ok());
    // ppDBText2 is given a user name that matches ppDBText1's user name without regard to letter
    // case, as the expected finding shows.
    missing.setUserName(QStringLiteral("dbtext1"));
    // The component name changes only in letter case, yet it still collides with ppLabel1.
    wide.object()->name = "PPLABEL1";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rel.rtm"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This time the binary form is saved and loaded into a new report on another form, so the
    // duplicates must survive the round trip.
    f.write(report->layout().toBinary());
    f.close();
    TComponent otherForm;
    auto *loaded = new TppReport(&otherForm);
    loaded->Template.FileName = path;
    loaded->Template.LoadFromFile();
    const layoutcheck::Result r = layoutcheck::checkLayout(otherForm, *loaded, path);
    EXPECT_FALSE(r.ok());
    // The user-name clash is listed before the component-name clash, and first names the earlier
    // element.
    ASSERT_EQ(r.duplicateNames.size(), 2u);
    EXPECT_EQ(r.duplicateNames[0].name, QStringLiteral("dbtext1"));
    EXPECT_TRUE(r.duplicateNames[0].userName);
    EXPECT_EQ(r.duplicateNames[0].component, QStringLiteral("ppDBText2"));
    EXPECT_EQ(r.duplicateNames[0].first, QStringLiteral("ppDBText1"));
    EXPECT_EQ(r.duplicateNames[1].name, QStringLiteral("PPLABEL1"));
    EXPECT_FALSE(r.duplicateNames[1].userName);
    EXPECT_EQ(r.duplicateNames[1].first, QStringLiteral("ppLabel1"));

    // DBText2 differs from ppDBText1's user name, so restoring distinct names clears every
    // duplicate.
    missing.setUserName(QStringLiteral("DBText2"));
    wide.object()->name = "ppLabel2";
    EXPECT_TRUE(layoutcheck::checkReport(&host, *report).duplicateNames.empty());
}

} // namespace
