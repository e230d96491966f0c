/*
 * Reads an unpacked layout folder's descriptor files to build report pipelines: first the header,
 * then the pipeline list the header names, then one dataset file per pipeline. It can also check
 * such a folder beforehand. The header's format (client-dataset packet or FireDAC table) fixes the
 * storage kind for every later dataset of the same load. LoadRel first refuses a list that names a
 * non-pipeline component, then deletes the pipeline forms the list names and rebuilds them, giving
 * each row a pipeline, a dataset and a data source. checkLayoutFolder walks the same files without
 * building anything and reports the first one that is missing or unreadable.
 */
#include "layout/LoadRel.h"

#include "component/AppState.h"
#include "component/Data.h"
#include "platform/Error.h"
#include "component/Forms.h"
#include "component/Pipeline.h"
#include "platform/Platform.h"
#include "report/ReportModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// Chosen once per load by openHeader; createDataSet maps C to a TClientDataSet and F to a
// TFDMemTable.
enum class StorageKind { C, F };

// Returns an empty dataset that has not been loaded, of the load's kind, created with `owner` as
// its owner.
TDataSet *createDataSet(StorageKind kind, TComponent *owner)
{
    if (kind == StorageKind::C)
        return new TClientDataSet(owner);
    return new TFDMemTable(owner);
}

// Files come from Windows packages: match their names without regard to case.
QString filePath(const QString &folder, const QString &name)
{
    return Platform::resolveFileName(folder, name);
}

// A NAMEFORM that names anything of the application but a pipeline form would
// destroy a component in use: refuse the load before anything is destroyed.
void refuseComponentsInUse(TDataSet &list)
{
    // Runs over the whole list before LoadRel's clearing pass, so a bad row anywhere stops the
    // load while nothing has been deleted yet; the cursor is left at the end.
    for (list.first(); !list.eof(); list.next()) {
        const QString formName = list.fieldAsString(QStringLiteral("NAMEFORM"));
        TComponent *existing = Application().findComponent(formName);
        // A name that finds nothing passes, as does an existing pipeline form, which the clearing
        // pass then deletes.
        if (existing && !dynamic_cast<TPipelineForm *>(existing))
            throw Error(QStringLiteral("A lista de pipelines nomeia \"%1\", que não é um "
                                       "formulário de pipelines: layout recusado.")
                            .arg(formName));
    }
}

// Looked up through filePath, so the header's letter case in the folder does not matter.
const QString kHeaderName = QStringLiteral("CABREL.XML");

// Reads the header: a client-dataset packet, else a FireDAC table, which then
// decides the storage kind of the whole load. The datasets go to `owner`.
TDataSet *openHeader(TComponent *owner, const QString &headerPath, StorageKind *kind)
{
    *kind = StorageKind::C;
    // This is the first attempt; when loading or opening throws a std::exception, kind becomes F
    // and the same file is read as a FireDAC table. An exception from that second attempt goes on
    // to the caller.
    auto *clientHeader = new TClientDataSet(owner);
    try {
        clientHeader->loadFromFile(headerPath);
        clientHeader->open();
        return clientHeader;
    } catch (const std::exception &) {
        // Not a client-dataset packet: the FireDAC table is the second attempt.
        *kind = StorageKind::F;
        auto *table = new TFDMemTable(owner);
        table->loadFromFile(headerPath);
        table->open();
        return table;
    }
}

// Example: a report named "Fatura" gives "FATURAPIPE.XML"; only a to z are upper-cased, so
// accented letters stay as they are.
QString pipelineListName(const QString &reportName)
{
    return upperAscii(reportName) + QStringLiteral("PIPE.XML");
}

// The template read as the design run reads it, to the last byte.
LayoutContents checkTemplate(const QString &path)
{
    // A missing template returns the default LayoutContents, Whole.
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    QFile file(path);
    // A folder in the template's place, or a file that cannot be opened, counts as unreadable
    // rather than damaged.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return {LayoutContents::Unreadable, info.fileName()};
    const QByteArray bytes = file.readAll();
    // A read error partway through is caught here, so a short read is not parsed and reported as a
    // damaged template.
    if (file.error() != QFileDevice::NoError)
        return {LayoutContents::Unreadable, info.fileName()};
    try {
        // The parsed layout is discarded; only whether the bytes read whole as a report matters,
        // and the reader's message becomes the detail.
        report::ReportLayout::fromBytes(bytes);
    } catch (const Error &e) {
        return {LayoutContents::DamagedTemplate, info.fileName(), e.message()};
    }
    return {};
}

} // namespace

// Checks in the loader's order and stops at the first problem: header, then pipeline list, then
// each dataset file named, then the template. The datasets it opens are given to the local owner.
LayoutContents checkLayoutFolder(const QString &folder)
{
    const auto isFile = [&](const QString &name) {
        return QFileInfo(filePath(folder, name)).isFile();
    };
    if (!isFile(kHeaderName))
        return {LayoutContents::NoHeader, kHeaderName};
    TComponent owner;
    StorageKind kind = StorageKind::C;
    TDataSet *header = nullptr;
    try {
        // Any std::exception from either attempt in openHeader, the FireDAC fallback included, is
        // reported as an unreadable header.
        header = openHeader(&owner, filePath(folder, kHeaderName), &kind);
    } catch (const std::exception &) {
        return {LayoutContents::Unreadable, kHeaderName};
    }
    // Uses the header's reportname field, as LoadRel does, so the check and the load look for the
    // same list file.
    const QString listName = pipelineListName(header->fieldAsString(QStringLiteral("reportname")));
    if (!isFile(listName)) {
        // What the generate command packs: the header and the template, nothing else.
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                           QDir::Hidden | QDir::System);
        // Example: a folder holding CABREL.XML and FATURA.RTM gives ImportPackage. A folder
        // holding only CABREL.XML gives NoPipelineList, since the size must exceed 1. Any other
        // file, a hidden one included, also gives NoPipelineList.
        const bool onlyHeaderAndTemplate =
            !entries.isEmpty() && std::all_of(entries.begin(), entries.end(), [](const QString &e) {
                return e.compare(kHeaderName, Qt::CaseInsensitive) == 0 ||
                       e.endsWith(QLatin1String(".RTM"), Qt::CaseInsensitive);
            });
        if (onlyHeaderAndTemplate && entries.size() > 1)
            return {LayoutContents::ImportPackage, listName};
        return {LayoutContents::NoPipelineList, listName};
    }
    // Same storage kind as the header, matching what LoadRel creates for the list.
    TDataSet *list = createDataSet(kind, &owner);
    try {
        list->loadFromFile(filePath(folder, listName));
        list->open();
        // Each row's DATASET name gets ".XML" appended; only its existence is checked, and the
        // first missing file is returned.
        for (list->first(); !list->eof(); list->next()) {
            const QString dataFile =
                list->fieldAsString(QStringLiteral("DATASET")) + QStringLiteral(".XML");
            if (!isFile(dataFile))
                return {LayoutContents::NoDataset, dataFile};
        }
    } catch (const std::exception &) {
        // A failure to load or open the list, or to read a row, is reported against the list's
        // name.
        return {LayoutContents::Unreadable, listName};
    }
    // Reached only when every named dataset file exists; the template is then parsed in full.
    return checkTemplate(filePath(folder, header->fieldAsString(QStringLiteral("reportname")) +
                                              QStringLiteral(".RTM")));
}

// Works one UTF-16 unit at a time and leaves every other character unchanged, so the result does
// not depend on the locale.
QString upperAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

// Example: " \t\n" is blank, while a no-break space (code 160) is not.
bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 32)
            return false;
    }
    return true;
}

// The order matters: header, list, refusal check, clearing, building. The refusal runs before any
// delete, so a refused load destroys nothing. Exceptions from later steps go to the caller.
QString TLoadRel::LoadRel(TComponent *F, const QString &Path)
{
    const QString headerPath = filePath(Path, kHeaderName);

    // The header decides the storage kind for the whole load.
    StorageKind kind = StorageKind::C;
    // The header and the list are created with F as their owner.
    TDataSet *header = openHeader(F, headerPath, &kind);

    // Read before the list is touched, so NomeRel already gives the new title even when a later
    // step throws.
    NomeRelatorio = header->fieldAsString(QStringLiteral("REPORTTITLE"));

    TDataSet *list = createDataSet(kind, F);
    const QString reportName = header->fieldAsString(QStringLiteral("reportname"));
    list->loadFromFile(filePath(Path, pipelineListName(reportName)));
    list->open();

    refuseComponentsInUse(*list);

    // Clearing pass: pipeline forms named by this list go, with all they own.
    for (list->first(); !list->eof(); list->next()) {
        // A form named on several rows is deleted on the first of them; the later rows find
        // nothing.
        if (TComponent *form =
                Application().findComponent(list->fieldAsString(QStringLiteral("NAMEFORM"))))
            delete form;
    }
    // Rewinds for the building loop that follows.
    list->first();

    // One structure reader serves every client-dataset row; it stays null for FireDAC loads, whose
    // branch below does not use it.
    TClientDataSet *structureReader = kind == StorageKind::C ? new TClientDataSet(F) : nullptr;

    for (; !list->eof(); list->next()) {
        const QString formName = list->fieldAsString(QStringLiteral("NAMEFORM"));
        TComponent *owner = F;
        // A blank NAMEFORM puts the row's pipeline directly on F. Rows sharing a name all go to
        // one form, created on the first such row and found on the later ones.
        if (!isBlank(formName)) {
            owner = Application().findComponent(formName);
            if (!owner) {
                auto *form = new TPipelineForm(&Application());
                form->setName(formName);
                owner = form;
            }
        }

        // The pipeline, its dataset and its data source are all created with the row's owner, so
        // deleting that pipeline form on a later load takes them all.
        auto *pipeline = new TppDBPipeline(owner);
        pipeline->setName(list->fieldAsString(QStringLiteral("NAMEPIPELINE")));
        pipeline->setUserName(list->fieldAsString(QStringLiteral("USERPIPELINE")));

        TDataSet *dataSet = createDataSet(kind, owner);
        auto *dataSource = new TDataSource(owner);
        dataSource->setDataSet(dataSet);
        pipeline->setDataSource(dataSource);

        // Example: a user name of "Logotipo" or "logotipo" matches, but "LOGOTIPO " with a
        // trailing space does not.
        const bool isLogo = upperAscii(pipeline->userName()) == QLatin1String("LOGOTIPO");
        const QString dataFile =
            filePath(Path, list->fieldAsString(QStringLiteral("DATASET")) + QStringLiteral(".XML"));
        // Client-dataset rows other than the logo copy only the field definitions from the file
        // and create an empty dataset; FireDAC rows and the logo load the file itself.
        if (kind == StorageKind::C && !isLogo) {
            structureReader->loadStructureFromFile(dataFile);
            auto *client = static_cast<TClientDataSet *>(dataSet);
            client->assignFieldDefs(*structureReader);
            client->createDataSet();
        } else {
            dataSet->loadFromFile(dataFile);
        }
        // Every dataset except the logo ends up with its fields but no records, whichever way it
        // was built.
        if (!isLogo)
            dataSet->emptyDataSet();
        dataSet->open();
    }

    // Only builds the template's path; whether that file exists is not checked here.
    return filePath(Path, header->fieldAsString(QStringLiteral("reportname")) +
                              QStringLiteral(".RTM"));
}
