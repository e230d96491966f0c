#include "engine/ReportSource.h"

#include "component/Data.h"
#include "component/Pipeline.h"
#include "report/Report.h"

#include <QDate>
#include <QDateTime>

namespace engine {

ReportSource::ReportSource(report::ReportLayout layout)
    : m_layout(std::make_shared<const report::ReportLayout>(std::move(layout)))
{}

ReportSource ReportSource::withLayout(report::ReportLayout layout) const
{
    ReportSource copy = *this;
    copy.m_layout = std::make_shared<const report::ReportLayout>(std::move(layout));
    return copy;
}

ReportSource ReportSource::capture(const TppReport &report)
{
    ReportSource source(report.layout().clone());
    auto add = [&](const QString &componentName, const TppDBPipeline &pipeline) {
        for (const Pipeline &p : source.m_pipelines) {
            if (p.componentName.compare(componentName, Qt::CaseInsensitive) == 0)
                return;
        }
        datasets::DataSet data;
        if (pipeline.dataSource() && pipeline.dataSource()->dataSet())
            data = pipeline.dataSource()->dataSet()->data();
        source.setData(componentName, pipeline.userName(), std::move(data));
    };
    for (const auto &ref : report.layout().pipelineReferences()) {
        if (const TppDBPipeline *pipeline = report.pipelineFor(*ref.object))
            add(ref.componentName, *pipeline);
    }
    // Components that name their pipeline only by its user name find it
    // among the others the report can reach.
    for (const ReachablePipeline &r :
         reachablePipelines(report.templatePipelines(), report.owner()))
        add(r.pipeline->name(), *r.pipeline);
    return source;
}

void ReportSource::setData(const QString &componentName, const QString &userName,
                           datasets::DataSet data)
{
    auto shared = std::make_shared<const datasets::DataSet>(std::move(data));
    for (Pipeline &p : m_pipelines) {
        if (p.componentName.compare(componentName, Qt::CaseInsensitive) == 0) {
            p.userName = userName;
            p.data = shared;
            return;
        }
    }
    m_pipelines.push_back({componentName, userName, shared});
}

const datasets::DataSet *ReportSource::dataFor(const report::Object &o) const
{
    if (const report::Value *v = o.find("DataPipeline");
        v && v->type() == report::ValueType::Ident) {
        const QString name = v->toString();
        for (const Pipeline &p : m_pipelines) {
            if (p.componentName.compare(name, Qt::CaseInsensitive) == 0)
                return p.data.get();
        }
    }
    if (const report::Value *v = o.find("DataPipelineName"); v && v->isString()) {
        const QString name = v->toString();
        if (name.isEmpty())
            return nullptr;
        for (const Pipeline &p : m_pipelines) {
            if (p.userName.compare(name, Qt::CaseInsensitive) == 0)
                return p.data.get();
        }
    }
    return nullptr;
}

ReportSource ReportSource::withSampleRecords(int count) const
{
    ReportSource copy = *this;
    for (Pipeline &p : copy.m_pipelines) {
        if (p.data->recordCount() > 0 || p.data->fieldDefs().isEmpty())
            continue;
        datasets::DataSet data = *p.data;
        fillSampleRecords(data, count);
        p.data = std::make_shared<const datasets::DataSet>(std::move(data));
    }
    return copy;
}

void fillSampleRecords(datasets::DataSet &data, int count)
{
    using datasets::FieldType;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < count; ++i) {
        datasets::Record record;
        for (const datasets::FieldDef &def : data.fieldDefs()) {
            const int n = i + 1;
            QVariant v;
            switch (def.type) {
            case FieldType::String:
            case FieldType::WideString:
            case FieldType::FixedChar:
            case FieldType::FixedWideChar: {
                QString text = QStringLiteral("%1 %2").arg(def.name).arg(n);
                if (def.size > 0 && text.size() > def.size)
                    text = text.right(def.size);
                v = text;
                break;
            }
            case FieldType::Memo:
            case FieldType::WideMemo:
            case FieldType::FmtMemo:
                v = QStringLiteral("Texto de exemplo %1 do campo %2.").arg(n).arg(def.name);
                break;
            case FieldType::ShortInt:
            case FieldType::Byte:
            case FieldType::SmallInt:
            case FieldType::Word:
            case FieldType::Integer:
            case FieldType::LongWord:
            case FieldType::LargeInt:
            case FieldType::AutoInc:
                v = qint64(n);
                break;
            case FieldType::Single:
            case FieldType::Float:
            case FieldType::Extended:
                v = 1234.5 * n;
                break;
            case FieldType::Currency:
            case FieldType::BCD:
            case FieldType::FMTBcd:
                v = QString::number(1234.5 * n, 'f', 2);
                break;
            case FieldType::Boolean:
                v = i % 2 == 0;
                break;
            case FieldType::Date:
                v = today.addDays(-i);
                break;
            case FieldType::Time:
                v = QTime(8, 0).addSecs(i * 1800);
                break;
            case FieldType::DateTime:
            case FieldType::TimeStamp:
                v = QDateTime(today.addDays(-i), QTime(8, 0), Qt::UTC);
                break;
            default:
                break; // blobs and the like stay empty
            }
            record.append(v);
        }
        data.appendRecord(std::move(record));
    }
    data.open();
}

} // namespace engine
