/*
 * Builds what pages are generated from: a shared, immutable copy of a layout plus one dataset per
 * pipeline, each held through a shared pointer, so copies made by withLayout and withSampleRecords
 * share whatever they do not replace. capture registers the pipelines bound to the layout's
 * references first, then the others the report can reach, keeping each component name once.
 * dataFor finds an object's data by its DataPipeline identifier (component name) before its
 * DataPipelineName (user name), both case-insensitively. For layouts without records,
 * withSampleRecords gathers display-format and bar-code hints from data-aware objects and
 * fillSampleRecords makes up values per field class from them.
 */
#include "engine/ReportSource.h"

#include "engine/Barcode.h"

#include "component/Data.h"
#include "component/Pipeline.h"
#include "datasets/FieldClass.h"
#include "reportcomponent/Report.h"

#include <QDate>
#include <QDateTime>

#include <map>

namespace engine {

// The layout goes into a shared const pointer, so copies of this source share one tree instead of
// duplicating it.
ReportSource::ReportSource(report::ReportLayout layout)
    : m_layout(std::make_shared<const report::ReportLayout>(std::move(layout)))
{}

ReportSource ReportSource::withLayout(report::ReportLayout layout) const
{
    // The copy shares every pipeline's data pointer; only its layout pointer is replaced, so this
    // source keeps its own layout.
    ReportSource copy = *this;
    copy.m_layout = std::make_shared<const report::ReportLayout>(std::move(layout));
    return copy;
}

ReportSource ReportSource::capture(const TppReport &report)
{
    ReportSource source(report.layout().clone());
    // The first registration of a component name wins, compared case-insensitively, so a pipeline
    // bound through a reference takes precedence over one met in the reachable-pipeline pass. A
    // pipeline without a data source or dataset is still registered, with an empty DataSet.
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
    // References for which the report finds no pipeline are skipped.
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
    // The dataset is replaced as a whole, never modified, so other sources that share the old
    // pointer keep their data.
    auto shared = std::make_shared<const datasets::DataSet>(std::move(data));
    for (Pipeline &p : m_pipelines) {
        // An entry with the same component name in any case is updated in place and keeps its
        // position; a new name is appended, so the order follows first registration.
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
    // Only an identifier-typed DataPipeline counts; when it names no known component, the search
    // falls through to DataPipelineName below.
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
        // An empty DataPipelineName gives null at once, without matching a pipeline whose user
        // name is empty.
        if (name.isEmpty())
            return nullptr;
        for (const Pipeline &p : m_pipelines) {
            if (p.userName.compare(name, Qt::CaseInsensitive) == 0)
                return p.data.get();
        }
    }
    return nullptr;
}

namespace {

// The hints of every data-aware object of the tree, by the data it shows.
void collectHints(const ReportSource &source, const report::Object &o,
                  std::map<const datasets::DataSet *, SampleHints> &hints)
{
    if (const report::Value *field = o.find("DataField"); field && field->isString()) {
        if (const datasets::DataSet *data = source.dataFor(o)) {
            // Hints are keyed by dataset pointer, then by lower-cased field name, so objects
            // spelling a field differently share one hint.
            SampleHint &hint = hints[data][field->toString().toLower()];
            // Only the first display format found for a field is kept; the bar-code settings below
            // are overwritten by each later bar code of the field.
            if (const report::Value *f = o.find("DisplayFormat");
                f && f->isString() && hint.displayFormat.isEmpty())
                hint.displayFormat = f->toString();
            if (report::isElementOfKind(o, report::ElementKind::DBBarCode)) {
                const report::ConstElement e(&o);
                hint.barcodeType = e.barCodeType();
                hint.checkDigit = e.calcCheckDigit();
            }
        }
    }
    for (const auto &child : o.children())
        collectHints(source, *child, hints);
}

// Which places of an edit mask take a character, and of what kind.
enum class MaskPlace { Literal, Digit, Letter, Any };

MaskPlace maskPlace(QChar c)
{
    switch (c.unicode()) {
    case '0':
    case '9':
    case '#':
        return MaskPlace::Digit;
    case 'L':
    case 'l':
        return MaskPlace::Letter;
    case 'A':
    case 'a':
    case 'C':
    case 'c':
        return MaskPlace::Any;
    default:
        return MaskPlace::Literal;
    }
}

// A string display format is an edit mask when it has a place to fill; number
// and date formats go to numbers and dates, never to text.
bool isEditMask(const QString &format)
{
    // Only the text before the first ';' holds places: "00000-000;0;_" checks "00000-000", whose
    // '0' makes it a mask. Formats like "#,##0" also pass, which is why this is consulted only for
    // text fields.
    const QString mask = format.section(u';', 0, 0);
    for (QChar c : mask) {
        if (maskPlace(c) != MaskPlace::Literal)
            return true;
    }
    return false;
}

} // namespace

QString sampleMaskText(const QString &mask, int seed)
{
    const QStringList parts = mask.split(u';');
    const QString places = parts.value(0);
    // A second section of "0" drops the literals; none, or any other value, keeps them. With
    // "00000-000;0;_" and seed 0 the eight digit places give "12345678" and the '-' is dropped.
    const bool keepLiterals = parts.size() < 2 || parts.at(1).trimmed() != QLatin1String("0");
    QString text;
    int filled = 0;
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QChar c = places.at(i);
        // A trailing backslash adds nothing; an escaped character is added only when literals are
        // kept, and it never counts as a place.
        if (c == u'\\') { // the next character is a literal
            if (++i < places.size() && keepLiterals)
                text += places.at(i);
            continue;
        }
        // These markers occupy no place and add no character.
        if (c == u'!' || c == u'>' || c == u'<')
            continue;
        // k grows with each filled place, so neighbouring places differ: digits cycle as (k+1)%10,
        // giving '1'...'9','0', and letters as 'A' + k%26; a larger seed shifts the whole value.
        const int k = seed + filled;
        switch (maskPlace(c)) {
        case MaskPlace::Digit:
            text += QChar(u'0' + (k + 1) % 10);
            ++filled;
            break;
        case MaskPlace::Letter:
        case MaskPlace::Any:
            text += QChar(u'A' + k % 26);
            ++filled;
            break;
        case MaskPlace::Literal:
            // Any character not listed as a place, such as '-' or '/', is a literal.
            if (keepLiterals)
                text += c;
            break;
        }
    }
    return text;
}

ReportSource ReportSource::withSampleRecords(int count) const
{
    std::map<const datasets::DataSet *, SampleHints> hints;
    // Hints are collected before copying; the copy shares the same dataset pointers, so the lookup
    // below still finds them.
    collectHints(*this, m_layout->root(), hints);
    ReportSource copy = *this;
    copy.m_sampleRecords = true;
    for (Pipeline &p : copy.m_pipelines) {
        // Pipelines that already have records, or have no field definitions, keep their shared
        // data unchanged.
        if (p.data->recordCount() > 0 || p.data->fieldDefs().isEmpty())
            continue;
        const auto found = hints.find(p.data.get());
        // The dataset is copied, filled and swapped in, so the original source keeps its empty
        // dataset.
        datasets::DataSet data = *p.data;
        fillSampleRecords(data, count, found == hints.end() ? SampleHints() : found->second);
        p.data = std::make_shared<const datasets::DataSet>(std::move(data));
    }
    return copy;
}

void fillSampleRecords(datasets::DataSet &data, int count, const SampleHints &hints)
{
    using datasets::FieldClass;
    using datasets::FieldType;
    // Dates are counted back from today, so the values change from day to day.
    const QDate today = QDate::currentDate();
    // What the layout asks of each field, and its bar-code value, looked up once.
    const QList<datasets::FieldDef> defs = data.fieldDefs();
    // fieldHints and codes run parallel to defs and are computed once, outside the record loop.
    std::vector<SampleHint> fieldHints;
    std::vector<QString> codes;
    for (const datasets::FieldDef &def : defs) {
        fieldHints.push_back(hints.value(def.name.toLower()));
        const SampleHint &hint = fieldHints.back();
        codes.push_back(
            hint.barcodeType.isEmpty()
                ? QString()
                : barcodeSampleValue(hint.barcodeType, hint.checkDigit, std::max(0, def.size)));
    }
    for (int i = 0; i < count; ++i) {
        datasets::Record record;
        for (qsizetype f = 0; f < defs.size(); ++f) {
            const datasets::FieldDef &def = defs.at(f);
            const SampleHint &hint = fieldHints[std::size_t(f)];
            const QString &code = codes[std::size_t(f)];
            const int n = i + 1;
            QVariant v;
            switch (datasets::fieldClass(def.type)) {
            case FieldClass::Text: {
                QString text;
                // A bar-code value wins over an edit mask, which wins over "<name> <n>", e.g.
                // "City 3" for the third record.
                if (!code.isEmpty())
                    text = code;
                else if (isEditMask(hint.displayFormat))
                    text = sampleMaskText(hint.displayFormat, i);
                else
                    text = QStringLiteral("%1 %2").arg(def.name).arg(n);
                // Long text keeps its right end: size 4 turns "Name 12" into "e 12".
                if (def.size > 0 && text.size() > def.size)
                    text = text.right(def.size);
                v = text;
                break;
            }
            case FieldClass::LongText:
                v = QStringLiteral("Texto de exemplo %1 do campo %2.").arg(n).arg(def.name);
                break;
            case FieldClass::Integer: {
                // A bar code of digits gets its sample number when the type keeps it whole.
                bool digits = false;
                const qint64 number = code.toLongLong(&digits);
                // The bar-code value is used only when it parses wholly as a qint64 and has no
                // leading zero, which an integer would lose; otherwise the record number n.
                v = digits && !code.startsWith(u'0') ? number : qint64(n);
                break;
            }
            case FieldClass::Float:
                // 1234.5, 2469, 3703.5 for records 1, 2, 3.
                v = 1234.5 * n;
                break;
            case FieldClass::Currency:
            case FieldClass::Decimal:
                // Kept as two-decimal strings, e.g. "1234.50" then "2469.00".
                v = QString::number(1234.5 * n, 'f', 2);
                break;
            case FieldClass::Boolean:
                // Alternates, starting with true for the first record.
                v = i % 2 == 0;
                break;
            case FieldClass::Date:
                v = today.addDays(-i);
                break;
            case FieldClass::Time:
                // Half-hour steps from 08:00: the third record (i = 2) gets 09:00; QTime::addSecs
                // wraps past midnight.
                v = QTime(8, 0).addSecs(i * 1800);
                break;
            case FieldClass::DateTime:
                // A time with an offset stays empty.
                if (def.type != FieldType::TimeStampOffset)
                    v = QDateTime(today.addDays(-i), QTime(8, 0), Qt::UTC);
                break;
            default:
                break; // blobs and the like stay empty
            }
            record.append(v);
        }
        data.appendRecord(std::move(record));
    }
    // The dataset is opened only after every record is appended.
    data.open();
}

QString reportTitle(const report::ReportLayout &layout)
{
    const report::Object &root = layout.root();
    // Properties are tried in this order; the first that survives the checks below is returned.
    for (const char *property : {"Description", "PDFSettings.Title", "PrinterSetup.DocumentName"}) {
        const QString title = root.value(property).toString().trimmed();
        // Titles equal to "Report" or to the root's name, in any case, are skipped, so a
        // Description of "Report" falls through to the PDF title.
        if (!title.isEmpty() && title.compare(QLatin1String("Report"), Qt::CaseInsensitive) != 0 &&
            title.compare(root.nameString(), Qt::CaseInsensitive) != 0)
            return title;
    }
    return {};
}

} // namespace engine
