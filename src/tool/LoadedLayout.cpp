/*
 * Loads an unpacked layout folder the way a design run does. The constructor first requires the
 * CABREL.XML header. It then creates a host form owned by the application and runs TLoadRel on it.
 * Next it reads the header and the pipeline list, and finds each pipeline the loader built.
 * storageKind is decided from the host's components before any descriptor is read, because
 * readDescriptor picks its reader by it. loadAllRows and loadTemplate work on the loaded state
 * afterwards. The destructor calls Application().destroyComponents().
 */
#include "tool/LoadedLayout.h"

#include "component/Data.h"
#include "component/Forms.h"
#include "component/Pipeline.h"
#include "layout/LoadRel.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "reportcomponent/Report.h"
#include "tool/Cli.h"
#include "tool/Progress.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tool {

namespace {

const QString kHostFormName = QStringLiteral("frmabrelayout");

} // namespace

LoadedLayout::LoadedLayout(const QString &folderArgument)
{
    folder = layoutFolder(folderArgument);
    // The presence of CABREL.XML is the test for an unpacked layout. It is checked before any form
    // is created, so a wrong folder fails without building anything.
    const QString headerPath = Platform::resolveFileName(folder, QStringLiteral("CABREL.XML"));
    if (!QFileInfo(headerPath).isFile())
        throw Error(QCoreApplication::translate(
                        "tool", "no header file CABREL.XML in %1: not an unpacked layout")
                        .arg(folder));

    host = new TForm(&Application());
    host->setName(kHostFormName);
    TLoadRel loader;
    // Progress lives inside the try, so it ends when loading finishes or throws. A loader Error is
    // rethrown with the folder name added in front of its message.
    try {
        Progress progress(QCoreApplication::translate("tool", "loading %1").arg(folder));
        templatePath = loader.LoadRel(host, folder);
    } catch (const Error &e) {
        throw Error(QCoreApplication::translate("tool", "cannot load the layout in %1: %2")
                        .arg(folder, e.message()));
    }
    title = loader.NomeRel();

    // The loader reads the header with the FireDAC table only when the client
    // dataset refused it, and that choice holds for the whole load.
    storageKind = QLatin1Char('C');
    for (TComponent *c : host->components()) {
        if (componentAs<TFDMemTable>(c))
            storageKind = QLatin1Char('F');
    }

    datasets::DataSet header = readDescriptor(headerPath);
    reportName = header.fieldAsString(QStringLiteral("reportname"));
    // The list file name is the report name passed through upperAscii, followed by PIPE.XML; a
    // name that becomes SALES gives SALESPIPE.XML.
    datasets::DataSet list = readDescriptor(
        Platform::resolveFileName(folder, upperAscii(reportName) + QStringLiteral("PIPE.XML")));
    for (list.first(); !list.eof(); list.next()) {
        const QString formName = list.fieldAsString(QStringLiteral("NAMEFORM"));
        // A blank NAMEFORM means the host form; any other value is looked up among the
        // application's components by name. If the form or the named pipeline is missing, an Error
        // naming the pipeline is thrown.
        const TComponent *owner = isBlank(formName) ? host : Application().findComponent(formName);
        const auto *pipeline = owner ? componentAs<TppDBPipeline>(owner->findComponent(
                                           list.fieldAsString(QStringLiteral("NAMEPIPELINE"))))
                                     : nullptr;
        if (!pipeline)
            throw Error(QCoreApplication::translate("tool", "the loader built no pipeline %1")
                            .arg(list.fieldAsString(QStringLiteral("NAMEPIPELINE"))));
        PipelineInfo info;
        info.form = owner == host ? QString() : owner->name();
        info.pipeline = pipeline;
        // The DATASET column holds the file name without its extension; ".XML" is appended and the
        // result is resolved inside the folder.
        info.datasetFile = Platform::resolveFileName(
            folder, list.fieldAsString(QStringLiteral("DATASET")) + QStringLiteral(".XML"));
        pipelines.push_back(info);
    }
}

// The reader is chosen by storageKind. The set is opened and placed on its first record, so
// fieldAsString reads the first row directly, as the header lookup does.
datasets::DataSet LoadedLayout::readDescriptor(const QString &path) const
{
    datasets::DataSet data = storageKind == QLatin1Char('C') ? datasets::readClientDataSetXml(path)
                                                             : datasets::readFireDacXml(path);
    data.open();
    data.first();
    return data;
}

// Returns null when the pipeline has no data source or the source has no dataset.
const datasets::DataSet *pipelineData(const TppDBPipeline &pipeline)
{
    const TDataSource *source = pipeline.dataSource();
    const TDataSet *dataSet = source ? source->dataSet() : nullptr;
    return dataSet ? &dataSet->data() : nullptr;
}

LoadedLayout::~LoadedLayout()
{
    Application().destroyComponents();
}

// Pipelines without a dataset are skipped. The first file that cannot be read ends the loop with
// an Error naming that file, and datasets loaded before it keep their rows.
void LoadedLayout::loadAllRows()
{
    Progress progress(QCoreApplication::translate("tool", "reading the data of %1").arg(folder));
    for (const PipelineInfo &info : pipelines) {
        const TDataSource *source = info.pipeline->dataSource();
        TDataSet *dataSet = source ? source->dataSet() : nullptr;
        if (!dataSet)
            continue;
        try {
            dataSet->loadFromFile(info.datasetFile);
        } catch (const Error &e) {
            throw Error(QCoreApplication::translate("tool", "cannot read the data of %1: %2")
                            .arg(info.datasetFile, e.message()));
        }
        dataSet->open();
    }
}

// Each call creates another report on the host form. FileName must be set before LoadFromFile,
// which loads from that path.
TppReport &LoadedLayout::loadTemplate()
{
    auto *report = new TppReport(host);
    report->setName(QStringLiteral("ppReport"));
    report->Template.FileName = templatePath;
    report->Template.LoadFromFile();
    return *report;
}

} // namespace tool
