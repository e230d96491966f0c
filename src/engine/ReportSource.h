#pragma once

// What pages are generated from: a copy of a report's layout and of the data
// behind its pipeline references. Capturing them keeps a preview valid after
// the report has been edited or destroyed.

#include "datasets/DataSet.h"
#include "report/ReportModel.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class TppReport;

namespace engine {

class ReportSource
{
public:
    explicit ReportSource(report::ReportLayout layout);

    // The report's layout and the records of every pipeline its references
    // are bound to.
    static ReportSource capture(const TppReport &report);

    const report::ReportLayout &layout() const { return *m_layout; }
    // The same pipelines over another layout.
    ReportSource withLayout(report::ReportLayout layout) const;

    // Data for the pipeline that references name `componentName` (as the
    // DataPipeline property spells it) and DataPipelineName `userName`.
    void setData(const QString &componentName, const QString &userName, datasets::DataSet data);

    // The data of an object's DataPipeline reference, or of its
    // DataPipelineName; null when it has neither or nothing is known for it.
    const datasets::DataSet *dataFor(const report::Object &o) const;

    struct Pipeline
    {
        QString componentName;
        QString userName;
        std::shared_ptr<const datasets::DataSet> data;
    };
    const std::vector<Pipeline> &pipelines() const { return m_pipelines; }

    // A copy in which every pipeline that has fields and no records gets
    // `count` made-up records, so that a layout can be looked at with data.
    ReportSource withSampleRecords(int count) const;
    // True for a copy made by withSampleRecords.
    bool sampleRecords() const { return m_sampleRecords; }

private:
    std::shared_ptr<const report::ReportLayout> m_layout;
    std::vector<Pipeline> m_pipelines;
    bool m_sampleRecords = false;
};

// How many made-up records an empty pipeline gets when a layout is looked at
// with sample data, unless told otherwise.
inline constexpr int kSampleRecordCount = 25;

// What the layout asks of a field's made-up values: the display format of an
// element showing it, and the type of a bar code encoding it.
struct SampleHint
{
    QString displayFormat;
    QByteArray barcodeType; // empty when no bar code shows the field
    bool checkDigit = false;
};
// By field name, lower case.
using SampleHints = QHash<QString, SampleHint>;

// Made-up records for a dataset's fields (text, numbers, dates...). Text that
// an edit mask shows gets a character of the right kind for each of the
// mask's places; text that a bar code shows gets a value its type encodes.
void fillSampleRecords(datasets::DataSet &data, int count, const SampleHints &hints = {});

// A value that fills the places of an edit mask ("00000-000;0;_"): digits,
// letters or either as the mask asks, with the literals when the mask keeps
// them. `seed` varies the characters from one record to the next.
QString sampleMaskText(const QString &mask, int seed);

// The title a report stores for people to read: its Description, else its PDF
// title, else its document name; a value that only repeats the product's
// default ("Report") or the report's component name does not count. Empty
// when none is left.
QString reportTitle(const report::ReportLayout &layout);

} // namespace engine
