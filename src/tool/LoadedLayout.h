#pragma once

#include "datasets/DataSet.h"

#include <QChar>
#include <QString>

#include <vector>

class TForm;
class TppDBPipeline;
class TppReport;

namespace tool {

struct PipelineInfo
{
    QString form; // empty on the host form
    const TppDBPipeline *pipeline = nullptr;
    QString datasetFile;
};

// An unpacked layout loaded as a design run loads it: the pipelines on a host
// form owned by the application, and on the pipeline forms the list names.
// Their datasets hold the structure only, but for the logo's rows.
class LoadedLayout
{
public:
    explicit LoadedLayout(const QString &folderArgument);
    ~LoadedLayout();
    LoadedLayout(const LoadedLayout &) = delete;
    LoadedLayout &operator=(const LoadedLayout &) = delete;

    // Reads every row of each pipeline's dataset file into its dataset.
    void loadAllRows();
    // A report on the host form with the template loaded. Throws Error when
    // the template file is missing or unreadable.
    TppReport &loadTemplate();

    TForm *host = nullptr;
    QString folder;
    QString templatePath;
    QString title;
    QString reportName;
    QChar storageKind;
    std::vector<PipelineInfo> pipelines; // in list order

private:
    datasets::DataSet readDescriptor(const QString &path) const;
};

// The records behind a pipeline; null when it has no dataset.
const datasets::DataSet *pipelineData(const TppDBPipeline &pipeline);

} // namespace tool
