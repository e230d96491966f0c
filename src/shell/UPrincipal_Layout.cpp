#include "shell/UPrincipal_Layout.h"

#include "dialogs/Dialogs.h"
#include "platform/Error.h"
#include "shell/Glyphs.h"
#include "layout/LoadRel.h"
#include "platform/Platform.h"
#include "package/SevenZip.h"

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
THostForm *frmabrelayout = nullptr;

namespace {

const QString kHeaderFile = QStringLiteral("CABREL.XML");
const QString kPackageName = QStringLiteral("VORNLayout.7z");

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

// The cause of a failed unpacking, as the sentence's end after "Não foi
// possível carregar o pacote ...:". Empty when the user cancelled.
QString unpackFailureText(const ExtractReport &report)
{
    switch (report.failure) {
    case ExtractReport::None:
    case ExtractReport::Cancelled:
        return QString();
    case ExtractReport::CannotRead:
        return QStringLiteral("o arquivo não pôde ser lido.");
    case ExtractReport::NotAnArchive:
        return QStringLiteral("o arquivo não é um pacote 7z.");
    case ExtractReport::WrongPassword:
        return QStringLiteral("a senha não confere; o pacote foi protegido com outra senha.");
    case ExtractReport::Damaged:
        return QStringLiteral("o pacote está danificado.");
    case ExtractReport::UnsafeEntry:
        return QStringLiteral("o pacote contém a entrada \"%1\", que seria gravada fora da "
                              "pasta de trabalho.")
            .arg(report.detail);
    case ExtractReport::CannotWrite:
        return QStringLiteral("não foi possível gravar os arquivos na pasta temporária.");
    }
    return QString();
}

QString layoutContentsText(const LayoutContents &contents)
{
    switch (contents.status) {
    case LayoutContents::Whole:
        return QString();
    case LayoutContents::NoHeader:
        return QStringLiteral("o pacote não contém um layout completo: falta o arquivo %1.")
            .arg(contents.file);
    case LayoutContents::ImportPackage:
        return QStringLiteral("é um pacote de importação (o modelo e o arquivo CABREL.XML, "
                              "gerados por \"Gerar arquivo para importação\" para o sistema "
                              "web), não um layout para editar.");
    case LayoutContents::NoPipelineList:
        return QStringLiteral("o pacote não contém um layout completo: falta a lista de "
                              "pipelines %1.")
            .arg(contents.file);
    case LayoutContents::NoDataset:
        return QStringLiteral("o pacote não contém um layout completo: falta o arquivo de "
                              "dados %1.")
            .arg(contents.file);
    case LayoutContents::Unreadable:
        return QStringLiteral("o arquivo %1 do pacote não pôde ser lido.").arg(contents.file);
    case LayoutContents::DamagedTemplate:
        return QStringLiteral("o template %1 do pacote não pôde ser lido (%2).")
            .arg(contents.file, contents.detail);
    }
    return QString();
}

QString packFailureText(const CompressReport &report, const QString &package)
{
    switch (report.failure) {
    case CompressReport::None:
    case CompressReport::Cancelled:
        return QString();
    case CompressReport::Library:
        return QStringLiteral("a biblioteca de compactação 7-Zip não pôde ser usada (%1).")
            .arg(report.detail);
    case CompressReport::CannotCreate:
        return QStringLiteral("não é possível criar arquivos na pasta de destino.");
    case CompressReport::CannotWrite:
        return QStringLiteral("a gravação falhou (disco cheio?).");
    case CompressReport::CannotRead:
        return QStringLiteral("um arquivo do layout não pôde ser lido.");
    case CompressReport::CannotReplace:
        if (QFileInfo(package).isDir())
            return QStringLiteral("existe uma pasta com esse nome.");
        return QStringLiteral("o arquivo existente não pôde ser substituído.");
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
        if (entry.isDir() && !entry.isSymLink()) {
            if (QFileInfo(target).isDir() || QFileInfo(target).isSymLink()) {
                ok = moveEntries(entry.filePath() + QLatin1Char('/'), target + QLatin1Char('/')) && ok;
                continue;
            }
            ok = QDir().rename(entry.filePath(), target) && ok;
            continue;
        }
        if (QFileInfo(target).isFile() || QFileInfo(target).isSymLink())
            QFile::remove(target);
        ok = QFile::rename(entry.filePath(), target) && ok;
    }
    return ok;
}

} // namespace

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

TFrmPrincipal_Layout::TFrmPrincipal_Layout(Dialogs &dialogs, HostFormFactory hostFactory,
                                           QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_dialogs(dialogs), m_hostFactory(std::move(hostFactory))
{
    setObjectName(QStringLiteral("FrmPrincipal_Layout"));
    setWindowTitle(QStringLiteral("Editor de Layout"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    Panel1 = makePanel(this, QColor(236, 233, 216));
    Panel3 = makePanel(this, QColor(0, 128, 128)); // clTeal

    Label1 = new QLabel(QStringLiteral("  Sistema gerenciador de layouts Web"), Panel3);
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(13);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(labelPalette);

    btnCarregar = makeButton(Panel1, QStringLiteral("  Carregar novo layout"), Glyph::Load,
                             QRect(3, 3, 184, 36));
    btnUltimo = makeButton(Panel1, QStringLiteral("  Utilizar último layout"), Glyph::Last,
                           QRect(189, 3, 184, 36));
    btnGerar = makeButton(Panel1, QStringLiteral("Gerar arquivo para importação"),
                          Glyph::Generate, QRect(375, 3, 185, 36));
    btnSair = makeButton(Panel1, QStringLiteral(" Sair"), Glyph::Exit, QRect(561, 3, 83, 36));
    setTabOrder(btnCarregar, btnUltimo);
    setTabOrder(btnUltimo, btnGerar);
    setTabOrder(btnGerar, btnSair);

    sts = new QStatusBar(this);
    sts->setSizeGripEnabled(false);
    m_statusPanel = new QLabel(sts);
    m_statusPanel->setMinimumWidth(50);
    sts->addWidget(m_statusPanel, 1);

    connect(btnCarregar, &QPushButton::clicked, this, [this] { runCommand([this] { btnCarregarClick(); }); });
    connect(btnUltimo, &QPushButton::clicked, this, [this] { runCommand([this] { btnUltimoClick(); }); });
    connect(btnGerar, &QPushButton::clicked, this, [this] { runCommand([this] { btnGerarClick(); }); });
    connect(btnSair, &QPushButton::clicked, this, [this] { runCommand([this] { btnSairClick(); }); });

    resize(649, 87);

    m_form = new TForm(&Application());
    m_form->setName(QStringLiteral("FrmPrincipal_Layout"));
    m_form->widget = this;
    setMainWindowAccess(this);
}

TFrmPrincipal_Layout::~TFrmPrincipal_Layout()
{
    if (mainWindowAccess() == this)
        setMainWindowAccess(nullptr);
    delete m_form;
}

void TFrmPrincipal_Layout::resizeEvent(QResizeEvent *event)
{
    // Align: title panel on top, status bar at the bottom, button panel between.
    const int w = event->size().width();
    const int h = event->size().height();
    Panel3->setGeometry(0, 0, w, 25);
    Label1->setGeometry(2, 2, w - 4, 16);
    sts->setGeometry(0, h - 19, w, 19);
    Panel1->setGeometry(0, 25, w, h - 25 - 19);
    QWidget::resizeEvent(event);
}

void TFrmPrincipal_Layout::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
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
    setWindowTitle(VersionCaption(QStringLiteral("Editor de Layout Web - versão: ")));
}

void TFrmPrincipal_Layout::runCommand(const std::function<void()> &command)
{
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

QString TFrmPrincipal_Layout::IncludeBackslash(const QString &path)
{
    const QChar separator = Platform::pathSeparator();
    if (path.isEmpty() || path.back() != separator)
        return path + separator;
    return path;
}

QString TFrmPrincipal_Layout::WorkFolderPath()
{
    return IncludeBackslash(GetTemporaryDir()) + QStringLiteral("VORN_LAYOUT") +
           Platform::pathSeparator();
}

void TFrmPrincipal_Layout::ClearWorkFolder(const QString &folder)
{
    // Only entries directly inside; a matching sub-folder fails to delete and stays.
    for (const QString &pattern : {QStringLiteral("*.XML"), QStringLiteral("*.RTM")}) {
        for (const QString &name : Platform::listMatching(folder, pattern)) {
            const QString path = folder + name;
            if (QFileInfo(path).isDir())
                continue;
            QFile::remove(path);
        }
    }
}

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
    frmabrelayout = m_hostFactory(&Application());
    frmabrelayout->showLayout(folder);
    // On an exception the host form stays with the application until exit.
    delete frmabrelayout;
    frmabrelayout = nullptr;
}

bool TFrmPrincipal_Layout::unpackLayout(const QString &package, const QString &folder)
{
    const QString shown = QDir::toNativeSeparators(package);
    const auto refuse = [&](const QString &cause) {
        QString text = QStringLiteral("Não foi possível carregar o pacote \"%1\": %2").arg(shown, cause);
        if (QFileInfo(Platform::resolveFileName(folder, kHeaderFile)).isFile())
            text += QStringLiteral("\nO último layout continua disponível.");
        m_dialogs.showError(this, text);
        return false;
    };

    // Staged beside the working folder (same file system: the files are moved, not copied).
    QTemporaryDir staging(IncludeBackslash(GetTemporaryDir()) +
                          QStringLiteral("VORN_LAYOUT-carga-XXXXXX"));
    if (!staging.isValid())
        return refuse(QStringLiteral("não foi possível criar a pasta temporária (%1).")
                          .arg(staging.errorString()));
    const QString stagingPath = IncludeBackslash(QDir::toNativeSeparators(staging.path()));

    ExtractReport report;
    QString libraryError;
    runWithProgress(m_dialogs, this, QStringLiteral("Descompactando o layout..."),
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
        return refuse(QStringLiteral("a biblioteca de compactação 7-Zip não pôde ser carregada "
                                     "(%1).")
                          .arg(libraryError));
    if (report.failure == ExtractReport::Cancelled)
        return false;
    if (report.failure != ExtractReport::None)
        return refuse(unpackFailureText(report));
    const LayoutContents contents = checkLayoutFolder(stagingPath);
    if (contents.status != LayoutContents::Whole)
        return refuse(layoutContentsText(contents));

    // The working folder's usual sweep, then the new layout takes its place.
    ClearWorkFolder(folder);
    if (!moveEntries(stagingPath, folder))
        throw Error(QStringLiteral("Não foi possível mover o layout do pacote \"%1\" para a pasta "
                                   "de trabalho \"%2\".")
                        .arg(shown, QDir::toNativeSeparators(folder)));
    return true;
}

void TFrmPrincipal_Layout::btnCarregarClick()
{
    const QString package = ChooseArchive();
    const QString folder = WorkFolderPath();
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    // The working folder keeps the last layout until a new one is unpacked whole.
    if (TrimBlanks(package).isEmpty())
        return;
    if (!unpackLayout(package, folder))
        return;
    openDesignRun(folder);
}

void TFrmPrincipal_Layout::btnUltimoClick()
{
    const QString folder = WorkFolderPath();
    if (QFileInfo(Platform::resolveFileName(folder, kHeaderFile)).isFile())
        openDesignRun(folder);
    else
        m_dialogs.showMessage(this, QStringLiteral("Último layout não foi encontrado."));
}

void TFrmPrincipal_Layout::btnGerarClick()
{
    if (!LayoutLoaded) {
        m_dialogs.showMessage(this, QStringLiteral("Nenhum layout foi carregado."));
        return;
    }
    const QString folder = WorkFolderPath();
    const QStringList files = {folder + FindTemplateFile(folder),
                               Platform::resolveFileName(folder, kHeaderFile)};
    QString destination;
    const QString chosen = m_dialogs.chooseFolder(this);
    if (!chosen.isEmpty())
        destination = IncludeBackslash(QDir::toNativeSeparators(chosen));
    if (!destination.isEmpty() && QFileInfo(destination).isDir()) {
        const QString package = destination + kPackageName;
        CompressReport report;
        runWithProgress(m_dialogs, this, QStringLiteral("Gerando o arquivo para importação..."),
                        [&](WorkProgress &progress) {
                            CompressFiles(files, package, true, &report,
                                          [&](std::uint64_t done, std::uint64_t total) {
                                              progress.set(done, total);
                                              return !progress.cancelled();
                                          });
                        });
        if (report.failure == CompressReport::None)
            m_dialogs.showMessage(this, QStringLiteral("Arquivo \"%1\" salvo com sucesso.").arg(package));
        else if (report.failure != CompressReport::Cancelled)
            m_dialogs.showError(this, QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                          .arg(package, packFailureText(report, package)));
    } else {
        m_dialogs.showMessage(this, QStringLiteral("Pasta selecionada inexistente."));
    }
}

void TFrmPrincipal_Layout::btnSairClick()
{
    QCoreApplication::quit();
}

void TFrmPrincipal_Layout::setStatusPanelText(const QString &text)
{
    m_statusPanel->setText(text);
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
