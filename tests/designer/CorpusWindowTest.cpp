// Every real template in the designer window: drawn whole, listed in the
// outline, and every panel and command of a first look at it leaves the
// layout's bytes as they were read.
#include "designer/CanvasItems.h"
#include "designer/DesignCanvas.h"
#include "designer/DesignerActions.h"
#include "DesignerTestSupport.h"
#include "designer/DesignerWindow.h"
#include "designer/FormatToolBar.h"
#include "designer/ObjectInspector.h"
#include "designer/OutlineTree.h"
#include "reportcomponent/Report.h"
#include "ScriptedDialogs.h"

#include <QAction>
#include <QDir>
#include <QTabBar>
#include <QTest>

#include <memory>

namespace {

TEST(DesignerCorpusWindow, EveryTemplateOpensWholeAndALookAroundChangesNothing)
{
    const QStringList files = corpusTemplates();
    if (files.isEmpty())
        GTEST_SKIP() << "no corpus at " << testfiles::corpusTemplatesDir().toStdString();
    ScriptedDialogs dialogs;
    int opened = 0;
    int subReports = 0;
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        TComponent form;
        auto *report = new TppReport(&form);
        report->Template.FileName = path;
        try {
            report->Template.LoadFromFile();
        } catch (const std::exception &) {
            continue; // a block that is not a whole report; the model tests cover those
        }
        const QByteArray original = report->layout().toBinary();
        auto window = std::make_unique<designer::DesignerWindow>(dialogs);
        window->resize(1400, 900);
        window->startSession(report);
        window->show();
        ++opened;

        designer::DesignDocument &doc = *window->document();
        designer::DesignCanvas &canvas = *window->canvas();
        for (const report::Element &e : report->layout().elements())
            EXPECT_TRUE(canvas.itemFor(e.object())) << e.name().toStdString();
        EXPECT_EQ(window->outline()->topLevelItemCount(), int(report->layout().bands().size()));

        // Each band, the report, every component, then the keys and commands
        // that only look.
        for (const report::Band &band : report->layout().bands()) {
            doc.setSelection({band.object()});
            window->inspector()->refresh();
        }
        doc.setSelection({&report->layout().root()});
        window->inspector()->refresh();
        window->actions()->selectAll->trigger();
        window->actions()->selectAll->trigger();
        window->inspector()->refresh();
        window->formatToolBar()->refresh();
        canvas.setFocus();
        QTest::keyClick(&canvas, Qt::Key_Tab);
        QTest::keyClick(&canvas, Qt::Key_Escape);
        // Each sub-report on its tab, drawn whole.
        auto *tabs = window->findChild<QTabBar *>(QStringLiteral("reportTabs"));
        for (int i = 1; tabs && i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            report::Object *child = canvas.shownReport();
            ASSERT_TRUE(child) << tabs->tabText(i).toStdString();
            for (const report::Band &band : report::ReportLayout::bandsOf(*child)) {
                for (const report::Element &e : band.elements())
                    EXPECT_TRUE(canvas.itemFor(e.object())) << e.name().toStdString();
            }
            subReports += 1;
        }
        if (tabs)
            tabs->setCurrentIndex(0);
        window->actions()->zoomFitPage->trigger();
        window->actions()->checkLayout->trigger();
        QTest::qWait(0);
        EXPECT_EQ(doc.undoStack()->count(), 0);
        EXPECT_TRUE(report->layout().toBinary() == original) << "the layout changed";
        window->closeWithoutQuestion();
    }
    EXPECT_GT(opened, 20);
    EXPECT_GT(subReports, 0);
}

} // namespace
