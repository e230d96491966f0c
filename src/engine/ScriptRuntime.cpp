/*
 * Runs the event code stored in a report layout while its pages are laid out, and serves as the
 * host the script modules call back into to read and change report objects. The constructor gives
 * every pipeline its code names, collects the Variable elements ordered by CalcOrder and calls
 * compile, which builds one script module per code module and binds each event handler to a slot
 * of its target object. The report, group, page and record hooks reset and recalculate variables
 * by their ResetType and CalcType and fire handlers; printing, getText and printed fire the
 * per-object events. get, set and getIndexed expose element properties, variable values and
 * current field values; notices gathers compile errors, run failures and script messages.
 */
#include "engine/ScriptRuntime.h"

#include "engine/RecordCursor.h"
#include "engine/ReportSource.h"
#include "engine/DisplayFormat.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

using report::Element;
using report::Object;
using report::ScriptNames;

namespace engine {

namespace {

// showMessage drops every message after the first 20.
constexpr int kMaxMessages = 20;

bool is(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The path must have exactly one segment, or two when b is given: {"Font","Size"} matches
// isPath(path, "Font", "Size") but not isPath(path, "Font").
bool isPath(const QStringList &path, const char *a, const char *b = nullptr)
{
    if (path.size() != (b ? 2 : 1))
        return false;
    return is(path.at(0), a) && (!b || is(path.at(1), b));
}

// Micrometres per unit of the report's Units (inches when not stored).
double micronsPerUnit(const QByteArray &units)
{
    // Any other or missing Units value counts as inches (25400 µm); utScreenPixels assumes 96 per
    // inch, about 264.6 µm each.
    if (units == "utMillimeters")
        return 1000.0;
    if (units == "utMMThousandths")
        return 1.0;
    if (units == "utScreenPixels")
        return 25400.0 / 96.0;
    if (units == "utPrinterPixels")
        return 25400.0 / 600.0;
    if (units == "utPoints")
        return 25400.0 / 72.0;
    return 25400.0;
}

script::Value initialValueOf(const QByteArray &dataType)
{
    // Date and time types start null; variableText relies on this null initial to recognise them.
    // Unknown DataTypes start as an empty string.
    if (dataType == "dtInteger" || dataType == "dtLongint")
        return script::Value::fromInt(0);
    if (dataType == "dtSingle" || dataType == "dtDouble" || dataType == "dtExtended")
        return script::Value::fromDouble(0);
    if (dataType == "dtCurrency")
        return script::Value::fromCurrencyScaled(0);
    if (dataType == "dtBoolean")
        return script::Value::fromBool(false);
    if (dataType == "dtDate" || dataType == "dtTime" || dataType == "dtDateTime")
        return script::Value::null();
    return script::Value::fromString(QString());
}

// A field value with its real type: Currency and BCD as exact amounts, NULL
// text as ''.
script::Value fieldValueOf(const datasets::FieldDef &def, const QVariant &v)
{
    using datasets::FieldType;
    // NULL gives '' only for these text and memo types; every other type gives a null value.
    const bool text = def.type == FieldType::String || def.type == FieldType::WideString ||
                      def.type == FieldType::FixedChar || def.type == FieldType::FixedWideChar ||
                      def.type == FieldType::Memo;
    if (!v.isValid() || v.isNull())
        return text ? script::Value::fromString(QString()) : script::Value::null();
    // Currency and BCD pass through double before becoming a currency amount.
    if (def.type == FieldType::Currency || def.type == FieldType::BCD)
        return script::Value::fromCurrency(v.toDouble());
    return script::Value::fromVariant(v);
}

bool isBand(const Object &o)
{
    return report::bandKindOfClass(o.className) != report::BandKind::Unknown;
}

} // namespace

ScriptRuntime::ScriptRuntime(report::ReportLayout &layout, const ReportSource &source,
                             const RecordCursor &records)
    : m_layout(layout), m_records(records)
{
    // Converts stored micrometres into report units: with utMillimeters this is 0.001, so a width
    // of 25400 µm reads as 25.4.
    m_unitsPerMicron = 1.0 / micronsPerUnit(report::identOf(layout.root(), "Units", "utInches"));
    QStringList pipelineNames;
    std::vector<const datasets::DataSet *> pipelineData;
    for (const ReportSource::Pipeline &p : source.pipelines()) {
        // A pipeline can have several code names; pipelineNames and pipelineData stay parallel, so
        // a name's position gives its data.
        for (const QString &name : report::pipelineCodeNames(p.componentName, p.userName)) {
            pipelineNames << name;
            pipelineData.push_back(p.data.get());
        }
    }
    m_names = std::make_unique<ScriptNames>(layout.root(), pipelineNames);
    const auto &targets = m_names->targets();
    // Starts past the end and drops to the first pipeline target. m_pipelines is filled in target
    // order, and getIndexed maps a target id to its entry by subtracting m_firstPipeline.
    m_firstPipeline = int(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (targets[i].kind == ScriptNames::Kind::Pipeline) {
            m_firstPipeline = std::min(m_firstPipeline, int(i));
            const qsizetype k = pipelineNames.indexOf(targets[i].name);
            m_pipelines.push_back({pipelineData[std::size_t(k)], targets[i].name, {}});
        }
    }
    // Returning true keeps the traversal going; only Variable elements that are element objects
    // are collected.
    layout.root().forEach([&](const Object &o) {
        if (report::elementKindOfClass(o.className) != report::ElementKind::Variable ||
            !report::isElementObject(o))
            return true;
        Variable v;
        v.object = &o;
        // The owning report lets the per-report resets and calculations touch only that report's
        // variables.
        v.report = report::reportOf(&o);
        v.initial = initialValueOf(report::identOf(o, "DataType", "dtString"));
        v.value = v.initial;
        v.calcType = report::identOf(o, "CalcType", "veTraversal");
        v.resetType = report::identOf(o, "ResetType", "veReportStart");
        v.calcComponent = report::identOf(o, "CalcComponent");
        v.resetComponent = report::identOf(o, "ResetComponent");
        v.calcOrder = report::intOf(o, "CalcOrder", 0);
        const report::ConstElement e(&o);
        v.displayFormat = e.displayFormat();
        v.blankWhenZero = e.blankWhenZero();
        m_variables.push_back(std::move(v));
        return true;
    });
    // stable_sort keeps tree order among equal CalcOrder values, so calcWhere calculates lower
    // CalcOrder first.
    std::stable_sort(
        m_variables.begin(), m_variables.end(),
        [](const Variable &a, const Variable &b) { return a.calcOrder < b.calcOrder; });
    // The index is built after sorting, since sorting moves the variables.
    for (std::size_t i = 0; i < m_variables.size(); ++i)
        m_variableIndex.emplace(m_variables[i].object, i);
    compile();
}

ScriptRuntime::~ScriptRuntime() = default;

bool ScriptRuntime::hasPrograms(const report::ReportLayout &layout)
{
    bool found = false;
    // Traversal stops at the first hit: a program-info object counts outright, a code module only
    // when its ProgramStream holds more than one byte.
    layout.root().forEach([&](const Object &o) {
        if (report::isProgramInfo(o))
            found = true;
        else if (report::isCodeModule(o))
            found = o.value("ProgramStream").bytes().size() > 1;
        return !found;
    });
    return found;
}

void ScriptRuntime::compile()
{
    // The position in this list is the slot a handler gets in its object's bound array, the same
    // slot fire reads for an Event value.
    auto eventOf = [](const QString &name) -> int {
        static const char *const kNames[] = {"OnPrint",    "OnGetText",   "OnCalc",   "BeforePrint",
                                             "AfterPrint", "OnStartPage", "OnEndPage"};
        for (int i = 0; i < EventCount; ++i) {
            if (is(name, kNames[i]))
                return i;
        }
        return -1;
    };
    for (const report::CodeModule &m : report::codeModules(m_layout.root())) {
        const QString reportName = m.report ? report::reportDisplayName(*m.report) : QString();
        const QString prefix =
            m.report && report::isChildReport(*m.report)
                ? QCoreApplication::translate("engine", "Sub-report %1: ").arg(reportName)
                : QString();
        if (!m.error.isEmpty() || m.programs.empty()) // damaged code: see layoutNotices
            continue;
        auto module = std::make_unique<script::Module>(*this);
        module->setLimits(kMaxSteps, kMaxDepth);
        QString declarations;
        // Non-event programs are joined, CRLF-separated, into one block added before any handler
        // of the module.
        for (const report::Program &p : m.programs) {
            if (!p.isEventHandler())
                declarations += p.source + QStringLiteral("\r\n");
        }
        script::Diagnostic d;
        if (!declarations.isEmpty() && !module->addDeclarations(declarations, &d)) {
            m_compileNotices << prefix + QCoreApplication::translate(
                                             "engine", "declarations: line %1, column %2: %3. The "
                                                       "code of this report is not run.")
                                             .arg(d.line)
                                             .arg(d.column)
                                             .arg(d.message);
            // A declaration error drops the whole module: none of its handlers is bound and the
            // module is not kept.
            continue;
        }
        for (const report::Program &p : m.programs) {
            if (!p.isEventHandler())
                continue;
            const QString where = p.componentName + u'.' + p.eventName;
            const int event = eventOf(p.eventName);
            const int target = m_names->resolve(p.componentName);
            Object *o = target >= 0 ? objectOf(target) : nullptr;
            // A known component with an unknown event name gets the "not run in the preview"
            // notice; an unresolvable component gets the "does not exist" notice.
            if (event < 0 || !o) {
                m_compileNotices
                    << prefix +
                           (o ? QCoreApplication::translate(
                                    "engine", "%1: this event is not run in the preview.")
                              : QCoreApplication::translate(
                                    "engine",
                                    "%1: the component '%2' does not exist; the event is not run."))
                               .arg(where, p.componentName);
                continue;
            }
            d = {};
            const int index = module->addProgram(p.source, &d);
            if (index < 0) {
                report::ScriptError e{m.report, p.componentName, p.eventName,
                                      d.line,   d.column,        d.message};
                m_compileNotices << prefix + e.text() +
                                        QCoreApplication::translate("engine",
                                                                    " (the event is not run)");
                continue;
            }
            Handler h;
            h.module = module.get();
            h.program = index;
            h.reportName = prefix;
            h.component = p.componentName;
            h.event = p.eventName;
            // An object's first handler fills all its slots with -1, meaning no handler. A later
            // handler for the same object and event overwrites the slot.
            auto [it, fresh] = m_bound.try_emplace(o);
            if (fresh)
                it->second.fill(-1);
            it->second[std::size_t(event)] = int(m_handlers.size());
            m_handlers.push_back(std::move(h));
        }
        // Kept alive for the whole run, because each Handler holds a raw pointer to its module.
        m_modules.push_back(std::move(module));
    }
}

QStringList ScriptRuntime::notices() const
{
    // Compile notices come first, then one line per handler that failed, then the script's
    // messages.
    QStringList out = m_compileNotices;
    for (const Handler &h : m_handlers) {
        if (h.failures == 0)
            continue;
        out << h.reportName +
                   (h.failures == 1
                        ? QCoreApplication::translate("engine", "%1.%2: error while running: %3")
                              .arg(h.component, h.event, h.firstFailure)
                        : QCoreApplication::translate(
                              "engine", "%1.%2: error while running (%3 times); the first: %4")
                              .arg(h.component, h.event)
                              .arg(h.failures)
                              .arg(h.firstFailure));
    }
    for (const QString &m : m_messages)
        out << QCoreApplication::translate("engine", "Message from the code: %1").arg(m);
    return out;
}

int ScriptRuntime::handlerOf(const Object &o, Event event) const
{
    const auto it = m_bound.find(&o);
    return it == m_bound.end() ? -1 : it->second[std::size_t(event)];
}

void ScriptRuntime::fire(const Object &o, Event event, std::vector<script::Value> &args)
{
    const int index = handlerOf(o, event);
    if (index < 0)
        return;
    Handler &h = m_handlers[std::size_t(index)];
    script::Diagnostic d;
    // A failing call does not stop generation: the first failure's position and message are kept,
    // later ones only counted.
    if (h.module->call(h.program, args, &d))
        return;
    if (h.failures++ == 0)
        h.firstFailure = QCoreApplication::translate("engine", "line %1, column %2: %3")
                             .arg(d.line)
                             .arg(d.column)
                             .arg(d.message);
}

void ScriptRuntime::printing(const Object &o)
{
    std::vector<script::Value> none;
    // Bands get BeforePrint, every other object OnPrint.
    fire(o, isBand(o) ? BeforePrint : OnPrint, none);
}

void ScriptRuntime::printed(const Object &o)
{
    std::vector<script::Value> none;
    fire(o, AfterPrint, none);
}

void ScriptRuntime::getText(const Object &o, QString &text)
{
    // Without an OnGetText handler the text is left as it is and no argument is built.
    if (handlerOf(o, OnGetText) < 0)
        return;
    m_args.assign(1, script::Value::fromString(text));
    fire(o, OnGetText, m_args);
    // Whatever the argument holds after the call replaces the text, including after a failed call.
    text = m_args[0].toString();
}

QString ScriptRuntime::variableText(const Object &variable)
{
    const auto it = m_variableIndex.find(&variable);
    if (it == m_variableIndex.end())
        return {};
    const Variable &var = m_variables[it->second];
    const script::Value &v = var.value;
    if (v.isNull() || v.isEmpty())
        return {};
    const QString &format = var.displayFormat;
    // The variable's DataType says how its value prints.
    const script::Value::Type type = var.initial.type();
    bool ok = true;
    if (type == script::Value::Type::Null) { // date and time types
        const double when = v.toDateTimeValue(&ok);
        if (!ok)
            return v.toString();
        const script::Value date = script::Value::fromDateTime(when);
        return format.isEmpty() ? date.toString() : formatDateTime(format, date.toDateTime());
    }
    if (type == script::Value::Type::Integer || type == script::Value::Type::Double ||
        type == script::Value::Type::Currency) {
        const double x = v.toDouble(&ok);
        if (!ok)
            return v.toString();
        // With BlankWhenZero, e.g. a dtCurrency variable holding 0 prints as empty text.
        if (var.blankWhenZero && x == 0)
            return {};
        return format.isEmpty() ? v.toString() : formatFloat(format, x);
    }
    return v.toString();
}

void ScriptRuntime::calc(Variable &v)
{
    if (handlerOf(*v.object, OnCalc) < 0)
        return;
    // OnCalc receives the current value as its one argument, and the variable keeps whatever that
    // argument holds after the call.
    m_args.assign(1, v.value);
    fire(*v.object, OnCalc, m_args);
    v.value = m_args[0];
}

void ScriptRuntime::calcWhere(const QByteArray &calcType, const Object *report, const Object *group)
{
    for (Variable &v : m_variables) {
        // A null report matches variables of every report; a group also requires CalcComponent to
        // name it, in any case.
        if (v.calcType != calcType || (report && v.report != report))
            continue;
        if (group && v.calcComponent.compare(group->name, Qt::CaseInsensitive) != 0)
            continue;
        calc(v);
    }
}

void ScriptRuntime::resetWhere(const QByteArray &resetType, const Object *report,
                               const Object *group)
{
    for (Variable &v : m_variables) {
        if (v.resetType != resetType || (report && v.report != report))
            continue;
        if (group && v.resetComponent.compare(group->name, Qt::CaseInsensitive) != 0)
            continue;
        // Resetting restores the initial value of the variable's DataType.
        v.value = v.initial;
    }
}

void ScriptRuntime::reportStarts(const Object &report)
{
    // Reset comes before the root's BeforePrint and calculation after it, so that handler sees
    // reset values; sub-reports only reset and calculate.
    resetWhere("veReportStart", &report, nullptr);
    if (&report == &m_layout.root()) {
        std::vector<script::Value> none;
        fire(report, BeforePrint, none);
    }
    calcWhere("veReportStart", &report, nullptr);
}

void ScriptRuntime::traversed(const Object &report)
{
    calcWhere("veTraversal", &report, nullptr);
}

void ScriptRuntime::groupStarts(const Object &group)
{
    // The group's parent is taken as its report, so only that report's variables are touched.
    const Object *report = group.parent();
    resetWhere("veGroupStart", report, &group);
    calcWhere("veGroupStart", report, &group);
}

void ScriptRuntime::groupEnds(const Object &group)
{
    const Object *report = group.parent();
    // Calculation runs before the reset, so veGroupEnd variables are calculated over the ending
    // group before being cleared.
    calcWhere("veGroupEnd", report, &group);
    resetWhere("veGroupEnd", report, &group);
}

void ScriptRuntime::reportEnds(const Object &report)
{
    calcWhere("veReportEnd", &report, nullptr);
    if (&report == &m_layout.root()) {
        std::vector<script::Value> none;
        fire(report, AfterPrint, none);
    }
}

void ScriptRuntime::pageStarts(int pageNo, int absolutePageNo)
{
    // Stored for scripts that read the report's PageNo and AbsolutePageNo.
    m_pageNo = pageNo;
    m_absolutePageNo = absolutePageNo;
    resetWhere("vePageStart", nullptr, nullptr);
    calcWhere("vePageStart", nullptr, nullptr);
    std::vector<script::Value> none;
    fire(m_layout.root(), OnStartPage, none);
}

void ScriptRuntime::pageEnds()
{
    calcWhere("vePageEnd", nullptr, nullptr);
    std::vector<script::Value> none;
    fire(m_layout.root(), OnEndPage, none);
    // The reset follows OnEndPage, so that handler still sees the page's values.
    resetWhere("vePageEnd", nullptr, nullptr);
}

// -- host

Object *ScriptRuntime::objectOf(int id) const
{
    const auto &targets = m_names->targets();
    if (id < 0 || std::size_t(id) >= targets.size())
        return nullptr;
    // The targets point into this generation's own copy of the layout.
    return const_cast<Object *>(targets[std::size_t(id)].object);
}

int ScriptRuntime::resolve(const QString &name) const
{
    return m_names->resolve(name);
}

bool ScriptRuntime::exists(int id, const QStringList &path) const
{
    return m_names->exists(id, path);
}

bool ScriptRuntime::get(int id, const QStringList &path, script::Value &out, QString &error)
{
    const auto &targets = m_names->targets();
    if (id < 0 || std::size_t(id) >= targets.size())
        return false;
    const ScriptNames::Target &t = targets[std::size_t(id)];
    // A report offers only PageNo and AbsolutePageNo; any other path, like any path of a pipeline,
    // falls through to the unknown label.
    if (t.kind == ScriptNames::Kind::Report) {
        if (isPath(path, "PageNo")) {
            out = script::Value::fromInt(m_pageNo);
            return true;
        }
        if (isPath(path, "AbsolutePageNo")) {
            out = script::Value::fromInt(m_absolutePageNo);
            return true;
        }
    } else if (t.kind == ScriptNames::Kind::Band) {
        if (isPath(path, "Visible")) {
            out = script::Value::fromBool(report::ConstBand(t.object).visible());
            return true;
        }
    } else if (t.kind != ScriptNames::Kind::Pipeline) {
        const Element e(objectOf(id));
        if (t.kind == ScriptNames::Kind::Variable && isPath(path, "Value")) {
            // A variable's Value is its runtime value, not anything stored on the element.
            out = m_variables[m_variableIndex.at(t.object)].value;
            return true;
        }
        // Geometry is stored in micrometres and returned in report units.
        const report::UmRect r = e.rect();
        const report::Font f = e.font();
        if (isPath(path, "Visible"))
            out = script::Value::fromBool(e.visible());
        else if (isPath(path, "Caption"))
            out = script::Value::fromString(e.text());
        else if (isPath(path, "Left"))
            out = script::Value::fromDouble(r.left * m_unitsPerMicron);
        else if (isPath(path, "Top"))
            out = script::Value::fromDouble(r.top * m_unitsPerMicron);
        else if (isPath(path, "Width"))
            out = script::Value::fromDouble(r.width * m_unitsPerMicron);
        else if (isPath(path, "Height"))
            out = script::Value::fromDouble(r.height * m_unitsPerMicron);
        else if (isPath(path, "Color"))
            out = script::Value::fromInt(e.color().value);
        else if (isPath(path, "Transparent"))
            out = script::Value::fromBool(e.transparent());
        else if (isPath(path, "Font", "Name"))
            out = script::Value::fromString(f.name);
        else if (isPath(path, "Font", "Size"))
            out = script::Value::fromInt(f.size);
        else if (isPath(path, "Font", "Color"))
            out = script::Value::fromInt(f.color.value);
        else if (isPath(path, "Font", "Style"))
            out = script::Value::fromSet((f.bold ? 1u << script::fsBold : 0u) |
                                         (f.italic ? 1u << script::fsItalic : 0u) |
                                         (f.underline ? 1u << script::fsUnderline : 0u) |
                                         (f.strikeOut ? 1u << script::fsStrikeOut : 0u));
        else
            goto unknown;
        return true;
    }
unknown:
    error = QCoreApplication::translate("engine", "the property '%1' of '%2' cannot be read")
                .arg(path.join(u'.'), t.name);
    return false;
}

bool ScriptRuntime::set(int id, const QStringList &path, const script::Value &value, QString &error)
{
    const auto &targets = m_names->targets();
    if (id < 0 || std::size_t(id) >= targets.size())
        return false;
    const ScriptNames::Target &t = targets[std::size_t(id)];
    Object *o = objectOf(id);
    bool ok = true;
    auto number = [&] { return value.toDouble(&ok); };
    // Report units back to micrometres, rounded: with inches 1.5 becomes 38100.
    auto microns = [&] { return int(std::lround(number() / m_unitsPerMicron)); };
    if (t.kind == ScriptNames::Kind::Band && isPath(path, "Visible")) {
        report::setProperty(*o, "Visible", report::Value::boolean(value.toBool(&ok)));
    } else if (t.kind == ScriptNames::Kind::Variable && isPath(path, "Value")) {
        // A variable's value is stored directly and is not added to m_changed.
        m_variables[m_variableIndex.at(t.object)].value = value;
        return true;
    } else if (t.kind == ScriptNames::Kind::Element || t.kind == ScriptNames::Kind::Variable) {
        const Element e(o);
        report::UmRect r = e.rect();
        report::Font f = e.font();
        if (isPath(path, "Visible")) {
            const bool on = value.toBool(&ok);
            if (ok)
                e.setVisible(on);
        } else if (isPath(path, "Caption")) {
            e.setText(value.toString(&ok));
        } else if (isPath(path, "Left") || isPath(path, "Top") || isPath(path, "Width") ||
                   isPath(path, "Height")) {
            // Only the named side changes; the rectangle is written back only when the value
            // converted.
            const int v = microns();
            int &field = is(path[0], "Left")    ? r.left
                         : is(path[0], "Top")   ? r.top
                         : is(path[0], "Width") ? r.width
                                                : r.height;
            field = v;
            if (ok)
                e.setRect(r);
        } else if (isPath(path, "Color")) {
            const qint64 c = value.toInt(&ok);
            if (ok)
                e.setColor(report::TColor{qint32(c)});
        } else if (isPath(path, "Transparent")) {
            const bool on = value.toBool(&ok);
            if (ok)
                e.setTransparent(on);
        } else if (path.size() == 2 && is(path[0], "Font")) {
            if (is(path[1], "Name")) {
                f.name = value.toString(&ok);
            } else if (is(path[1], "Size")) {
                f.size = int(value.toInt(&ok));
            } else if (is(path[1], "Color")) {
                f.color = report::TColor{qint32(value.toInt(&ok))};
            } else if (is(path[1], "Style")) {
                const quint64 bits = value.toSet(&ok);
                f.bold = bits & (1u << script::fsBold);
                f.italic = bits & (1u << script::fsItalic);
                f.underline = bits & (1u << script::fsUnderline);
                f.strikeOut = bits & (1u << script::fsStrikeOut);
            } else {
                goto unknown;
            }
            if (ok)
                e.setFont(f);
        } else {
            goto unknown;
        }
    } else {
        goto unknown;
    }
    // A failed conversion reports the value's type name with the target and property.
    if (!ok) {
        error = QCoreApplication::translate("engine", "invalid value %1 for '%2.%3'")
                    .arg(value.typeName(), t.name, path.join(u'.'));
        return false;
    }
    // Each successful change appends its object, once per call.
    m_changed.push_back(o);
    return true;
unknown:
    error = QCoreApplication::translate("engine", "the property '%1' of '%2' cannot be changed")
                .arg(path.join(u'.'), t.name);
    return false;
}

bool ScriptRuntime::getIndexed(int id, const QStringList &path, const script::Value &index,
                               script::Value &out, QString &error)
{
    const auto &targets = m_names->targets();
    // Indexed reads work only on pipeline targets, with an empty path or FieldValues.
    if (id < 0 || std::size_t(id) >= targets.size() ||
        targets[std::size_t(id)].kind != ScriptNames::Kind::Pipeline ||
        !(path.isEmpty() || isPath(path, "FieldValues"))) {
        error = QCoreApplication::translate("engine", "indexed reading is not supported");
        return false;
    }
    PipelineRef &p = m_pipelines[std::size_t(id - m_firstPipeline)];
    const QString field = index.toString();
    // Column lookups are cached per pipeline and field name, including -1 for unknown fields and
    // for pipelines without data.
    auto cached = p.columns.constFind(field);
    if (cached == p.columns.constEnd())
        cached = p.columns.insert(field, p.data ? p.data->fieldIndex(field) : -1);
    const int column = *cached;
    if (column < 0) {
        error = QCoreApplication::translate("engine", "the field '%1' does not exist in '%2'")
                    .arg(field, p.name);
        return false;
    }
    // The cursor's current row for this dataset; a row out of range gives the field's NULL value,
    // '' for text.
    const int row = m_records.row(p.data);
    const datasets::FieldDef &def = p.data->fieldDefs().at(column);
    out = row >= 0 && row < p.data->recordCount()
              ? fieldValueOf(def, p.data->record(row).at(column))
              : fieldValueOf(def, QVariant());
    return true;
}

void ScriptRuntime::showMessage(const QString &text)
{
    // Messages past kMaxMessages are dropped without notice.
    if (m_messages.size() < kMaxMessages)
        m_messages << text;
}

} // namespace engine
