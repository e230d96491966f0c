/*
 * Builds the main window in code and runs its four commands around a working folder inside the
 * temporary directory. Each button click goes through runCommand, which turns Error and
 * std::exception into an error box. Load chooses a 7z package, unpacks it into a staging folder
 * and checks that it holds a whole layout. Only then does Load sweep the working folder, move the
 * staged entries in and open a design run, so a rejected package leaves the previous layout in
 * place. Generate packs the working folder's template and header file into a package in a chosen
 * folder.
 */
#include "shell/UPrincipal_Layout.h"

#include "dialogs/Dialogs.h"
#include "layout/LoadRel.h"
#include "package/SevenZip.h"
#include "platform/Error.h"
#include "platform/FixedTexts.h"
#include "platform/Platform.h"
#include "shell/Glyphs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>

TFrmPrincipal_Layout *FrmPrincipal_Layout = nullptr;
// Points at the host form only while openDesignRun's showLayout call runs, and is null otherwise.
THostForm *frmabrelayout = nullptr;

namespace {

// Header file whose presence in the working folder marks a layout as available. It is also the
// second file packed by Generate.
const QString kHeaderFile = QStringLiteral("CABREL.XML");
// Fixed file name that Generate writes into the folder the user chooses.
const QString kPackageName = QStringLiteral("VORNLayout.7z");

// The palette's Window colour only shows because autoFillBackground is switched on.
QFrame *makePanel(QWidget *parent, const QColor &colour)
{
    auto *panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, colour);
    panel->setPalette(pal);
    panel->setAutoFillBackground(true);
    return panel;
}

// autoDefault and default are both off, so none of the buttons becomes a default button that Enter
// would press.
QPushButton *makeButton(QWidget *parent, const QString &caption, Glyph glyph, QRect geometry)
{
    auto *button = new QPushButton(glyphIcon(glyph), caption, parent);
    button->setIconSize(QSize(24, 24));
    button->setGeometry(geometry);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The cause of a failed unpacking, as the sentence's end after "Could not
// load the package ...:". Empty when the user cancelled.
QString unpackFailureText(const ExtractReport &report)
{
    // unpackLayout rules out None and Cancelled before calling this function; their empty results
    // only keep the switch complete.
    switch (report.failure) {
    case ExtractReport::None:
    case ExtractReport::Cancelled:
        return QString();
    case ExtractReport::CannotRead:
        return QCoreApplication::translate("shell", "the file could not be read.");
    case ExtractReport::NotAnArchive:
        return QCoreApplication::translate("shell", "the file is not a 7z package.");
    case ExtractReport::WrongPassword:
        return QCoreApplication::translate(
            "shell",
            "the password does not match; the package was protected with another password.");
    case ExtractReport::Damaged:
        return QCoreApplication::translate("shell", "the package is damaged.");
    case ExtractReport::UnsafeEntry:
        // report.detail holds the offending entry's path inside the archive, as the archive gave
        // it.
        return QCoreApplication::translate(
                   "shell",
                   "the package holds the entry \"%1\", which would be written outside the "
                   "working folder.")
            .arg(report.detail);
    case ExtractReport::CannotWrite:
        return QCoreApplication::translate(
            "shell", "the files could not be written to the temporary folder.");
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return QString();
}

// Gives the end of the refusal sentence for staged contents that fail checkLayoutFolder, and is
// empty for a whole layout. contents.file names the file that is missing or could not be read, and
// detail holds the template's read error.
QString layoutContentsText(const LayoutContents &contents)
{
    switch (contents.status) {
    case LayoutContents::Whole:
        return QString();
    case LayoutContents::NoHeader:
        return QCoreApplication::translate(
                   "shell", "the package does not hold a whole layout: the file %1 is missing.")
            .arg(contents.file);
    // An import package is what the Generate command produces, so the text names that button to
    // set the two kinds of package apart.
    case LayoutContents::ImportPackage:
        return QCoreApplication::translate("shell",
                                           "it is an import package (the template and the file "
                                           "CABREL.XML, made by \"%1\" for the web system), not "
                                           "a layout to edit.")
            .arg(fixedtext::generateButton());
    case LayoutContents::NoPipelineList:
        return QCoreApplication::translate(
                   "shell", "the package does not hold a whole layout: the pipeline list %1 is "
                            "missing.")
            .arg(contents.file);
    case LayoutContents::NoDataset:
        return QCoreApplication::translate(
                   "shell", "the package does not hold a whole layout: the data file %1 is "
                            "missing.")
            .arg(contents.file);
    case LayoutContents::Unreadable:
        return QCoreApplication::translate("shell", "the package's file %1 could not be read.")
            .arg(contents.file);
    case LayoutContents::DamagedTemplate:
        return QCoreApplication::translate("shell",
                                           "the package's template %1 could not be read (%2).")
            .arg(contents.file, contents.detail);
    }
    return QString();
}

// Gives the cause of a failed Generate, to follow "Could not write the file ...:", and is empty on
// success or cancel. `package` is the target path, checked only to tell a blocking folder from a
// file that could not be replaced.
QString packFailureText(const CompressReport &report, const QString &package)
{
    switch (report.failure) {
    case CompressReport::None:
    case CompressReport::Cancelled:
        return QString();
    case CompressReport::Library:
        return QCoreApplication::translate("shell",
                                           "the 7-Zip compression library could not be used (%1).")
            .arg(report.detail);
    case CompressReport::CannotCreate:
        return QCoreApplication::translate("shell",
                                           "files cannot be created in the destination folder.");
    case CompressReport::CannotWrite:
        return QCoreApplication::translate("shell", "writing failed (disk full?).");
    case CompressReport::CannotRead:
        return QCoreApplication::translate("shell", "a file of the layout could not be read.");
    case CompressReport::CannotReplace:
        if (QFileInfo(package).isDir())
            return QCoreApplication::translate("shell", "a folder of that name exists.");
        return QCoreApplication::translate("shell", "the existing file could not be replaced.");
    }
    return QString();
}

// Moves every entry of `from` into `to` (both ending in a separator), replacing
// files of the same name; sub-folders are merged.
bool moveEntries(const QString &from, const QString &to)
{
    bool ok = true;
    const QDir source(from);
    for (const QFileInfo &entry :
         source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString target = to + entry.fileName();
        // A real folder (not a link to one) is merged into a target that already is a folder or a
        // link. Otherwise it is renamed across in one step.
        if (entry.isDir() && !entry.isSymLink()) {
            if (QFileInfo(target).isDir() || QFileInfo(target).isSymLink()) {
                // The `&& ok` comes after the call, so an earlier failure never keeps later
                // entries from being moved; once false, ok stays false.
                ok = moveEntries(entry.filePath() + QLatin1Char('/'), target + QLatin1Char('/')) && ok;
                continue;
            }
            ok = QDir().rename(entry.filePath(), target) && ok;
            continue;
        }
        // An existing file or link of the same name is removed first because QFile::rename does
        // not overwrite an existing target.
        if (QFileInfo(target).isFile() || QFileInfo(target).isSymLink())
            QFile::remove(target);
        ok = QFile::rename(entry.filePath(), target) && ok;
    }
    return ok;
}

} // namespace

// Works on UTF-16 code units, so tabs, newlines, other control characters and the space count as
// blanks, but the non-breaking space (160) does not. For example, "\t ab \n" gives "ab", and an
// all-blank string gives an empty one once begin meets end.
QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString VersionCaption(const QString &prefix)
{
    // The program file's version resource where it has one (Windows), else the build's.
    QString version = Platform::executableVersion();
    if (version.isEmpty())
        version = QStringLiteral("%1.%2.%3.%4")
                      .arg(VORN_VERSION_MAJOR)
                      .arg(VORN_VERSION_MINOR)
                      .arg(VORN_VERSION_RELEASE)
                      .arg(VORN_VERSION_BUILD);
    if (TrimBlanks(prefix).isEmpty())
        return version;
    return prefix + QStringLiteral(" (") + version + QStringLiteral(")");
}

// CustomizeWindowHint, together with only the title, system menu and close hints, leaves the
// minimize and maximize buttons off the frame.
TFrmPrincipal_Layout::TFrmPrincipal_Layout(Dialogs &dialogs, HostFormFactory hostFactory,
                                           QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_dialogs(dialogs), m_hostFactory(std::move(hostFactory))
{
    setObjectName(QStringLiteral("FrmPrincipal_Layout"));
    setWindowTitle(fixedtext::mainWindowDesignCaption());
    // Tahoma at 11 pixels is inherited by every child widget that sets no font of its own; Label1
    // sets its own.
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    Panel1 = makePanel(this, QColor(236, 233, 216));
    Panel3 = makePanel(this, QColor(0, 128, 128)); // clTeal

    Label1 = new QLabel(fixedtext::titleBand(), Panel3);
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(labelPalette);

    // Fixed geometries place the buttons side by side in the 649-pixel-wide window: the first ends
    // at 187, the next starts at 189, and Exit ends at 644.
    btnCarregar = makeButton(Panel1, fixedtext::loadButton(), Glyph::Load, QRect(3, 3, 184, 36));
    btnUltimo =
        makeButton(Panel1, fixedtext::lastLayoutButton(), Glyph::Last, QRect(189, 3, 184, 36));
    btnGerar =
        makeButton(Panel1, fixedtext::generateButton(), Glyph::Generate, QRect(375, 3, 185, 36));
    btnSair = makeButton(Panel1, fixedtext::exitButton(), Glyph::Exit, QRect(561, 3, 83, 36));
    // The tab order is set explicitly to run left to right, from Load to Exit.
    setTabOrder(btnCarregar, btnUltimo);
    setTabOrder(btnUltimo, btnGerar);
    setTabOrder(btnGerar, btnSair);

    sts = new QStatusBar(this);
    sts->setSizeGripEnabled(false);
    // A single label, stretched across the bar, carries the status text that the MainWindowAccess
    // methods read and write.
    m_statusPanel = new QLabel(sts);
    m_statusPanel->setMinimumWidth(50);
    sts->addWidget(m_statusPanel, 1);

    // Each click runs its command through runCommand, so an Error or std::exception ends in an
    // error box instead of escaping the slot.
    connect(btnCarregar, &QPushButton::clicked, this, [this] { runCommand([this] { btnCarregarClick(); }); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { runCommand([this] { btnUltimoClick(); }); });
    connect(btnGerar, &QPushButton::clicked, this, [this] { runCommand([this] { btnGerarClick(); }); });
    connect(btnSair, &QPushButton::clicked, this, [this] { runCommand([this] { btnSairClick(); }); });

    // The initial size suits resizeEvent's split: 87 minus the 25-pixel title band and the
    // 19-pixel status bar leaves 43 pixels for the 36-pixel buttons placed at y 3.
    resize(649, 87);

    // m_form stands for this window among the application's forms and is deleted in the
    // destructor.
    m_form = new TForm(&Application());
    m_form->setName(QStringLiteral("FrmPrincipal_Layout"));
    m_form->widget = this;
    setMainWindowAccess(this);
}

TFrmPrincipal_Layout::~TFrmPrincipal_Layout()
{
    // The main-window access is cleared only while it still points at this window, so a window
    // registered later keeps its entry.
    if (mainWindowAccess() == this)
        setMainWindowAccess(nullptr);
    delete m_form;
}

void TFrmPrincipal_Layout::resizeEvent(QResizeEvent *event)
{
    // Align: title panel on top, status bar at the bottom, button panel between.
    const int w = event->size().width();
    const int h = event->size().height();
    // At the initial 649 x 87 size, the title band covers y 0 to 25, the button panel y 25 to 68
    // (43 high) and the status bar y 68 to 87.
    Panel3->setGeometry(0, 0, w, 25);
    Label1->setGeometry(2, 2, w - 4, 16);
    sts->setGeometry(0, h - 19, w, 19);
    Panel1->setGeometry(0, 25, w, h - 25 - 19);
    QWidget::resizeEvent(event);
}

void TFrmPrincipal_Layout::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example on restoring from
    // minimized. Only Qt's own show events centre the window and reset the caption, so a restore
    // leaves the window where the user put it.
    if (!event->spontaneous()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            // frameGeometry includes the window frame, so the whole frame is centred on the
            // screen's available area, which excludes taskbars.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        FormShow();
    }
    QWidget::showEvent(event);
}

void TFrmPrincipal_Layout::FormShow()
{
    // Replaces, each time the window is shown, the plain design caption set in the constructor
    // with the prefix plus the program version.
    setWindowTitle(VersionCaption(fixedtext::mainWindowCaptionPrefix()));
}

void TFrmPrincipal_Layout::runCommand(const std::function<void()> &command)
{
    // Only Error and std::exception are caught; Error is tried first so that its own message is
    // shown. Any other exception leaves runCommand.
    try {
        command();
    } catch (const Error &e) {
        m_dialogs.showError(this, e.message());
    } catch (const std::exception &e) {
        m_dialogs.showError(this, QString::fromUtf8(e.what()));
    }
}

QString TFrmPrincipal_Layout::GetTemporaryDir()
{
    return Platform::temporaryDirectory();
}

// Appends the platform separator unless it is already last. An empty path becomes the separator
// alone.
QString TFrmPrincipal_Layout::IncludeBackslash(const QString &path)
{
    const QChar separator = Platform::pathSeparator();
    if (path.isEmpty() || path.back() != separator)
        return path + separator;
    return path;
}

// For example, a temporary directory "/tmp" gives "/tmp/VORN_LAYOUT/". The trailing separator lets
// callers join file names onto the path directly.
QString TFrmPrincipal_Layout::WorkFolderPath()
{
    return IncludeBackslash(GetTemporaryDir()) + QStringLiteral("VORN_LAYOUT") +
           Platform::pathSeparator();
}

void TFrmPrincipal_Layout::ClearWorkFolder(const QString &folder)
{
    // Only entries directly inside; a matching sub-folder fails to delete and stays.
    for (const QString &pattern : {QStringLiteral("*.XML"), QStringLiteral("*.RTM")}) {
        // Each name is joined directly onto folder, so folder must end in a separator. Failed
        // removals are ignored, and the other files are still swept.
        for (const QString &name : Platform::listMatching(folder, pattern)) {
            const QString path = folder + name;
            if (QFileInfo(path).isDir())
                continue;
            QFile::remove(path);
        }
    }
}

// When several templates match, the last name listMatching returns wins. With none, the result is
// empty, so btnGerarClick's template path becomes the folder itself.
QString TFrmPrincipal_Layout::FindTemplateFile(const QString &folder)
{
    const QStringList names = Platform::listMatching(folder, QStringLiteral("*.RTM"));
    return names.isEmpty() ? QString() : names.last();
}

QString TFrmPrincipal_Layout::ChooseArchive()
{
    return m_dialogs.chooseOpenFile(this, QStringLiteral("SevenZip (*.7z)"));
}

void TFrmPrincipal_Layout::openDesignRun(const QString &folder)
{
    // The host form is created with the application as its parent and is reachable through
    // frmabrelayout only while showLayout runs.
    frmabrelayout = m_hostFactory(&Application());
    frmabrelayout->showLayout(folder);
    // On an exception the host form stays with the application until exit.
    delete frmabrelayout;
    frmabrelayout = nullptr;
}

bool TFrmPrincipal_Layout::unpackLayout(const QString &package, const QString &folder)
{
    const QString shown = QDir::toNativeSeparators(package);
    // Every refusal adds a note when the working folder still holds a header file, because nothing
    // in that folder has been touched yet. The lambda returns false so callers can write `return
    // refuse(...)`.
    const auto refuse = [&](const QString &cause) {
        QString text = QCoreApplication::translate("shell", "Could not load the package \"%1\": %2")
                           .arg(shown, cause);
        if (QFileInfo(Platform::resolveFileName(folder, kHeaderFile)).isFile())
            text += QCoreApplication::translate("shell", "\nThe last layout is still available.");
        m_dialogs.showError(this, text);
        return false;
    };

    // Staged beside the working folder (same file system: the files are moved, not copied).
    QTemporaryDir staging(IncludeBackslash(GetTemporaryDir()) +
                          QStringLiteral("VORN_LAYOUT-carga-XXXXXX"));
    if (!staging.isValid())
        return refuse(
            QCoreApplication::translate("shell", "the temporary folder could not be created (%1).")
                .arg(staging.errorString()));
    // The path is made native and given a trailing separator because moveEntries joins entry names
    // onto it directly.
    const QString stagingPath = IncludeBackslash(QDir::toNativeSeparators(staging.path()));

    ExtractReport report;
    QString libraryError;
    // The progress callback passes on the extractor's done and total counts and returns false once
    // the user has cancelled.
    runWithProgress(m_dialogs, this,
                    QCoreApplication::translate("shell", "Unpacking the layout..."),
                    [&](WorkProgress &progress) {
                        try {
                            ExtractArchive(package, stagingPath, true, &report,
                                           [&](std::uint64_t done, std::uint64_t total) {
                                               progress.set(done, total);
                                               return !progress.cancelled();
                                           });
                        } catch (const Error &e) {
                            libraryError = e.message();
                        }
                    });
    if (!libraryError.isEmpty())
        return refuse(QCoreApplication::translate(
                          "shell", "the 7-Zip compression library could not be loaded "
                                   "(%1).")
                          .arg(libraryError));
    // A cancel returns false quietly: no box is shown and the working folder is untouched.
    if (report.failure == ExtractReport::Cancelled)
        return false;
    if (report.failure != ExtractReport::None)
        return refuse(unpackFailureText(report));
    // The staged files are checked before the working folder is touched, so a partial or wrong
    // package never replaces the last layout.
    const LayoutContents contents = checkLayoutFolder(stagingPath);
    if (contents.status != LayoutContents::Whole)
        return refuse(layoutContentsText(contents));

    // The working folder's usual sweep, then the new layout takes its place;
    // changes discarded on the layout it replaces go with it.
    ClearWorkFolder(folder);
    dropDiscardedEdits(folder);
    // After the sweep, a failed move can leave the working folder half replaced, so the failure is
    // thrown as an Error for runCommand rather than refused with the note about the last layout.
    if (!moveEntries(stagingPath, folder))
        throw Error(QCoreApplication::translate(
                        "shell", "Could not move the layout of the package \"%1\" into the "
                                 "working folder \"%2\".")
                        .arg(shown, QDir::toNativeSeparators(folder)));
    return true;
}

void TFrmPrincipal_Layout::btnCarregarClick()
{
    const QString package = ChooseArchive();
    const QString folder = WorkFolderPath();
    // The working folder is created even when the user cancels the file choice. mkdir makes a
    // single level, so the temporary directory itself must exist.
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    // The working folder keeps the last layout until a new one is unpacked whole.
    if (TrimBlanks(package).isEmpty())
        return;
    // Design runs only after a successful unpack; every refusal and the cancel return here.
    if (!unpackLayout(package, folder))
        return;
    openDesignRun(folder);
}

void TFrmPrincipal_Layout::btnUltimoClick()
{
    const QString folder = WorkFolderPath();
    // A header file in the working folder is the only test for a previous layout; no other file is
    // checked here.
    if (QFileInfo(Platform::resolveFileName(folder, kHeaderFile)).isFile())
        openDesignRun(folder);
    else
        m_dialogs.showMessage(this, fixedtext::lastLayoutNotFound());
}

void TFrmPrincipal_Layout::btnGerarClick()
{
    // Generate is refused while LayoutLoaded is false, whatever the working folder holds.
    if (!LayoutLoaded) {
        m_dialogs.showMessage(this, fixedtext::noLayoutLoaded());
        return;
    }
    const QString folder = WorkFolderPath();
    // The package holds exactly these two files: the working folder's template and its header
    // file.
    const QStringList files = {folder + FindTemplateFile(folder),
                               Platform::resolveFileName(folder, kHeaderFile)};
    QString destination;
    const QString chosen = m_dialogs.chooseFolder(this);
    // A cancelled choice leaves destination empty, which ends in the folder-does-not-exist message
    // below, as does a chosen path that is not a folder.
    if (!chosen.isEmpty())
        destination = IncludeBackslash(QDir::toNativeSeparators(chosen));
    if (!destination.isEmpty() && QFileInfo(destination).isDir()) {
        const QString package = destination + kPackageName;
        CompressReport report;
        runWithProgress(m_dialogs, this,
                        QCoreApplication::translate("shell", "Generating the import file..."),
                        [&](WorkProgress &progress) {
                            CompressFiles(files, package, true, &report,
                                          [&](std::uint64_t done, std::uint64_t total) {
                                              progress.set(done, total);
                                              return !progress.cancelled();
                                          });
                        });
        // A cancel shows nothing, success names the package path, and any other failure shows its
        // cause.
        if (report.failure == CompressReport::None)
            m_dialogs.showMessage(this, fixedtext::packageSaved().arg(package));
        else if (report.failure != CompressReport::Cancelled)
            m_dialogs.showError(
                this, QCoreApplication::translate("shell", "Could not write the file \"%1\": %2")
                          .arg(package, packFailureText(report, package)));
    } else {
        m_dialogs.showMessage(this, fixedtext::folderDoesNotExist());
    }
}

void TFrmPrincipal_Layout::btnSairClick()
{
    // Ends the event loop; the window is not closed first.
    QCoreApplication::quit();
}

void TFrmPrincipal_Layout::setStatusPanelText(const QString &text)
{
    m_statusPanel->setText(text);
    // repaint paints the bar at once, so the text appears even during work that keeps the event
    // loop from running.
    sts->repaint();
}

QString TFrmPrincipal_Layout::statusPanelText() const
{
    return m_statusPanel->text();
}

void TFrmPrincipal_Layout::clickGenerate()
{
    // As a click from code: the command's exceptions go to the caller.
    btnGerarClick();
}
