// The preview window: navigation, thumbnails, the outline, zoom, search, PDF
// export and printing through scripted dialogs, the notice on code it does
// not run, sample data, the designer's entry point, and the window on a
// laptop's screen (toolbar, side panels, size, Esc).
#include "preview/PreviewWindow.h"
#include "preview/PreviewWidgets.h"
#include "EngineFixtures.h"

#include "ScriptedDialogs.h"
#include "component/Forms.h"
#include "reportcomponent/Report.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace engine;
using preview::PreviewWindow;
using preview::previewGeometry;
using preview::showPreview;
using preview::suggestedPdfFileName;
using namespace fixtures;
using datasets::FieldType;

namespace {

// Ten records on 100 mm pages: 7 per page, so two pages.
LayoutBuilder tenRecords()
{
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
    // The footer's page-set text gives the "Página N de M" strings later tests look for.
    b.systemVariable(b.band(BandKind::Footer), "vtPageSetDesc");
    datasets::DataSet data = table({{"NAME", FieldType::String}});
    for (int i = 1; i <= 10; ++i)
        data.appendRecord({QStringLiteral("registro %1").arg(i)});
    b.setData(QStringLiteral("plItems"), std::move(data));
    return b;
}

QAction *action(QWidget &w, const QString &text)
{
    // Matches the action's exact text and returns the first match, or nullptr; callers assert
    // before triggering.
    for (QAction *a : w.findChildren<QAction *>()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

QString pdfText(const QString &file)
{
    // The exit status is not checked: if pdftotext fails the text comes back empty and the
    // contains checks fail. Callers check havePdfToText first.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

TEST(PreviewWindow, MovesBetweenPagesFromTheToolbarAndTheThumbnails)
{
    ScriptedDialogs dialogs;
    PreviewWindow w(tenRecords().source(), dialogs);
    ASSERT_EQ(w.pageCount(), 2);
    EXPECT_EQ(w.currentPage(), 0);
    // The status line starts with the page position, and other tests append to it.
    EXPECT_TRUE(w.statusText().startsWith(QStringLiteral("Página 1 de 2")));

    ASSERT_TRUE(action(w, QStringLiteral("Próxima página")));
    action(w, QStringLiteral("Próxima página"))->trigger();
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_TRUE(w.statusText().startsWith(QStringLiteral("Página 2 de 2")));
    action(w, QStringLiteral("Próxima página"))->trigger();
    EXPECT_EQ(w.currentPage(), 1); // stays on the last page
    action(w, QStringLiteral("Primeira página"))->trigger();
    EXPECT_EQ(w.currentPage(), 0);
    action(w, QStringLiteral("Última página"))->trigger();
    EXPECT_EQ(w.currentPage(), 1);
    // A negative page index is clamped to the first page.
    w.setCurrentPage(-5);
    EXPECT_EQ(w.currentPage(), 0);

    auto *thumbs = w.findChild<QListView *>();
    ASSERT_TRUE(thumbs);
    ASSERT_EQ(thumbs->model()->rowCount(), 2);
    // The thumbnail is the model's decoration icon; QIcon::pixmap never returns more than the size
    // asked for and keeps the aspect ratio, so equal sides reflect the 100 mm square page.
    const QImage thumb = thumbs->model()
                             ->data(thumbs->model()->index(1, 0), Qt::DecorationRole)
                             .value<QIcon>()
                             .pixmap(QSize(1000, 1000))
                             .toImage();
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb.width(), thumb.height()); // square pages
    // A page with text is not blank.
    bool ink = false;
    // Two columns at each edge are left out; any pixel below 160 grey counts as ink and stops the
    // scan.
    for (int y = 0; y < thumb.height() && !ink; ++y) {
        for (int x = 2; x < thumb.width() - 2 && !ink; ++x)
            ink = qGray(thumb.pixel(x, y)) < 160;
    }
    EXPECT_TRUE(ink);
    // The signal is emitted directly, as a click would, without sending mouse events.
    emit thumbs->clicked(thumbs->model()->index(1, 0));
    EXPECT_EQ(w.currentPage(), 1);
    // The thumbnail selection follows the page that was opened.
    EXPECT_EQ(thumbs->currentIndex().row(), 1);
}

TEST(PreviewWindow, OutlineShowsWhereTheTemplateTurnsItOnAndOpensPages)
{
    // Each case runs with the outline off and then on; when off, the toggle action and the tree
    // stay hidden and the tree has no nodes.
    for (const bool enabled : {false, true}) {
        LayoutBuilder b = tenRecords();
        report::Group g = b.group(QStringLiteral("NAME"), 0, 0);
        g.setProperty("OutlineSettings.CreateNode", Value::boolean(true));
        report::setProperty(b.layout.root(), "OutlineSettings.Enabled", Value::boolean(enabled));
        report::setProperty(b.layout.root(), "OutlineSettings.Visible", Value::boolean(true));
        // With no report node and no page nodes, only the group's nodes reach the top level.
        report::setProperty(b.layout.root(), "OutlineSettings.CreateNode", Value::boolean(false));
        report::setProperty(b.layout.root(), "OutlineSettings.CreatePageNodes",
                            Value::boolean(false));
        ScriptedDialogs dialogs;
        PreviewWindow w(b.source(), dialogs);
        // The window is shown and events processed so that isVisible reflects the real layout.
        w.show();
        QApplication::processEvents();
        QTreeWidget *tree = w.outlineView();
        ASSERT_TRUE(tree);
        QAction *toggle = action(w, QStringLiteral("Estrutura"));
        ASSERT_TRUE(toggle);
        EXPECT_EQ(toggle->isVisible(), enabled);
        EXPECT_EQ(tree->isVisible(), enabled);
        if (!enabled) {
            EXPECT_EQ(tree->topLevelItemCount(), 0);
            continue;
        }
        // One node per record (each its own group), in print order.
        ASSERT_EQ(tree->topLevelItemCount(), 10);
        QTreeWidgetItem *last = tree->topLevelItem(9);
        EXPECT_EQ(last->text(0), QStringLiteral("registro 10"));
        // A small window at 200% makes the page taller than the viewport, so the scroll bar has a
        // range to move in.
        w.resize(600, 400);
        w.setZoom(2.0);
        QApplication::processEvents();
        emit tree->itemClicked(last, 0);
        EXPECT_EQ(w.currentPage(), 1);
        // Scrolled to the node: record 10 lies two details below record 8,
        // which heads the second page.
        QScrollBar *bar = w.findChild<QScrollArea *>()->verticalScrollBar();
        const int atTen = bar->value();
        emit tree->itemClicked(tree->topLevelItem(7), 0);
        EXPECT_EQ(w.currentPage(), 1);
        // Record 8's detail still starts below the page's top, so scrolling to it leaves a value
        // above 0, and record 10's node scrolls further.
        EXPECT_GT(bar->value(), 0);
        EXPECT_GT(atTen, bar->value());
        emit tree->itemClicked(tree->topLevelItem(0), 0);
        EXPECT_EQ(w.currentPage(), 0);
        // Hidden and shown again from the toolbar; regenerating keeps the choice.
        toggle->trigger();
        // The toggle hides the tree; regenerating with sample data keeps it hidden and rebuilds
        // the same ten nodes.
        EXPECT_FALSE(tree->isVisible());
        w.setSampleData(true);
        EXPECT_FALSE(tree->isVisible());
        EXPECT_EQ(tree->topLevelItemCount(), 10);
    }
}

TEST(PreviewWindow, ZoomFitsThePageOrStepsThroughFixedSizes)
{
    ScriptedDialogs dialogs;
    PreviewWindow w(tenRecords().source(), dialogs);
    w.resize(900, 700);
    w.show();
    QApplication::processEvents();
    auto *scroll = w.findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    const QSize viewport = scroll->viewport()->size();

    // A square page in a viewport wider than tall is bound by height when the whole page is shown,
    // so it fills more than 3/4 of it.
    w.setZoomMode(PreviewWindow::ZoomMode::WholePage);
    QSize page = scroll->widget()->size();
    EXPECT_LE(page.width(), viewport.width());
    EXPECT_LE(page.height(), viewport.height());
    EXPECT_GT(page.height(), viewport.height() * 3 / 4);

    // When fitting the width, the page's width is the bound.
    w.setZoomMode(PreviewWindow::ZoomMode::PageWidth);
    page = scroll->widget()->size();
    EXPECT_LE(page.width(), viewport.width());
    EXPECT_GT(page.width(), viewport.width() * 3 / 4);

    w.setZoom(1.0);
    const int real = scroll->widget()->width();
    // Zoom moves in steps of 0.25 here: 1.0 in gives 1.25, then two steps out give 0.75.
    w.zoomIn();
    EXPECT_DOUBLE_EQ(w.zoom(), 1.25);
    EXPECT_GT(scroll->widget()->width(), real);
    w.zoomOut();
    w.zoomOut();
    EXPECT_DOUBLE_EQ(w.zoom(), 0.75);
    // Any stepped or set zoom leaves the fit modes for Percent.
    EXPECT_EQ(w.zoomMode(), PreviewWindow::ZoomMode::Percent);
}

TEST(PreviewWindow, SearchFindsTextOnAnyPageAndGoesRound)
{
    ScriptedDialogs dialogs;
    PreviewWindow w(tenRecords().source(), dialogs);
    // find returns the number of matches and opens the first one's page; "registro 9" is on page
    // 2, with records 8 to 10.
    EXPECT_EQ(w.find(QStringLiteral("REGISTRO 9")), 1); // letter case ignored
    EXPECT_EQ(w.currentPage(), 1);
    // currentMatch's first is the page of the current match, here index 1.
    EXPECT_EQ(w.currentMatch().first, 1);
    EXPECT_TRUE(w.statusText().contains(QStringLiteral("Ocorrência 1 de 1")));

    // Page 0 is made current, and the first match reported is the one on that page.
    w.setCurrentPage(0);
    // "registro 1" and "registro 10".
    ASSERT_EQ(w.find(QStringLiteral("registro 1")), 2);
    EXPECT_EQ(w.currentMatch().first, 0);
    w.findNext();
    EXPECT_EQ(w.currentMatch().first, 1);
    EXPECT_EQ(w.currentPage(), 1);
    w.findNext();
    EXPECT_EQ(w.currentMatch().first, 0); // round to the first
    // Going back from the first match wraps to the last one, on page 1.
    w.findPrevious();
    EXPECT_EQ(w.currentMatch().first, 1);

    EXPECT_EQ(w.find(QStringLiteral("inexistente")), 0);
    // With no match, the current match resets to (-1, -1).
    EXPECT_EQ(w.currentMatch(), std::make_pair(-1, -1));
    EXPECT_TRUE(w.statusText().contains(QStringLiteral("Texto não encontrado")));
}

TEST(PreviewWindow, ExportsPdfToTheFileTheDialogsChoose)
{
    ScriptedDialogs dialogs;
    PreviewWindow w(tenRecords().source(), dialogs);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // An empty name from the save dialog means cancel: exportPdf returns false.
    dialogs.saveFiles = {QString()}; // cancelled
    EXPECT_FALSE(w.exportPdf());
    // The save dialog is offered a single PDF filter.
    EXPECT_EQ(dialogs.saveFilters, QStringList{QStringLiteral("Arquivos PDF (*.pdf)")});

    dialogs.saveFiles = {dir.filePath(QStringLiteral("relatorio"))};
    ASSERT_TRUE(w.exportPdf());
    // ".pdf" is appended to a chosen name without an extension.
    const QString file = dir.filePath(QStringLiteral("relatorio.pdf"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(w.statusText().contains(QStringLiteral("PDF gravado em")));
    if (havePdfToText()) {
        const QString text = pdfText(file);
        EXPECT_TRUE(text.contains(QStringLiteral("registro 10")));
        EXPECT_TRUE(text.contains(QStringLiteral("Página 2 de 2")));
    }

    // The folder "falta" does not exist, so the write fails and is reported once through the error
    // dialog, with no information message.
    dialogs.saveFiles = {dir.filePath(QStringLiteral("falta/relatorio.pdf"))};
    EXPECT_FALSE(w.exportPdf());
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors[0].startsWith(QStringLiteral("Não foi possível gravar o PDF")));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The exported PDF, read with poppler: its title is the report's, and its
// bookmarks are the preview's outline (nested under the report's node when
// it has one), each opening the node's page; qpdf, when installed, finds the
// file sound.
TEST(PreviewWindow, ExportedPdfHasTheReportsTitleAndTheOutlineAsBookmarks)
{
    // GTEST_SKIP inside the loop ends the whole test.
    for (const char *tool : {"pdfinfo", "pdftohtml"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " (poppler-utils) is not installed";
    }
    const bool haveQpdf = !QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty();
    // Unlike pdfText, run reports a non-zero exit as a non-fatal failure and still returns the
    // output.
    auto run = [](const QString &tool, const QStringList &args) {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << " failed on the PDF";
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    for (const bool reportNode : {false, true}) {
        SCOPED_TRACE(reportNode ? "under the report's node" : "groups only");
        LayoutBuilder b = tenRecords();
        report::Group g = b.group(QStringLiteral("NAME"), 0, 0);
        g.setProperty("OutlineSettings.CreateNode", Value::boolean(true));
        report::Object &root = b.layout.root();
        report::setProperty(root, "OutlineSettings.Enabled", Value::boolean(true));
        report::setProperty(root, "OutlineSettings.Visible", Value::boolean(true));
        report::setProperty(root, "OutlineSettings.CreateNode", Value::boolean(reportNode));
        report::setProperty(root, "OutlineSettings.CreatePageNodes", Value::boolean(false));
        // The description becomes the PDF's Title metadata, which pdfinfo checks below.
        report::setProperty(root, "Description", Value::string(QStringLiteral("Ficha de ação")));
        ScriptedDialogs dialogs;
        PreviewWindow w(b.source(), dialogs);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("fichas.pdf"));
        dialogs.saveFiles = {file};
        ASSERT_TRUE(w.exportPdf());

        const QString info = run(QStringLiteral("pdfinfo"), {file});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Ficha de ação\n"))))
            << info.toStdString();
        // Ten records at 7 per page give 2 pages.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\n"))));

        // <item page="N">text</item> in the outline pdftohtml reads, nested
        // <outline> elements for the levels.
        const QString xml =
            run(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-stdout"),
                                              QStringLiteral("-i"), QStringLiteral("-q"), file});
        QStringList bookmarks;
        // Each bookmark becomes "text@page", for example "registro 8@2".
        const QRegularExpression item(QStringLiteral("<item page=\"(\\d+)\">([^<]*)</item>"));
        for (auto it = item.globalMatch(xml); it.hasNext();) {
            const auto m = it.next();
            bookmarks << m.captured(2) + u'@' + m.captured(1);
        }
        QStringList expected;
        if (reportNode)
            expected << QStringLiteral("Ficha de ação@1");
        for (int i = 1; i <= 10; ++i)
            expected << QStringLiteral("registro %1@%2").arg(i).arg(i <= 7 ? 1 : 2);
        EXPECT_EQ(bookmarks, expected) << xml.toStdString();
        // One <outline> element per nesting level: the report's node adds a level that holds the
        // group nodes.
        EXPECT_EQ(xml.count(QStringLiteral("<outline>")), reportNode ? 2 : 1);

        if (haveQpdf) {
            // qpdf's output is checked only when it is installed.
            const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
            EXPECT_TRUE(check.contains(QStringLiteral("No syntax or stream encoding errors")))
                << check.toStdString();
        }
    }
}

TEST(PreviewWindow, SuggestsThePdfNameTheReportStores)
{
    // The folder is created if missing, since every expected path lies in it.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(documents).exists())
        QDir().mkpath(documents);
    LayoutBuilder b;
    // ($MyDocuments) resolves to the documents folder. Any other stored folder is replaced by it,
    // keeping only the file name, and the extension always becomes .pdf.
    const std::pair<const char *, QString> cases[] = {
        {"($MyDocuments)\\Vendas.pdf", QDir(documents).filePath(QStringLiteral("Vendas.pdf"))},
        {"C:\\Relatorios\\Caixa.pdf", QDir(documents).filePath(QStringLiteral("Caixa.pdf"))},
        {"($MyDocuments)\\Resumo.txt", QDir(documents).filePath(QStringLiteral("Resumo.pdf"))},
    };
    for (const auto &[stored, expected] : cases) {
        report::setProperty(b.layout.root(), "TextFileName",
                            Value::string(QString::fromLatin1(stored)));
        EXPECT_EQ(suggestedPdfFileName(b.layout), expected) << stored;
    }
    // The default name gives way to the report's title, made a file name.
    report::setProperty(b.layout.root(), "TextFileName",
                        Value::string(QStringLiteral("($MyDocuments)\\Report.pdf")));
    EXPECT_EQ(suggestedPdfFileName(b.layout),
              QDir(documents).filePath(QStringLiteral("Report.pdf")));
    report::setProperty(b.layout.root(), "Description",
                        Value::string(QStringLiteral("Vendas 01/2024")));
    // "/" cannot appear in a file name, so "Vendas 01/2024" becomes "Vendas 01_2024.pdf".
    EXPECT_EQ(suggestedPdfFileName(b.layout),
              QDir(documents).filePath(QStringLiteral("Vendas 01_2024.pdf")));
    // A stored name other than the default wins over the description.
    report::setProperty(b.layout.root(), "TextFileName",
                        Value::string(QStringLiteral("($MyDocuments)\\Caixa.pdf")));
    EXPECT_EQ(suggestedPdfFileName(b.layout),
              QDir(documents).filePath(QStringLiteral("Caixa.pdf")));
}

TEST(PreviewWindow, PrintsThePagesThePrintDialogAsksFor)
{
    ScriptedDialogs dialogs;
    PreviewWindow w(tenRecords().source(), dialogs);
    // canPrint is false in builds without print support.
    if (!w.canPrint())
        GTEST_SKIP() << "built without print support";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("impresso.pdf"));

    // A dialog callback that returns false stands for cancel, and print returns false.
    w.setPrintDialog([](QPrinter &, QWidget *) { return false; });
    EXPECT_FALSE(w.print());

    // The scripted dialog turns the printer into a PDF writer for page 2 only.
    w.setPrintDialog([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    });
    ASSERT_TRUE(w.print());
    ASSERT_TRUE(QFile::exists(file));
    if (havePdfToText()) {
        const QString text = pdfText(file);
        EXPECT_TRUE(text.contains(QStringLiteral("registro 8")));
        // Record 7 is the last one on page 1 and must not be printed.
        EXPECT_FALSE(text.contains(QStringLiteral("registro 7\n")));
        // The page-set text still counts both pages when only one is printed.
        EXPECT_TRUE(text.contains(QStringLiteral("Página 2 de 2")));
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST(PreviewWindow, SaysOnceAboveThePagesWhatItDoesNotRun)
{
    LayoutBuilder b = tenRecords();
    report::Object &root = b.layout.root();
    // A code module is added after the root's children, and the detail's BeforePrint names a
    // handler; the preview still lays out both pages.
    b.layout.insertObject(&root, root.childCount(), report::readText(kLabelCodeModule));
    b.band(BandKind::Detail).setProperty("BeforePrint", Value::ident("ppDetailBand1BeforePrint"));
    ScriptedDialogs dialogs;
    PreviewWindow w(b.source(), dialogs);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.pageCount(), 2);
    const QString notice = w.noticeText();
    // The handler is named exactly once, although the detail band that uses it prints ten times.
    EXPECT_EQ(notice.count(QStringLiteral("ppDetailBand1BeforePrint")), 1) << notice.toStdString();
    bool shown = false;
    // The notice must be on screen in a visible label, not only held as text.
    for (QLabel *label : w.findChildren<QLabel *>())
        shown |= label->isVisible() && label->text() == notice;
    EXPECT_TRUE(shown);
    // No box to click away.
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// With every pipeline empty the preview opens on sample records and says so;
// a choice made before (the designer keeps it) wins.
TEST(PreviewWindow, SampleDataFillsPipelinesThatHaveNoRecords)
{
    LayoutBuilder b;
    b.drivenBy(QStringLiteral("plItems"));
    b.data(b.band(BandKind::Detail), ElementKind::DBText, QStringLiteral("NAME"));
    // The pipeline has its field but no records.
    b.setData(QStringLiteral("plItems"), table({{"NAME", FieldType::String}}));
    ScriptedDialogs dialogs;
    PreviewWindow w(b.source(), dialogs);
    // Sample records make more than one page; the first text is the field name with the record
    // number.
    EXPECT_TRUE(w.sampleData());
    EXPECT_TRUE(action(w, QStringLiteral("Dados de exemplo"))->isChecked());
    EXPECT_GT(w.pageCount(), 1);
    EXPECT_EQ(w.document().pages[0].texts().value(0), QStringLiteral("NAME 1"));
    QStringList labels;
    for (const QLabel *label : w.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.join(u'|').contains(QStringLiteral("os pipelines não têm registros")))
        << labels.join(u'|').toStdString();

    QList<bool> changes;
    // sampleDataChanged carries the new state each time the action toggles it.
    QObject::connect(&w, &PreviewWindow::sampleDataChanged, [&](bool on) { changes << on; });
    action(w, QStringLiteral("Dados de exemplo"))->trigger(); // off
    EXPECT_FALSE(w.sampleData());
    // Without sample data, the empty pipeline gives a single page with no texts.
    EXPECT_EQ(w.pageCount(), 1);
    EXPECT_TRUE(w.document().pages[0].texts().isEmpty());
    EXPECT_EQ(changes, QList<bool>{false});

    // The last argument carries a choice made earlier, and it wins over the empty-pipeline
    // default.
    PreviewWindow chosen(b.source(), dialogs, nullptr, false);
    EXPECT_FALSE(chosen.sampleData());
    EXPECT_EQ(chosen.pageCount(), 1);

    // A pipeline with records: no sample records unless asked for.
    b.setData(QStringLiteral("plItems"),
              table({{"NAME", FieldType::String}}, {{QStringLiteral("real")}}));
    PreviewWindow real(b.source(), dialogs);
    EXPECT_FALSE(real.sampleData());
    EXPECT_EQ(real.document().pages[0].texts().value(0), QStringLiteral("real"));
}

TEST(ShowPreview, OpensANonModalWindowThatOutlivesTheReport)
{
    QWidget designer;
    designer.show();
    TForm form(nullptr);
    auto *report = new TppReport(&form);
    // A copy of the layout goes to a report owned by the form.
    report->setLayout(tenRecords().layout.clone()); // no pipelines: the detail prints once
    ScriptedDialogs dialogs;
    // A QPointer lets the test see when Qt deletes the window.
    QPointer<PreviewWindow> w = showPreview(*report, dialogs, &designer);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    // Even with the designer passed, the preview is a window of its own and does not block it.
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->windowModality(), Qt::NonModal);
    EXPECT_EQ(w->pageCount(), 1);
    // As a window of its own, it shows a Fechar action.
    EXPECT_TRUE(action(*w, QStringLiteral("Fechar"))->isVisible());
    // The report is deleted before the export, so the window must not depend on it afterwards.
    delete report;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    dialogs.saveFiles = {dir.filePath(QStringLiteral("depois.pdf"))};
    EXPECT_TRUE(w->exportPdf());

    // Closing schedules the window's deletion; delivering the pending DeferredDelete events runs
    // it, and the QPointer becomes null.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST(PreviewWindow, InATabItIsNotClosedFromInside)
{
    ScriptedDialogs dialogs;
    QTabWidget tabs;
    auto *w = new PreviewWindow(tenRecords().source(), dialogs);
    tabs.addTab(w, QStringLiteral("Visualizar"));
    tabs.show();
    QApplication::processEvents();
    // Inside a tab, the Fechar action is hidden.
    EXPECT_FALSE(action(*w, QStringLiteral("Fechar"))->isVisible());
    EXPECT_EQ(w->pageCount(), 2);
}

// Ten records with an outline node each, shown where the template turns it on.
LayoutBuilder withOutline()
{
    LayoutBuilder b = tenRecords();
    report::Group g = b.group(QStringLiteral("NAME"), 0, 0);
    g.setProperty("OutlineSettings.CreateNode", Value::boolean(true));
    // The root's outline is turned on and shown; its report and page node settings are left as
    // they are.
    for (const char *name : {"OutlineSettings.Enabled", "OutlineSettings.Visible"})
        report::setProperty(b.layout.root(), name, Value::boolean(true));
    return b;
}

// On a laptop's screen every toolbar item shows (none in the overflow menu),
// the find box keeps room for a word, and the outline with the thumbnails
// leaves the page most of the width.
TEST(PreviewWindow, FitsALaptopScreen)
{
    const QRect laptop(0, 0, 1366, 768);
    // A fixed 1000 x 760 and the size previewGeometry picks for a 1366 x 768 screen (1080 x 720 in
    // the geometry test).
    const QSize sizes[] = {QSize(1000, 760), previewGeometry(laptop, laptop).size()};
    for (const QSize size : sizes) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        ScriptedDialogs dialogs;
        PreviewWindow w(withOutline().source(), dialogs);
        w.resize(size);
        w.show();
        QApplication::processEvents();
        auto *bar = w.findChild<QToolBar *>();
        ASSERT_TRUE(bar);
        // qt_toolbar_ext_button is the object name QToolBar gives the button for items that do not
        // fit; it shows only when something overflows.
        auto *overflow = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        ASSERT_TRUE(overflow);
        EXPECT_FALSE(overflow->isVisible());
        // Every visible action other than a separator needs a visible widget lying fully inside
        // the toolbar.
        for (QAction *a : bar->actions()) {
            if (!a->isVisible() || a->isSeparator())
                continue;
            QWidget *item = bar->widgetForAction(a);
            ASSERT_TRUE(item) << a->text().toStdString();
            EXPECT_TRUE(item->isVisible()) << a->text().toStdString();
            EXPECT_TRUE(bar->rect().contains(item->geometry())) << a->text().toStdString();
        }
        QAction *close = action(w, QStringLiteral("Fechar"));
        ASSERT_TRUE(close);
        EXPECT_TRUE(bar->widgetForAction(close)->isVisible());
        auto *find = w.findChild<QLineEdit *>(QStringLiteral("findBox"));
        ASSERT_TRUE(find);
        // The find box must be at least 40 pixels wider than its placeholder text.
        EXPECT_GE(find->width(),
                  find->fontMetrics().horizontalAdvance(find->placeholderText()) + 40);

        QTreeWidget *outline = w.outlineView();
        auto *thumbnails = w.findChild<QListView *>();
        ASSERT_TRUE(outline->isVisible());
        ASSERT_TRUE(thumbnails->isVisible());
        const int side = outline->width() + thumbnails->width();
        // The outline and the thumbnails together take at most 3/10 of the width, which is 324
        // pixels in a 1080-wide window.
        EXPECT_LE(side, w.width() * 3 / 10);
        EXPECT_GE(outline->width(), 100);
        EXPECT_GE(thumbnails->width(), preview::ThumbnailModel::kWidth);
        // Hidden and shown again, the outline comes back as narrow.
        action(w, QStringLiteral("Estrutura"))->trigger();
        action(w, QStringLiteral("Estrutura"))->trigger();
        QApplication::processEvents();
        // Hiding and showing the outline again must not widen the side panels.
        EXPECT_EQ(outline->width() + thumbnails->width(), side);
    }
}

// Esc in the find box clears the search, a second Esc leaves the box; Esc in
// another field goes back to the page; only Esc on the page closes.
TEST(PreviewWindow, EscClearsTheSearchThenLeavesTheBoxAndOnThePageCloses)
{
    ScriptedDialogs dialogs;
    PreviewWindow w(tenRecords().source(), dialogs);
    w.show();
    QApplication::processEvents();
    auto *find = w.findChild<QLineEdit *>(QStringLiteral("findBox"));
    auto *page = w.findChild<QScrollArea *>();
    auto *pageBox = w.findChild<QSpinBox *>();
    ASSERT_TRUE(find && page && pageBox);
    // At first the page's scroll area has the focus.
    EXPECT_EQ(w.focusWidget(), page) << "the page has the keys at first";

    find->setFocus();
    QTest::keyClicks(find, QStringLiteral("registro 9"));
    // Return in the find box runs the search.
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(w.currentMatch().first, 1);
    // The first Esc clears the text and the current match, and the window stays open.
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_TRUE(find->text().isEmpty());
    EXPECT_EQ(w.currentMatch(), std::make_pair(-1, -1));
    EXPECT_TRUE(w.isVisible());
    // The second Esc moves the focus to the page.
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_EQ(w.focusWidget(), page);
    EXPECT_TRUE(w.isVisible());

    pageBox->setFocus();
    // Esc in the page-number box also sends the focus back to the page.
    QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(w.focusWidget(), page);
    EXPECT_TRUE(w.isVisible());

    // Only Esc on the page hides the window.
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());

    // In a tab the page's Esc closes nothing.
    QTabWidget tabs;
    // The tab widget takes ownership of inTab.
    auto *inTab = new PreviewWindow(tenRecords().source(), dialogs);
    tabs.addTab(inTab, QStringLiteral("Visualizar"));
    tabs.show();
    QApplication::processEvents();
    QTest::keyClick(inTab->findChild<QScrollArea *>(), Qt::Key_Escape);
    EXPECT_TRUE(inTab->isVisible());
}

} // namespace

// Where the window opens: a size from the screen, or the last one used, kept
// inside the screen and centred over the designer.
TEST(PreviewWindow, OpensSizedByTheScreenOrTheLastSizeUsed)
{
    const QRect laptop(0, 0, 1366, 768);
    const QRect wide(1920, 0, 1920, 1080); // a second screen to the right
    // available is the screen's free area, over is the designer's rectangle, last is the size used
    // before (empty means none), and expected is the result.
    const struct
    {
        const char *what;
        QRect available;
        QRect over;
        QSize last;
        QRect expected;
    } cases[] = {
        {"a laptop, over a maximized designer", laptop, laptop, {}, {143, 40, 1080, 720}},
        {"a wide screen", wide, wide, {}, {2106, 40, 1548, 1032}},
        {"the last size", laptop, laptop, {900, 600}, {233, 84, 900, 600}},
        {"a last size larger than the screen", laptop, laptop, {1800, 1000}, {8, 40, 1350, 720}},
        {"over a designer near the right edge", laptop, {1000, 300, 600, 400}, {800, 500},
         {558, 250, 800, 500}},
        {"over a designer on the other screen", wide, {1900, 0, 400, 300}, {800, 500},
         {1928, 40, 800, 500}},
    };
    // Traced through the cases: with no last size the height is the available height minus 48 and
    // the width 1.5 times that (720 gives 1080), centred over the designer. The result keeps 8
    // pixels from the sides and its top at least 40 down, so 800 x 500 over a designer centred at
    // (1300, 500) moves from x 900 to 558.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QRect r = previewGeometry(c.available, c.over, c.last);
        EXPECT_EQ(r, c.expected);
        EXPECT_TRUE(c.available.contains(r));
    }
}

// The next window opens at the size the last one was closed at.
TEST(ShowPreview, OpensAtTheSizeTheLastWindowWasClosedAt)
{
    QWidget designer;
    designer.show();
    TForm form(nullptr);
    auto *report = new TppReport(&form);
    report->setLayout(tenRecords().layout.clone());
    ScriptedDialogs dialogs;
    QPointer<PreviewWindow> first = showPreview(*report, dialogs, &designer);
    ASSERT_TRUE(first);
    first->resize(700, 500);
    first->close();
    // lastSize records the size at close, and the next window opens at it.
    EXPECT_EQ(PreviewWindow::lastSize(), QSize(700, 500));
    QPointer<PreviewWindow> second = showPreview(*report, dialogs, &designer);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->size(), QSize(700, 500));
    second->close();
}

// The title names what the report stores for people to read, never a default
// or the report's component name.
TEST(PreviewWindow, TitleNamesTheReportsStoredTitle)
{
    using report::Value;
    ScriptedDialogs dialogs;
    const struct
    {
        const char *what;
        std::vector<std::pair<const char *, const char *>> properties;
        QString title;
    } cases[] = {
        {"the default document name", {}, "Visualizar relatório"},
        {"the component name", {{"PrinterSetup.DocumentName", "rptTest"}}, "Visualizar relatório"},
        {"a document name",
         {{"PrinterSetup.DocumentName", "Vendas do mês"}},
         "Visualizar relatório - Vendas do mês"},
        {"a PDF title before it",
         {{"PrinterSetup.DocumentName", "Vendas"}, {"PDFSettings.Title", "Pedidos"}},
         "Visualizar relatório - Pedidos"},
        {"a description before both",
         {{"PDFSettings.Title", "Pedidos"}, {"Description", "Fichas de atividade"}},
         "Visualizar relatório - Fichas de atividade"},
    };
    // The cases give the order of precedence: Description, then PDFSettings.Title, then
    // PrinterSetup.DocumentName; with none of them, or with the component name, only the fixed
    // prefix is left.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh layout so properties from earlier cases do not carry over.
        LayoutBuilder b = tenRecords();
        for (const auto &[name, value] : c.properties)
            report::setProperty(b.layout.root(), name, Value::string(QString::fromUtf8(value)));
        const PreviewWindow w(b.source(), dialogs);
        EXPECT_EQ(w.windowTitle(), c.title);
    }
}
