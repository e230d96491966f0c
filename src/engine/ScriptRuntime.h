#pragma once

// Inside the engine: the template's code during one generation. Compiles the
// programs of every code module, fires their events where the run, the band
// layouter and the page composer call in, and gives code the report's
// components and pipelines. Property writes change this generation's own copy
// of the layout; the next generation starts again from the stored one.
//
// Calls go one way: the runtime calls nothing of the engine back. It reads the
// records where the run's RecordCursor stands, and lists the objects code
// changed; the band layouter takes that list after each event it fires.

#include "report/CodeModule.h"
#include "datasets/DataSet.h"
#include "report/ReportModel.h"
#include "script/Script.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class RecordCursor;
class ReportSource;

class ScriptRuntime : public script::Host
{
public:
    // Limits for runaway code: statements per event call, nested calls.
    static constexpr qint64 kMaxSteps = 2'000'000;
    static constexpr int kMaxDepth = 200;

    // `layout` is the generation's copy that is laid out; `records` says
    // which record of each pipeline code reads.
    ScriptRuntime(report::ReportLayout &layout, const ReportSource &source,
                  const RecordCursor &records);
    ~ScriptRuntime() override;

    // Whether a layout stores any program (empty modules do not count).
    static bool hasPrograms(const report::ReportLayout &layout);

    // Compile errors, then per event the run-time errors and their count,
    // then messages the code showed.
    QStringList notices() const;

    // Objects whose properties code changed since the last call, to be read
    // again before they are laid out.
    bool hasChanges() const { return !m_changed.empty(); }
    std::vector<const report::Object *> takeChanged() { return std::exchange(m_changed, {}); }

    // -- events
    void printing(const report::Object &o); // OnPrint of an element, BeforePrint of a band
    void printed(const report::Object &o);  // AfterPrint of a band
    void getText(const report::Object &o, QString &text);
    // The text of a variable: its value through its display format.
    QString variableText(const report::Object &variable);
    // The report or child report starts, a record of its pipeline is
    // reached, a group starts or ends, it ends.
    void reportStarts(const report::Object &report);
    void traversed(const report::Object &report);
    void groupStarts(const report::Object &group);
    void groupEnds(const report::Object &group);
    void reportEnds(const report::Object &report);
    void pageStarts(int pageNo, int absolutePageNo);
    void pageEnds();

    // -- script::Host
    int resolve(const QString &name) const override;
    bool exists(int id, const QStringList &path) const override;
    bool get(int id, const QStringList &path, script::Value &out, QString &error) override;
    bool set(int id, const QStringList &path, const script::Value &value, QString &error) override;
    bool getIndexed(int id, const QStringList &path, const script::Value &index, script::Value &out,
                    QString &error) override;
    void showMessage(const QString &text) override;

private:
    enum Event {
        OnPrint,
        OnGetText,
        OnCalc,
        BeforePrint,
        AfterPrint,
        OnStartPage,
        OnEndPage,
        EventCount
    };
    struct Handler
    {
        script::Module *module = nullptr;
        int program = -1;
        QString reportName, component, event;
        int failures = 0;
        QString firstFailure;
    };
    struct Variable
    {
        const report::Object *object = nullptr;
        const report::Object *report = nullptr;
        script::Value value;
        script::Value initial;
        QByteArray calcType, resetType;
        QByteArray calcComponent, resetComponent; // group names
        int calcOrder = 0;
        QString displayFormat;
        bool blankWhenZero = false;
    };
    struct PipelineRef
    {
        const datasets::DataSet *data = nullptr;
        QString name;
        QHash<QString, int> columns; // field name as code spells it -> index
    };

    void compile();
    void fire(const report::Object &o, Event event, std::vector<script::Value> &args);
    void calc(Variable &v);
    void calcWhere(const QByteArray &calcType, const report::Object *report,
                   const report::Object *group);
    void resetWhere(const QByteArray &resetType, const report::Object *report,
                    const report::Object *group);
    report::Object *objectOf(int id) const;
    int handlerOf(const report::Object &o, Event event) const;

    report::ReportLayout &m_layout;
    const RecordCursor &m_records;
    std::vector<const report::Object *> m_changed;
    std::unique_ptr<report::ScriptNames> m_names;
    std::vector<PipelineRef> m_pipelines; // by id - first pipeline id
    int m_firstPipeline = 0;
    std::vector<std::unique_ptr<script::Module>> m_modules;
    std::vector<Handler> m_handlers;
    std::unordered_map<const report::Object *, std::array<int, EventCount>> m_bound;
    std::vector<Variable> m_variables; // in CalcOrder
    std::unordered_map<const report::Object *, std::size_t> m_variableIndex;
    std::vector<script::Value> m_args; // reused for every call
    QStringList m_compileNotices;
    QStringList m_messages;
    // Bands are laid out before they are placed: what comes before the first
    // page opens goes on page 1.
    int m_pageNo = 1, m_absolutePageNo = 1;
    double m_unitsPerMicron = 1.0 / 25400.0;
};

} // namespace engine
