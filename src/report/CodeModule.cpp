#include "report/CodeModule.h"

#include "platform/Error.h"
#include "report/ReportModel.h"
#include "script/Script.h"

#include <cstring>
#include <optional>

namespace report {

namespace {

constexpr int kMaxListDepth = 16;

// The value encoding of the component stream, for the kinds a program record
// holds (strings, identifiers, integers, booleans, lists).
class RecordReader
{
public:
    explicit RecordReader(const QByteArray &bytes)
        : m_p(reinterpret_cast<const quint8 *>(bytes.constData())), m_begin(m_p),
          m_end(m_p + bytes.size())
    {}

    std::vector<ProgramRecord> readAll()
    {
        std::vector<ProgramRecord> records;
        if (m_p == m_end)
            return records;
        while (peek() != 0) {
            if (byte() != quint8(ValueType::List))
                fail(QStringLiteral("registro sem o marcador de início"));
            ProgramRecord r;
            r.className = readValue(0);
            if (!r.className.isString())
                fail(QStringLiteral("o nome da classe do registro não é um texto"));
            while (peek() != 0) {
                Property p;
                p.name = shortString();
                if (p.name.isEmpty())
                    fail(QStringLiteral("propriedade sem nome"));
                p.value = readValue(0);
                r.properties.push_back(std::move(p));
            }
            ++m_p;
            records.push_back(std::move(r));
        }
        ++m_p;
        if (m_p != m_end)
            fail(QStringLiteral("há bytes depois do fim da lista"));
        return records;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw Error(QStringLiteral("O código guardado no layout está danificado (byte %1): %2.")
                        .arg(m_p - m_begin)
                        .arg(what));
    }

    void need(qsizetype n)
    {
        if (n < 0 || m_end - m_p < n)
            fail(QStringLiteral("os dados terminam antes do esperado"));
    }
    quint8 peek()
    {
        need(1);
        return *m_p;
    }
    quint8 byte()
    {
        need(1);
        return *m_p++;
    }
    template <typename T> T fixed()
    {
        need(sizeof(T));
        T v;
        std::memcpy(&v, m_p, sizeof(T)); // little endian, as the host
        m_p += sizeof(T);
        return v;
    }
    QByteArray take(qsizetype n)
    {
        need(n);
        QByteArray b(reinterpret_cast<const char *>(m_p), n);
        m_p += n;
        return b;
    }
    QByteArray shortString() { return take(byte()); }
    qsizetype length32()
    {
        const qint32 n = fixed<qint32>();
        if (n < 0)
            fail(QStringLiteral("tamanho negativo"));
        return n;
    }

    Value readValue(int depth)
    {
        const quint8 code = byte();
        switch (ValueType(code)) {
        case ValueType::Int8:
            return Value::integer(fixed<qint8>(), ValueType::Int8);
        case ValueType::Int16:
            return Value::integer(fixed<qint16>(), ValueType::Int16);
        case ValueType::Int32:
            return Value::integer(fixed<qint32>(), ValueType::Int32);
        case ValueType::Int64:
            return Value::integer(fixed<qint64>(), ValueType::Int64);
        case ValueType::String:
            return Value::rawString(ValueType::String, shortString());
        case ValueType::LString:
            return Value::rawString(ValueType::LString, take(length32()));
        case ValueType::Utf8String:
            return Value::rawString(ValueType::Utf8String, take(length32()));
        case ValueType::WString: {
            const qsizetype units = length32();
            if (units > (m_end - m_p) / 2)
                fail(QStringLiteral("os dados terminam antes do esperado"));
            return Value::rawString(ValueType::WString, take(units * 2));
        }
        case ValueType::Ident:
            return Value::ident(shortString());
        case ValueType::False:
            return Value::boolean(false);
        case ValueType::True:
            return Value::boolean(true);
        case ValueType::Nil:
            return Value::nil();
        case ValueType::List: {
            if (depth >= kMaxListDepth)
                fail(QStringLiteral("listas aninhadas demais"));
            std::vector<Value> items;
            while (peek() != 0)
                items.push_back(readValue(depth + 1));
            ++m_p;
            return Value::list(std::move(items));
        }
        default:
            --m_p;
            fail(QStringLiteral("tipo de valor %1 inesperado").arg(code));
        }
    }

    const quint8 *m_p;
    const quint8 *m_begin;
    const quint8 *m_end;
};

void put(QByteArray &out, const void *data, qsizetype n)
{
    out.append(static_cast<const char *>(data), n);
}

template <typename T> void putFixed(QByteArray &out, T v)
{
    put(out, &v, sizeof(T)); // little endian, as the host
}

void writeValue(QByteArray &out, const Value &v)
{
    const ValueType type = v.type();
    out.append(char(type));
    switch (type) {
    case ValueType::Int8:
        putFixed(out, qint8(v.toInteger()));
        break;
    case ValueType::Int16:
        putFixed(out, qint16(v.toInteger()));
        break;
    case ValueType::Int32:
        putFixed(out, qint32(v.toInteger()));
        break;
    case ValueType::Int64:
        putFixed(out, qint64(v.toInteger()));
        break;
    case ValueType::String:
    case ValueType::Ident:
        out.append(char(quint8(v.bytes().size())));
        out.append(v.bytes());
        break;
    case ValueType::LString:
    case ValueType::Utf8String:
        putFixed(out, qint32(v.bytes().size()));
        out.append(v.bytes());
        break;
    case ValueType::WString:
        putFixed(out, qint32(v.bytes().size() / 2));
        out.append(v.bytes());
        break;
    case ValueType::List:
        for (const Value &item : v.items())
            writeValue(out, item);
        out.append('\0');
        break;
    default: // False, True, Nil: the type code alone
        break;
    }
}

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
    return RecordReader(bytes).readAll();
}

QByteArray encodeProgramStream(const std::vector<ProgramRecord> &records)
{
    QByteArray out;
    for (const ProgramRecord &r : records) {
        out.append(char(ValueType::List));
        writeValue(out, r.className);
        for (const Property &p : r.properties) {
            out.append(char(quint8(p.name.size())));
            out.append(p.name);
            writeValue(out, p.value);
        }
        out.append('\0');
    }
    out.append('\0');
    return out;
}

std::vector<Program> programsOf(const Object &module)
{
    std::vector<Program> programs;
    if (const Value *stream = module.find("ProgramStream")) {
        if (stream->type() != ValueType::Binary)
            throw Error(QStringLiteral("O código guardado no layout está danificado: "
                                       "ProgramStream não é um valor binário."));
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
    root.forEach([&](const Object &o) {
        if (!isCodeModule(o))
            return true;
        CodeModule m;
        m.module = &o;
        for (const Object *p = o.parent(); p; p = p->parent()) {
            if (isReportObject(*p)) {
                m.report = p;
                break;
            }
        }
        try {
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
    const QString user = o.value("UserName").toString();
    if (!user.isEmpty())
        return user;
    const QString name = o.nameString();
    if (name.startsWith(QLatin1String("pp")) && name.size() > 2 && name.at(2).isUpper())
        return name.mid(2);
    return name;
}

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
    bool get(int, const QStringList &, script::Value &, QString &error) override
    {
        error = QStringLiteral("sem dados");
        return false;
    }
    bool set(int, const QStringList &, const script::Value &, QString &error) override
    {
        error = QStringLiteral("sem dados");
        return false;
    }
    bool getIndexed(int, const QStringList &, const script::Value &, script::Value &,
                    QString &error) override
    {
        error = QStringLiteral("sem dados");
        return false;
    }
    void showMessage(const QString &) override {}

private:
    const ScriptNames &m_names;
};

} // namespace

ScriptNames::ScriptNames(const Object &root, const QStringList &pipelineUserNames)
{
    auto add = [&](Kind kind, const QString &name, const Object *o) {
        if (name.isEmpty())
            return;
        const QString key = name.toUpper();
        if (m_ids.contains(key))
            return;
        m_ids.insert(key, int(m_targets.size()));
        m_targets.push_back({kind, name, o});
    };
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
        if (m_targets[i].object == o && m_targets[i].kind != Kind::Pipeline)
            return int(i);
    }
    return -1;
}

bool ScriptNames::exists(int id, const QStringList &path) const
{
    if (id < 0 || std::size_t(id) >= m_targets.size())
        return false;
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
    return QStringLiteral("%1: linha %2, coluna %3: %4")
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
        for (const Program &p : m.programs) {
            if (!p.isEventHandler())
                declarations += p.source + QStringLiteral("\r\n");
        }
        if (!declarations.isEmpty()) {
            script::Module module(host);
            script::Diagnostic d;
            if (!module.addDeclarations(declarations, &d)) {
                errors.push_back(
                    {m.report, {}, QStringLiteral("declarações"), d.line, d.column, d.message});
                continue;
            }
        }
        for (const Program &p : m.programs) {
            if (!p.isEventHandler())
                continue;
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
        if (const Object *sub = report.parent()) {
            const QString user = sub->value("UserName").toString();
            return user.isEmpty() ? sub->nameString() : user;
        }
    }
    const QString user = report.value("UserName").toString();
    return user.isEmpty() ? report.nameString() : user;
}

} // namespace report
