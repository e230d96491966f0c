/*
 * Reads the code a template stores for its script. It decodes and re-encodes ProgramStream
 * records, collects Program entries from both stored forms of each code module, computes the edits
 * a component rename needs, builds the table of names scripts may use, and compile-checks every
 * program. codeModules catches each module's read errors on its own, so compileErrors reports
 * damaged modules and carries on. bindingRenames leaves damaged modules untouched. ScriptNames is
 * built once per check, and the compiler reaches it only through CompileHost, which answers name
 * questions and refuses every request for data.
 */
#include "report/CodeModule.h"

#include "platform/Error.h"
#include "report/ReportModel.h"
#include "report/ValueCodec.h"
#include "script/Script.h"

#include <QCoreApplication>

#include <optional>

namespace report {

namespace {

// Every value in a record is read at depth 0, so this limit applies only to nesting inside one
// value.
constexpr int kMaxDepth = 16;

QString damagedCode(qsizetype offset, const QString &what)
{
    return QCoreApplication::translate("report", "The code stored in the layout is damaged (byte "
                                                 "%1): %2.")
        .arg(offset)
        .arg(what);
}

// The program stream: records, each a list marker, the class name and
// name-value pairs up to 0x00; a final 0x00 ends the list.
std::vector<ProgramRecord> readRecords(const QByteArray &bytes)
{
    std::vector<ProgramRecord> records;
    // No bytes at all give no records without starting a reader; a lone 0x00 also gives none,
    // because the loop below never runs.
    if (bytes.isEmpty())
        return records;
    ValueReader in(bytes, kMaxDepth, damagedCode);
    while (in.peek() != 0) {
        // Each record must open with the List type byte; the same byte is what encodeProgramStream
        // writes before every record.
        if (in.byte() != quint8(ValueType::List))
            in.fail(QCoreApplication::translate("report", "a record without its start marker"));
        ProgramRecord r;
        r.className = in.value(0);
        if (!r.className.isString())
            in.fail(QCoreApplication::translate("report", "the record's class name is not text"));
        while (in.peek() != 0) {
            Property p;
            p.name = in.shortString();
            if (p.name.isEmpty())
                in.fail(QCoreApplication::translate("report", "a property without a name"));
            p.value = in.value(0);
            r.properties.push_back(std::move(p));
        }
        // Consumes the 0x00 that ends this record's properties; the skip after the outer loop
        // consumes the list's final 0x00.
        in.skip(1);
        records.push_back(std::move(r));
    }
    in.skip(1);
    // Anything after the list's end counts as damage, so a stream that decodes fully encodes back
    // to the same bytes.
    if (in.remaining() != 0)
        in.fail(QCoreApplication::translate("report", "bytes after the end of the list"));
    return records;
}

// Looks up each field as prefix + name with an exact, case-sensitive byte comparison, and the
// first match wins. For example, with prefix "raProgram." the source comes from
// "raProgram.Source". A field that is absent keeps the Program default, and EventID is taken only
// when it holds an integer.
Program programOf(const std::vector<Property> &props, QByteArrayView prefix)
{
    auto find = [&](const char *name) -> const Value * {
        const QByteArray full = prefix.toByteArray() + name;
        for (const Property &p : props) {
            if (p.name == full)
                return &p.value;
        }
        return nullptr;
    };
    Program program;
    if (const Value *v = find("ProgramName"))
        program.name = v->toString();
    // The type is kept as Latin-1 bytes.
    if (const Value *v = find("ProgramType"))
        program.type = v->toString().toLatin1();
    if (const Value *v = find("Source"))
        program.source = v->toString();
    if (const Value *v = find("ComponentName"))
        program.componentName = v->toString();
    if (const Value *v = find("EventName"))
        program.eventName = v->toString();
    if (const Value *v = find("EventID"); v && v->isInteger())
        program.eventId = int(v->toInteger());
    return program;
}

} // namespace

std::vector<ProgramRecord> decodeProgramStream(const QByteArray &bytes)
{
    return readRecords(bytes);
}

QByteArray encodeProgramStream(const std::vector<ProgramRecord> &records)
{
    // With no records, only the closing 0x00 is written, which decodeProgramStream reads back as
    // an empty list.
    ValueWriter w;
    for (const ProgramRecord &r : records) {
        w.out.append(char(ValueType::List));
        w.value(r.className);
        w.properties(r.properties);
    }
    w.out.append('\0');
    return w.out.take();
}

std::vector<Program> programsOf(const Object &module)
{
    std::vector<Program> programs;
    // Programs from the stream come first and then those from TraProgramInfo children in child
    // order; a module that has both forms gets both.
    if (const Value *stream = module.find("ProgramStream")) {
        if (stream->type() != ValueType::Binary)
            throw Error(QCoreApplication::translate(
                "report", "The code stored in the layout is damaged: ProgramStream is not a "
                          "binary value."));
        for (const ProgramRecord &r : decodeProgramStream(stream->bytes()))
            programs.push_back(programOf(r.properties, ""));
    }
    for (const auto &child : module.children()) {
        if (isProgramInfo(*child))
            programs.push_back(programOf(child->properties, "raProgram."));
    }
    return programs;
}

std::vector<CodeModule> codeModules(const Object &root)
{
    std::vector<CodeModule> modules;
    // Every object in the tree is visited; returning true from the callback continues the walk.
    root.forEach([&](const Object &o) {
        if (!isCodeModule(o))
            return true;
        CodeModule m;
        m.module = &o;
        // The owning report is the nearest ancestor that is a report object, and it stays null
        // when there is none.
        for (const Object *p = o.parent(); p; p = p->parent()) {
            if (isReportObject(*p)) {
                m.report = p;
                break;
            }
        }
        try {
            // When reading throws, programs is never assigned, so a damaged module has an error
            // and no programs.
            m.programs = programsOf(o);
        } catch (const Error &e) {
            m.error = e.message();
        }
        modules.push_back(std::move(m));
        return true;
    });
    return modules;
}

std::vector<BindingChange> bindingRenames(const Object &root, const QString &oldName,
                                          const QString &newName)
{
    std::vector<BindingChange> changes;
    // Only string values that equal oldName, ignoring letter case, match. The new value is built
    // with v.adapted from the old one, not as a bare string.
    auto renamed = [&](const Value &v) -> std::optional<Value> {
        if (!v.isString() || v.toString().compare(oldName, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return v.adapted(Value::string(newName));
    };
    root.forEach([&](const Object &o) {
        if (isCodeModule(o)) {
            const Value *stream = o.find("ProgramStream");
            if (!stream || stream->type() != ValueType::Binary)
                return true;
            // The whole stream is decoded and re-encoded, but only ComponentName values change, so
            // every other byte stays as it was read.
            std::vector<ProgramRecord> records;
            try {
                records = decodeProgramStream(stream->bytes());
            } catch (const Error &) {
                return true; // damaged code stays as it is
            }
            bool changed = false;
            for (ProgramRecord &r : records) {
                for (Property &p : r.properties) {
                    if (p.name != "ComponentName")
                        continue;
                    if (auto v = renamed(p.value)) {
                        p.value = *v;
                        changed = true;
                    }
                }
            }
            // before holds a copy of the original stream, so the caller can apply the change or
            // undo it.
            if (changed)
                changes.push_back({const_cast<Object *>(&o), "ProgramStream", *stream,
                                   Value::binary(encodeProgramStream(records))});
        } else if (isProgramInfo(o)) {
            const Value *v = o.find("raProgram.ComponentName");
            if (v) {
                if (auto after = renamed(*v))
                    changes.push_back(
                        {const_cast<Object *>(&o), "raProgram.ComponentName", *v, *after});
            }
        }
        return true;
    });
    return changes;
}

namespace {

// The name code uses for a component: its UserName, else its component name
// without the "pp" prefix.
QString codeNameOf(const Object &o)
{
    // A non-empty UserName always wins over the component name.
    const QString user = o.value("UserName").toString();
    if (!user.isEmpty())
        return user;
    const QString name = o.nameString();
    // For example, "ppLabel1" gives "Label1". "ppx" and a bare "pp" stay as they are, because the
    // strip needs an upper-case letter after "pp".
    if (name.startsWith(QLatin1String("pp")) && name.size() > 2 && name.at(2).isUpper())
        return name.mid(2);
    return name;
}

// Matches only when the lengths agree and every segment is equal ignoring case; for example,
// ["font","SIZE"] matches {"Font","Size"}.
bool samePath(const QStringList &path, std::initializer_list<const char *> names)
{
    if (path.size() != qsizetype(names.size()))
        return false;
    qsizetype i = 0;
    for (const char *n : names) {
        if (path.at(i++).compare(QLatin1String(n), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// Resolves names at compile time; never asked for values.
class CompileHost : public script::Host
{
public:
    explicit CompileHost(const ScriptNames &names) : m_names(names) {}
    int resolve(const QString &name) const override { return m_names.resolve(name); }
    bool exists(int id, const QStringList &path) const override { return m_names.exists(id, path); }
    // Compiling never evaluates anything, so every data access fails with "no data" and messages
    // are dropped.
    bool get(int, const QStringList &, script::Value &, QString &error) override
    {
        error = QCoreApplication::translate("report", "no data");
        return false;
    }
    bool set(int, const QStringList &, const script::Value &, QString &error) override
    {
        error = QCoreApplication::translate("report", "no data");
        return false;
    }
    bool getIndexed(int, const QStringList &, const script::Value &, script::Value &,
                    QString &error) override
    {
        error = QCoreApplication::translate("report", "no data");
        return false;
    }
    void showMessage(const QString &) override {}

private:
    const ScriptNames &m_names;
};

} // namespace

ScriptNames::ScriptNames(const Object &root, const QStringList &pipelineUserNames)
{
    // Names are keyed upper-cased and the first one added wins, so a later target with a clashing
    // name cannot be named. Empty names are skipped, and an id is the target's index in m_targets.
    auto add = [&](Kind kind, const QString &name, const Object *o) {
        if (name.isEmpty())
            return;
        const QString key = name.toUpper();
        if (m_ids.contains(key))
            return;
        m_ids.insert(key, int(m_targets.size()));
        m_targets.push_back({kind, name, o});
    };
    // Added first, so "Report" always has id 0 and a component with that name cannot take it.
    add(Kind::Report, QStringLiteral("Report"), &root);
    root.forEach([&](const Object &o) {
        if (isElementObject(o))
            add(elementKindOfClass(o.className) == ElementKind::Variable ? Kind::Variable
                                                                         : Kind::Element,
                codeNameOf(o), &o);
        else if (bandKindOfClass(o.className) != BandKind::Unknown)
            add(Kind::Band, codeNameOf(o), &o);
        return true;
    });
    // Pipelines are added last, so a component with the same name shadows a pipeline.
    for (const QString &p : pipelineUserNames)
        add(Kind::Pipeline, p, nullptr);
}

int ScriptNames::resolve(const QString &name) const
{
    return m_ids.value(name.toUpper(), -1);
}

int ScriptNames::idOf(const Object *o) const
{
    for (std::size_t i = 0; i < m_targets.size(); ++i) {
        // Only pipelines have a null object, and they are skipped, so idOf(nullptr) gives -1.
        if (m_targets[i].object == o && m_targets[i].kind != Kind::Pipeline)
            return int(i);
    }
    return -1;
}

bool ScriptNames::exists(int id, const QStringList &path) const
{
    if (id < 0 || std::size_t(id) >= m_targets.size())
        return false;
    // The property paths each kind of target allows. A Variable also allows everything an Element
    // does; for example, ["Font","Style"] on a Variable passes after Value fails, through the
    // fallthrough.
    switch (m_targets[std::size_t(id)].kind) {
    case Kind::Report:
        return samePath(path, {"PageNo"}) || samePath(path, {"AbsolutePageNo"});
    case Kind::Pipeline:
        return path.isEmpty() || samePath(path, {"FieldValues"});
    case Kind::Band:
        return samePath(path, {"Visible"});
    case Kind::Variable:
        if (samePath(path, {"Value"}))
            return true;
        [[fallthrough]];
    case Kind::Element:
        for (const char *p : {"Visible", "Caption", "Left", "Top", "Width", "Height", "Color",
                              "Transparent", "Font"}) {
            if (samePath(path, {p}))
                return true;
        }
        for (const char *p : {"Name", "Size", "Color", "Style"}) {
            if (samePath(path, {"Font", p}))
                return true;
        }
        return false;
    }
    return false;
}

QStringList pipelineCodeNames(const QString &componentName, const QString &userName)
{
    QStringList names;
    // Only the text after the last dot is kept, so "Form1.ppCustomers" gives "ppCustomers".
    const QString component = componentName.section(u'.', -1);
    for (const QString &name :
         {userName, component,
          component.startsWith(QLatin1String("pp")) ? component.mid(2) : QString()}) {
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

QString ScriptError::text() const
{
    const QString where = component.isEmpty() ? event : component + u'.' + event;
    if (line <= 0)
        return where.isEmpty() ? message : where + QStringLiteral(": ") + message;
    return QCoreApplication::translate("report", "%1: line %2, column %3: %4")
        .arg(where)
        .arg(line)
        .arg(column)
        .arg(message);
}

std::vector<ScriptError> compileErrors(const Object &root, const QStringList &pipelineUserNames)
{
    std::vector<ScriptError> errors;
    const ScriptNames names(root, pipelineUserNames);
    CompileHost host(names);
    for (const CodeModule &m : codeModules(root)) {
        if (!m.error.isEmpty()) {
            errors.push_back({m.report, {}, {}, 0, 0, m.error});
            continue;
        }
        QString declarations;
        // Every program that is not an event handler is a declaration; their sources are joined
        // with CRLF and checked once.
        for (const Program &p : m.programs) {
            if (!p.isEventHandler())
                declarations += p.source + QStringLiteral("\r\n");
        }
        if (!declarations.isEmpty()) {
            script::Module module(host);
            script::Diagnostic d;
            if (!module.addDeclarations(declarations, &d)) {
                errors.push_back({m.report,
                                  {},
                                  QCoreApplication::translate("report", "declarations"),
                                  d.line,
                                  d.column,
                                  d.message});
                // When the declarations fail, that module's handlers are not checked, since each
                // one is compiled against these declarations.
                continue;
            }
        }
        for (const Program &p : m.programs) {
            if (!p.isEventHandler())
                continue;
            // Each handler is compiled together with the module's declarations, and an empty
            // message means it compiled.
            const script::Diagnostic d = script::compileCheck(host, declarations, p.source);
            if (!d.message.isEmpty())
                errors.push_back(
                    {m.report, p.componentName, p.eventName, d.line, d.column, d.message});
        }
    }
    return errors;
}

QString reportDisplayName(const Object &report)
{
    if (isChildReport(report)) {
        // A child report takes its parent's name, the sub-report that holds it; a child report
        // without a parent falls back to its own name.
        if (const Object *sub = report.parent()) {
            const QString user = sub->value("UserName").toString();
            return user.isEmpty() ? sub->nameString() : user;
        }
    }
    const QString user = report.value("UserName").toString();
    return user.isEmpty() ? report.nameString() : user;
}

} // namespace report
