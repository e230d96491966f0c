#pragma once

// Inside the engine: one band laid out for the current records, with its
// elements measured, stretched and shifted. Not part of the library's API.
//
// Calls go one way, down: the run, the report body and the page composer call
// the layouter; it fires the template's events on the ScriptRuntime and asks
// for sub-reports' content through SubReports, which the run implements.
// Neither calls the layouter back: the records stand where the run's
// RecordCursor says, and what code changed comes as the runtime's list of
// changed objects, read again after each event.

#include "engine/ElementRender.h"
#include "engine/PageModel.h"
#include "engine/ReportSource.h"
#include "engine/TextMeasure.h"

#include <QDateTime>
#include <QSet>

#include <unordered_map>

namespace engine {

// A band (or a stack of bands) in its own coordinates: x from the band's
// left, y from its top.
struct Block
{
    std::vector<PageItem> items;
    int height = 0;
    // Heights at which the block may be cut between two pages without
    // cutting through a band of a sub-report, ascending.
    std::vector<int> breaks;

    void append(Block &&other, int dx, int dy);
};

// Moves every item of `items` by (dx, dy).
void translateItems(std::vector<PageItem> &items, int dx, int dy);

// Cuts `block` at `cut`: what lies above stays in `block`, the rest comes
// back with its y counted from the cut. Text is cut between lines; a text
// line that crosses the cut, and any image that does, go to the rest.
Block splitBlock(Block &block, int cut);

class RecordCursor;
class ScriptRuntime;
class SubReports;

class BandLayouter : public ValueSource
{
public:
    // What the layouter reads and calls during a run; without them (the
    // designer) every dataset stands at its first record, no code runs and
    // sub-reports print empty.
    struct Links
    {
        const RecordCursor *records = nullptr;
        ScriptRuntime *scripts = nullptr; // when the template has code
        SubReports *subReports = nullptr;
    };

    BandLayouter(const ReportSource &source, QDateTime printDateTime, Links links);
    BandLayouter(const ReportSource &source, QDateTime printDateTime);
    ~BandLayouter() override;

    // Components take their values from `values` instead of the data (the
    // designer's texts); null goes back to the data.
    void setValueSource(ValueSource *values);

    // Lays out a band of the report or of a child report, `width` wide.
    // `row` numbers the band among its kind (alternating backgrounds).
    Block layoutBand(const report::Object &band, int width, int row = 0);

    // Totals of the DBCalc elements of one report (not of its sub-reports).
    void accumulate(const report::Object &reportObject);
    // Restarts the totals that reset with `group` (every total of the
    // report when `group` is null).
    void resetTotals(const report::Object &reportObject, const report::Object *group);

    // A new page begins: repeated values show again.
    void pageStarted() { m_lastValues.clear(); }

    // The text a data-aware element shows for the current record.
    QString dataText(const report::ConstElement &e);
    // The raw value of an object's field (DataField on its pipeline) for the
    // current record; invalid when there is none.
    QVariant fieldValue(const report::Object &o, const QString &field,
                        const datasets::FieldDef **def = nullptr);

    const ReportSource &source() const { return m_source; }

    // What components show for the current records.
    Text text(const report::Element &e) override;
    QString mergeField(const report::Element &e, const QString &field,
                       const QString &displayFormat) override;
    std::shared_ptr<const QImage> image(const report::Element &e) override;
    bool checked(const report::Element &e) override;
    QString barcodeData(const report::Element &e) override;
    QDateTime printDateTime() const { return m_printDateTime; }

    // What could not be printed as laid out (bar codes a value does not fit),
    // once per component.
    const QStringList &notices() const { return m_render.notices(); }

private:
    struct Plan;
    struct Laid;
    const Plan &planFor(const report::ConstElement &e);
    // Reads again what code changed (after an event it may have written in).
    void readChanges();
    void afterCode();
    void fillPlan(Plan &p, const report::ConstElement &e);
    const datasets::DataSet *dataOf(const report::Object &o);
    struct Totals
    {
        double sum = 0;
        double min = 0;
        double max = 0;
        qint64 count = 0;
        QSet<QString> distinct;
    };

    Laid measure(const report::Element &e, int bandHeight, bool dynamicBand);
    void arrange(std::vector<Laid> &laid);
    void emitElement(const Laid &l, int bandGrowth, int bandHeight, int bandWidth, Block &out);
    std::shared_ptr<const QImage> imageFor(const report::Element &e);
    QString totalText(const report::Element &e);
    std::vector<const report::Object *> &calcsOf(const report::Object &reportObject);

    const ReportSource &m_source;
    QDateTime m_printDateTime;
    ElementRenderer m_render;
    const RecordCursor &m_records;
    ScriptRuntime *m_scripts;
    SubReports *m_subReports;
    std::unordered_map<const report::Object *, int> m_fieldIndex;
    std::unordered_map<const void *, std::shared_ptr<const QImage>> m_images;
    std::unordered_map<const report::Object *, Totals> m_totals;
    std::unordered_map<const report::Object *, std::vector<const report::Object *>> m_calcs;
    std::unordered_map<const report::Object *, QString> m_lastValues;
    std::unordered_map<const report::Object *, std::unique_ptr<Plan>> m_plans;
    std::unordered_map<const report::Object *, const datasets::DataSet *> m_dataOf;
};


} // namespace engine
