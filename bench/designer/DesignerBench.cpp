/*
 * Times the report designer with Google Benchmark on generated layouts and on corpus templates. It
 * measures three things: opening the designer until its canvas first paints, one step of dragging
 * 100 selected components, and building or updating the outline tree. The window benchmarks build
 * a Run, which is a report plus a designer wired to NoDialogs. Their work sits in a callback given
 * to modalOverride before ShowModal; for the drag, that includes the whole state loop. The outline
 * benchmarks need no window: OutlineRun puts a DesignDocument directly on a report. main selects
 * the offscreen platform unless one is set, so all of this runs without a display.
 */
#include "designer/CanvasItems.h"
#include "designer/DesignCanvas.h"
#include "designer/core/DesignDocument.h"
#include "designer/DesignerWindow.h"
#include "dialogs/Dialogs.h"
#include "designer/OutlineTree.h"
#include "reportcomponent/Report.h"
#include "report/SampleTemplates.h"
#include "designer/TppDesigner.h"
#include "designer/core/Units.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

// Dialogs that nothing in these runs should open.
class NoDialogs : public Dialogs
{
public:
    // Every chooser returns an empty result and ask answers No, so a dialog opened by accident
    // acts as a cancel instead of waiting for input.
    QString chooseOpenFile(QWidget *, const QString &) override { return {}; }
    QString chooseSaveFile(QWidget *, const QString &, const QString &) override { return {}; }
    QString chooseFolder(QWidget *) override { return {}; }
    void showMessage(QWidget *, const QString &) override {}
    void showError(QWidget *, const QString &) override {}
    Answer ask(QWidget *, const QString &, const QString &, bool) override { return Answer::No; }
    QString chooseItem(QWidget *, const QString &, const QString &, const QStringList &) override
    {
        return {};
    }
    QColor chooseColor(QWidget *, const QColor &, const QList<QColor> &) override { return {}; }
};

// dialogs is declared before form, so it is built before the designer that receives it and
// destroyed after form.
struct Run
{
    NoDialogs dialogs;
    TComponent form;
    TppReport *report;
    TppDesigner *designer;

    explicit Run(int components)
    {
        report = new TppReport(&form);
        report->setLayout(report::generateComponentLayout(components));
        designer = new TppDesigner(&form, dialogs);
        designer->setReport(report);
        designer->WindowState = TppDesigner::wsNormal;
        designer->Position = TppDesigner::poDesigned;
        // Fixed window size and placement, so every run paints the same area.
        designer->WindowWidth = 1600;
        designer->WindowHeight = 1000;
        designer->IniStorageName.clear();
    }
};

// False when nothing was painted within five seconds.
bool waitForPaint(designer::DesignCanvas &canvas, int before)
{
    QElapsedTimer waited;
    waited.start();
    // Spins the event loop until paintCount moves off `before`. Pass the count read before the
    // action that should repaint, or 0 for a new canvas's first paint.
    while (canvas.paintCount() == before) {
        if (waited.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

// Alt held: the drag follows the mouse exactly, neither grid nor guides catch it.
void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    // Press and release report the left button as the one that changed; a move reports none, and
    // `buttons` gives what is held.
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::AltModifier);
    QCoreApplication::sendEvent(w, &e);
}

// From ShowModal to the first painted page (window creation included).
void BM_ShowModalToFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        // Building and tearing down the report and designer are paused out, so only ShowModal up
        // to the first paint is timed.
        state.PauseTiming();
        auto run = std::make_unique<Run>(int(state.range(0)));
        state.ResumeTiming();
        run->designer->modalOverride = [](TppDesigner &d) {
            waitForPaint(*d.designerWindow()->canvas(), 0);
        };
        run->designer->ShowModal();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["components"] = double(state.range(0));
}
BENCHMARK(BM_ShowModalToFirstPaint)
    ->Arg(3000)
    ->Arg(6000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// One step of a mouse drag of 100 selected components by 1 mm, repaint included.
void BM_DragHundredByOneMm(benchmark::State &state)
{
    // One designer serves all iterations. The timed loop runs inside the callback, so the window
    // stays open across steps.
    Run run(int(state.range(0)));
    run.designer->modalOverride = [&](TppDesigner &d) {
        designer::DesignCanvas &canvas = *d.designerWindow()->canvas();
        designer::DesignDocument &doc = *d.document();
        waitForPaint(canvas, 0);
        // 100 components spread over the page's bands.
        QList<report::Object *> picked;
        const std::vector<report::Element> all = doc.layout().elements();
        // Takes every stride-th element until 100 are picked. 6000 components give stride 60
        // (elements 0, 60, ..., 5940); 3000 give 30.
        const std::size_t stride = all.size() / 100;
        for (std::size_t i = 0; i < all.size() && picked.size() < 100; i += stride)
            picked << all[i].object();
        doc.setSelection(picked);
        QWidget *vp = canvas.viewport();
        // The press lands at the centre of the first picked item, so it grabs the selection.
        const QPoint start = canvas.viewportPointOf(
            picked.first(), canvas.itemFor(picked.first())->elementRect().center());
        sendMouse(vp, QEvent::MouseButtonPress, start, Qt::LeftButton);
        // Past the drag threshold first, so that every timed step moves.
        const QPoint origin = start + QPoint(0, QApplication::startDragDistance() + 1);
        sendMouse(vp, QEvent::MouseMove, origin, Qt::LeftButton);
        if (!waitForPaint(canvas, canvas.paintCount())) {
            state.SkipWithError("the drag did not start");
            return;
        }
        int step = 0;
        qint64 editNs = 0, paintNs = 0;
        QElapsedTimer timer;
        for (auto _ : state) {
            ++step;
            // Each step targets a total distance from origin, so step 3 is 3000 µm. That total is
            // rounded once, so per-step pixel rounding does not pile up.
            const QPoint to =
                origin + QPoint(0, qRound(designer::umToPx(1000.0 * step) * canvas.zoom()));
            const int before = canvas.paintCount();
            timer.start();
            // sendEvent delivers the move synchronously, so editNs covers handling it. The repaint
            // it leads to is counted separately while waiting.
            sendMouse(vp, QEvent::MouseMove, to, Qt::LeftButton);
            editNs += timer.nsecsElapsed();
            timer.start();
            if (!waitForPaint(canvas, before)) {
                state.SkipWithError("a drag step painted nothing");
                break;
            }
            paintNs += timer.nsecsElapsed();
        }
        // Wall-clock split of a step: the edit (document and items) and the repaint.
        state.counters["edit_ms"] =
            benchmark::Counter(editNs / 1e6, benchmark::Counter::kAvgIterations);
        state.counters["paint_ms"] =
            benchmark::Counter(paintNs / 1e6, benchmark::Counter::kAvgIterations);
        sendMouse(vp, QEvent::MouseButtonRelease, start + QPoint(0, 1), Qt::NoButton);
        // Read after the release: the number of entries the undo stack holds once the whole drag
        // is done.
        state.counters["undo_steps"] = doc.undoStack()->count();
    };
    run.designer->ShowModal();
}
BENCHMARK(BM_DragHundredByOneMm)
    ->Arg(3000)
    ->Arg(6000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Of the corpus templates: the largest file (which = 0) and the one with the
// most components in its main report (which = 1); null without the corpus.
const report::ReportLayout *corpusTemplate(int which)
{
    // Built once, on the first call, and kept for the process. A non-empty environment variable
    // overrides the build-time VORN_CORPUS_DIR.
    static const std::vector<report::ReportLayout> chosen = [] {
        std::vector<report::ReportLayout> out;
        const QByteArray env = qgetenv("VORN_CORPUS_DIR");
        const QString base =
            QString::fromLocal8Bit(env.isEmpty() ? QByteArray(VORN_CORPUS_DIR) : env) +
            QStringLiteral("/templates/");
        std::optional<report::ReportLayout> largest, most;
        qint64 size = -1;
        std::size_t components = 0;
        // Searches binary, then text. The comparisons are strict, so ties keep the first file
        // found.
        for (const char *sub : {"binary", "text"}) {
            QDir dir(base + QLatin1String(sub));
            for (const QFileInfo &f : dir.entryInfoList({QStringLiteral("*.rtm")}, QDir::Files)) {
                QFile file(f.filePath());
                // Unreadable files are skipped, and so are files that fromBytes throws on.
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                try {
                    report::ReportLayout layout = report::ReportLayout::fromBytes(file.readAll());
                    const std::size_t n = layout.elements().size();
                    if (n > components) {
                        components = n;
                        // Cloned, not moved, because the same layout may also be moved into
                        // largest just below.
                        most = layout.clone();
                    }
                    if (f.size() > size) {
                        size = f.size();
                        largest = std::move(layout);
                    }
                } catch (const std::exception &) {
                }
            }
        }
        // Both or nothing. If no template parses, or none has any element, the vector stays empty
        // and every call returns null.
        if (largest && most) {
            out.push_back(std::move(*largest));
            out.push_back(std::move(*most));
        }
        return out;
    }();
    // A which outside 0..1 gives null; so do negative ones, once the cast makes them huge.
    return std::size_t(which) < chosen.size() ? &chosen[std::size_t(which)] : nullptr;
}

// A report on a corpus template (argument 0: the largest file, 1: the most
// components) or on a generated one of that many components, with a
// document on it.
struct OutlineRun
{
    TComponent form;
    TppReport *report = new TppReport(&form);
    std::unique_ptr<designer::DesignDocument> doc;

    // Arguments 0 and 1 choose a corpus template; larger ones give the component count to
    // generate. Returns false and skips the benchmark when there is no corpus. The counter reports
    // the elements actually loaded.
    bool load(benchmark::State &state)
    {
        if (state.range(0) <= 1) {
            const report::ReportLayout *corpus = corpusTemplate(int(state.range(0)));
            if (!corpus) {
                state.SkipWithError("no corpus");
                return false;
            }
            // Cloned so the cached template stays unchanged between benchmarks.
            report->setLayout(corpus->clone());
        } else {
            report->setLayout(report::generateComponentLayout(int(state.range(0))));
        }
        doc = std::make_unique<designer::DesignDocument>(*report);
        state.counters["components"] = double(report->layout().elements().size());
        return true;
    }
};

// Building the whole outline.
void BM_OutlineBuild(benchmark::State &state)
{
    OutlineRun run;
    if (!run.load(state))
        return;
    designer::OutlineTree tree;
    for (auto _ : state) {
        // Only attaching the document, which builds the outline, is timed. Detaching is paused
        // out, so each iteration builds from scratch.
        tree.setDocument(run.doc.get());
        state.PauseTiming();
        tree.setDocument(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OutlineBuild)->Arg(0)->Arg(1)->Arg(6000)->Unit(benchmark::kMillisecond);

// Renaming one component (one undo step), without (second argument 0) and
// with the outline following.
void BM_OutlineRenameOne(benchmark::State &state)
{
    OutlineRun run;
    if (!run.load(state))
        return;
    designer::OutlineTree tree;
    // With a second argument of 1, the initial build happens here, before timing starts.
    if (state.range(1))
        tree.setDocument(run.doc.get());
    const std::vector<report::Element> all = run.report->layout().elements();
    // The element in the middle of the layout.
    report::Object *target = all[all.size() / 2].object();
    int n = 0;
    for (auto _ : state) {
        // A new name each iteration (Name1, Name2, ...), so every edit changes the value.
        const QString name = QStringLiteral("Name%1").arg(++n);
        run.doc->editElements({target}, QStringLiteral("Rename"),
                              [&](const report::Element &e) { e.setUserName(name); });
    }
    // A rebuildCount of 1 is the initial build. More means the renames rebuilt the outline instead
    // of updating it, and the result is dropped.
    if (state.range(1) && tree.rebuildCount() != 1)
        state.SkipWithError("the outline was built anew");
}
BENCHMARK(BM_OutlineRenameOne)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({6000, 0})
    ->Args({6000, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The QApplication is created before the benchmarks run, since the designer needs widgets.
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
