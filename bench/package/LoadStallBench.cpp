// Loads a layout whose logo dataset file is about 100 MB through the real main
// window ("Carregar novo layout": unpack, loader, designer opened and closed at
// once, "No" to saving), then packs it ("Gerar arquivo para importação"), and
// prints how long each command took and the longest stretch in which the
// user-interface thread handled no events (a 5 ms timer measures it).
//
// Usage: load_stall_bench [logo megabytes]   (default 100)
// Offscreen; the progress dialogs are Qt's own.

#include "package/ArchivePassword.h"
#include "dialogs/Dialogs.h"
#include "LayoutFixtures.h"
#include "reportcomponent/Report.h"
#include "designer/TppDesigner.h"
#include "designhost/UAbreLayout.h"
#include "shell/UPrincipal_Layout.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace fixtures;

namespace {

// The real host form, noting when its design run ended (before it is freed).
class TimedHost : public Tfrmabrelayout
{
public:
    TimedHost(TComponent *owner, Dialogs &dialogs, QElapsedTimer &clock, qint64 &ended)
        : Tfrmabrelayout(owner, dialogs), m_clock(clock), m_ended(ended)
    {}
    void showLayout(const QString &path) override
    {
        Tfrmabrelayout::showLayout(path);
        m_ended = m_clock.elapsed();
    }

private:
    QElapsedTimer &m_clock;
    qint64 &m_ended;
};

// Qt's dialogs, with the file and folder choices and the closing question answered.
class BenchDialogs : public QtDialogs
{
public:
    using QtDialogs::QtDialogs;
    QString package, folder;
    QString chooseOpenFile(QWidget *, const QString &) override { return package; }
    QString chooseFolder(QWidget *) override { return folder; }
    void showMessage(QWidget *, const QString &text) override { messages << text; }
    void showError(QWidget *, const QString &text) override { messages << text; }
    Answer ask(QWidget *, const QString &, const QString &, bool) override { return Answer::No; }
    QStringList messages;
};

// The longest gap between two ticks of a 5 ms timer while a command runs.
class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_ticks = 0;
        m_stalls.clear();
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    qint64 longest() const { return m_longest; }
    qint64 longestEnd() const { return m_longestEnd; } // when the longest stall ended
    QStringList stalls() const { return m_stalls; }      // every stall over 50 ms, from-to
    int ticks() const { return m_ticks; }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        if (now - m_last > m_longest)
            m_longestEnd = now;
        if (now - m_last > 50)
            m_stalls << QStringLiteral("%1-%2").arg(m_last).arg(now);
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
        ++m_ticks;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestEnd = 0;
    QStringList m_stalls;
    int m_ticks = 0;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, atoi(argv[1])) : 100;

    QTemporaryDir work;
    const QString src = work.path() + QStringLiteral("/src/");
    QDir().mkpath(src);
    writeTable(src + "CABREL.XML", Format::FireDac, header(QStringLiteral("Logo grande"), "Rel01"));
    writeTable(src + "REL01PIPE.XML", Format::FireDac,
               pipelineList({{"", "ppClientes", "Clientes", "Clientes"},
                             {"frmLogo", "ppLogo", "LOGOTIPO", "Logo"}}));
    Table clientes;
    clientes.columns = {{"ID", Column::Integer}, {"NOME"}};
    clientes.rows = {{"1", "Ana"}};
    writeTable(src + "Clientes.XML", Format::FireDac, clientes);
    {
        // A picture written as hexadecimal text: half the file's size in bytes.
        QByteArray logo(qsizetype(megabytes) << 19, Qt::Uninitialized);
        QRandomGenerator generator(7);
        generator.fillRange(reinterpret_cast<quint32 *>(logo.data()), logo.size() / 4);
        Table table;
        table.columns = {{"LOGO", Column::Picture}};
        table.rows = {{logo}};
        writeTable(src + "Logo.XML", Format::FireDac, table);
    }
    {
        QFile f(src + "Rel01.RTM");
        f.open(QIODevice::WriteOnly);
        f.write(report::ReportLayout::defaultLayout().toBinary());
    }
    const QString package = work.path() + QStringLiteral("/layout.7z");
    QProcess sevenZip;
    sevenZip.setWorkingDirectory(src);
    sevenZip.start(QStringLiteral("7z"), {QStringLiteral("a"), QStringLiteral("-mx1"),
                                          QStringLiteral("-p") + archivePassword(), package,
                                          "CABREL.XML", "REL01PIPE.XML", "Clientes.XML",
                                          "Logo.XML", "Rel01.RTM"});
    if (!sevenZip.waitForFinished(-1) || sevenZip.exitCode() != 0) {
        std::fprintf(stderr, "the 7z command line failed or is missing\n");
        return 1;
    }
    std::printf("logo dataset file: %.1f MB, package: %.1f MB\n",
                QFileInfo(src + "Logo.XML").size() / 1e6, QFileInfo(package).size() / 1e6);

    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", work.path().toLocal8Bit());
    BenchDialogs dialogs(applicationTitle());
    dialogs.package = package;
    QTemporaryDir destination;
    dialogs.folder = destination.path();
    StallMeter meter;
    qint64 designerAt = -1;
    qint64 runEnded = -1;
    QElapsedTimer clock;
    TFrmPrincipal_Layout window(dialogs, [&](TComponent *owner) -> THostForm * {
        auto *host = new TimedHost(owner, dialogs, clock, runEnded);
        host->ppDesigner->modalOverride = [&](TppDesigner &) { designerAt = clock.elapsed(); };
        return host;
    });
    FrmPrincipal_Layout = &window;
    window.show();
    app.processEvents();

    clock.start();
    meter.start();
    window.btnCarregar->click();
    meter.stop();
    std::printf("design run ended at %lld ms\n", runEnded);
    std::printf("load: %lld ms (designer reached at %lld ms), longest UI-thread stall %lld ms "
                "(ended at %lld ms), %d timer ticks\n",
                clock.elapsed(), designerAt, meter.longest(), meter.longestEnd(), meter.ticks());
    std::printf("stalls over 50 ms (ms from the click): %s\n", qPrintable(meter.stalls().join(u' ')));

    clock.start();
    meter.start();
    window.btnGerar->click();
    meter.stop();
    std::printf("pack: %lld ms, longest UI-thread stall %lld ms\n", clock.elapsed(),
                meter.longest());
    std::printf("stalls over 50 ms (ms from the click): %s\n", qPrintable(meter.stalls().join(u' ')));
    for (const QString &message : dialogs.messages)
        std::printf("message: %s\n", qPrintable(message));
    qputenv("TMPDIR", oldTmp);
    FrmPrincipal_Layout = nullptr;
    return 0;
}
