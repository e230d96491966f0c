#include "LoadRel.h"

#include "AppState.h"
#include "Data.h"
#include "Error.h"
#include "Forms.h"
#include "Pipeline.h"
#include "Platform.h"

namespace {

enum class StorageKind { C, F };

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
    for (list.first(); !list.eof(); list.next()) {
        const QString formName = list.fieldAsString(QStringLiteral("NAMEFORM"));
        TComponent *existing = Application().findComponent(formName);
        if (existing && !dynamic_cast<TPipelineForm *>(existing))
            throw Error(QStringLiteral("A lista de pipelines nomeia \"%1\", que não é um "
                                       "formulário de pipelines: layout recusado.")
                            .arg(formName));
    }
}

} // namespace

QString upperAscii(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

bool isBlank(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 32)
            return false;
    }
    return true;
}

QString TLoadRel::LoadRel(TComponent *F, const QString &Path)
{
    const QString headerPath = filePath(Path, QStringLiteral("CABREL.XML"));

    // The header decides the storage kind for the whole load.
    StorageKind kind = StorageKind::C;
    TDataSet *header = nullptr;
    auto *clientHeader = new TClientDataSet(F);
    try {
        clientHeader->loadFromFile(headerPath);
        clientHeader->open();
        header = clientHeader;
    } catch (const std::exception &) {
        // Not a client-dataset packet: the FireDAC table is the second attempt.
        kind = StorageKind::F;
        auto *table = new TFDMemTable(F);
        table->loadFromFile(headerPath);
        table->open();
        header = table;
    }

    NomeRelatorio = header->fieldAsString(QStringLiteral("REPORTTITLE"));

    TDataSet *list = createDataSet(kind, F);
    const QString reportName = header->fieldAsString(QStringLiteral("reportname"));
    list->loadFromFile(filePath(Path, upperAscii(reportName) + QStringLiteral("PIPE.XML")));
    list->open();

    refuseComponentsInUse(*list);

    // Clearing pass: pipeline forms named by this list go, with all they own.
    for (list->first(); !list->eof(); list->next()) {
        if (TComponent *form =
                Application().findComponent(list->fieldAsString(QStringLiteral("NAMEFORM"))))
            delete form;
    }
    list->first();

    TClientDataSet *structureReader = kind == StorageKind::C ? new TClientDataSet(F) : nullptr;

    for (; !list->eof(); list->next()) {
        const QString formName = list->fieldAsString(QStringLiteral("NAMEFORM"));
        TComponent *owner = F;
        if (!isBlank(formName)) {
            owner = Application().findComponent(formName);
            if (!owner) {
                auto *form = new TPipelineForm(&Application());
                form->setName(formName);
                owner = form;
            }
        }

        auto *pipeline = new TppDBPipeline(owner);
        pipeline->setName(list->fieldAsString(QStringLiteral("NAMEPIPELINE")));
        pipeline->setUserName(list->fieldAsString(QStringLiteral("USERPIPELINE")));

        TDataSet *dataSet = createDataSet(kind, owner);
        auto *dataSource = new TDataSource(owner);
        dataSource->setDataSet(dataSet);
        pipeline->setDataSource(dataSource);

        const bool isLogo = upperAscii(pipeline->userName()) == QLatin1String("LOGOTIPO");
        const QString dataFile =
            filePath(Path, list->fieldAsString(QStringLiteral("DATASET")) + QStringLiteral(".XML"));
        if (kind == StorageKind::C && !isLogo) {
            structureReader->loadStructureFromFile(dataFile);
            auto *client = static_cast<TClientDataSet *>(dataSet);
            client->assignFieldDefs(*structureReader);
            client->createDataSet();
        } else {
            dataSet->loadFromFile(dataFile);
        }
        if (!isLogo)
            dataSet->emptyDataSet();
        dataSet->open();
    }

    return filePath(Path, header->fieldAsString(QStringLiteral("reportname")) +
                              QStringLiteral(".RTM"));
}
