/*
 * Implements template dump and template convert. dump reads a template file and prints its object
 * tree either in a text form from report::writeText or as JSON. The JSON is built by objectJson,
 * propertiesJson and valueJson, which recurse into each other through children, lists and
 * collections. convert checks its options and hands the work to report::convertTemplateFile under
 * a Progress ticker. Both share textForm for the --exact switch, and templateCommands registers
 * them under two-word names that main matches word by word.
 */
#include "tool/Commands.h"

#include "layout/LayoutCheck.h"
#include "platform/Error.h"
#include "report/Stream.h"
#include "report/StreamIO.h"
#include "report/TemplateFile.h"
#include "tool/Json.h"
#include "tool/Progress.h"

#include <QCoreApplication>

#include <cmath>

namespace tool {

namespace {

using report::Value;
using report::ValueType;

// The table is indexed by the enum's numeric value, so the entries must follow the ValueType
// order. The static_assert ties the count, 22, to kLastValueType + 1, but it does not check the
// order.
QString typeName(ValueType type)
{
    static const char *const names[] = {
        "Null",     "List", "Int8",    "Int16", "Int32",      "Extended", "String",     "Ident",
        "False",    "True", "Binary",  "Set",   "LString",    "Nil",      "Collection", "Single",
        "Currency", "Date", "WString", "Int64", "Utf8String", "Double"};
    static_assert(sizeof(names) / sizeof(names[0]) == report::kLastValueType + 1);
    return QString::fromLatin1(names[int(type)]);
}

// Declared ahead because a collection value holds items with their own properties, so valueJson
// and propertiesJson call each other.
Json propertiesJson(const std::vector<report::Property> &properties);

// Maps a value to the nearest JSON kind by its type code. The callers add the type name next to
// it, because a plain JSON number cannot tell an Int8 from an Int64.
Json valueJson(const Value &v)
{
    switch (v.type()) {
    case ValueType::Null:
    case ValueType::Nil:
        return Json();
    case ValueType::Int8:
    case ValueType::Int16:
    case ValueType::Int32:
    case ValueType::Int64:
        return Json(v.toInteger());
    case ValueType::Extended:
    case ValueType::Single:
    case ValueType::Double:
    case ValueType::Date:
    // Dates and currency go out as their double value, with no formatting.
    case ValueType::Currency: {
        const double d = v.toDouble();
        // A non-finite Extended value uses its own decimal text; the other types use
        // QString::number, which gives for example "inf" or "nan".
        if (std::isfinite(d))
            return Json(d);
        // NaN and infinities have no JSON number.
        return Json(v.type() == ValueType::Extended
                        ? QString::fromLatin1(v.toExtended().toDecimal())
                        : QString::number(d));
    }
    case ValueType::String:
    case ValueType::LString:
    case ValueType::WString:
    case ValueType::Utf8String:
    case ValueType::Ident:
        return Json(v.toString());
    case ValueType::False:
    case ValueType::True:
        return Json(v.toBool());
    case ValueType::Binary:
        // The raw bytes become lower-case hex: bytes 0x0A 0xFF become "0aff".
        return Json(QString::fromLatin1(v.bytes().toHex()));
    case ValueType::Set: {
        Json names = Json::array();
        for (const QByteArray &name : v.setNames())
            names.append(QString::fromUtf8(name));
        return names;
    }
    case ValueType::List: {
        Json items = Json::array();
        // Each list item carries its type name next to its value, as properties do, so nested
        // values keep their type codes in the output.
        for (const Value &item : v.items()) {
            Json &entry = items.append(Json::object());
            entry.insert(QStringLiteral("type"), typeName(item.type()));
            entry.insert(QStringLiteral("value"), valueJson(item));
        }
        return items;
    }
    case ValueType::Collection: {
        Json items = Json::array();
        for (const report::CollectionItem &item : v.collectionItems()) {
            Json &entry = items.append(Json::object());
            entry.insert(QStringLiteral("index"),
                         item.index.isNull() ? Json() : valueJson(item.index));
            entry.insert(QStringLiteral("properties"), propertiesJson(item.properties));
        }
        return items;
    }
    }
    // Reached only for a type code outside the cases above; it yields JSON null.
    return Json();
}

Json propertiesJson(const std::vector<report::Property> &properties)
{
    Json out = Json::array();
    for (const report::Property &p : properties) {
        Json &entry = out.append(Json::object());
        entry.insert(QStringLiteral("name"), QString::fromUtf8(p.name));
        entry.insert(QStringLiteral("type"), typeName(p.value.type()));
        entry.insert(QStringLiteral("value"), valueJson(p.value));
    }
    return out;
}

Json objectJson(const report::Object &o)
{
    Json out = Json::object();
    out.insert(QStringLiteral("class"), o.classNameString());
    out.insert(QStringLiteral("name"), o.nameString());
    // Flag keys appear only when their flag is set, so an ordinary object has just class, name,
    // properties and children.
    if (o.flags & report::Inherited)
        out.insert(QStringLiteral("inherited"), true);
    if (o.flags & report::Inline)
        out.insert(QStringLiteral("inline"), true);
    if (o.flags & report::ChildPos)
        out.insert(QStringLiteral("childPos"), o.childPos.toInteger());
    out.insert(QStringLiteral("properties"), propertiesJson(o.properties));
    Json &children = out.insert(QStringLiteral("children"), Json::array());
    // Children follow in stored order, each as a full object, so the JSON mirrors the tree
    // depth-first.
    for (const auto &child : o.children())
        children.append(objectJson(*child));
    return out;
}

// The standard text form unless --exact asks for the casts only this program reads.
report::TextForm textForm(const Arguments &args)
{
    return args.has(QStringLiteral("--exact")) ? report::TextForm::Exact
                                               : report::TextForm::Standard;
}

int dump(const Arguments &args)
{
    // Either form is read; in the JSON output, the format found is reported under "form".
    const report::TemplateFileContent t = report::readTemplateFile(args.positional[0]);
    if (args.has(QStringLiteral("--json"))) {
        Json out = Json::object();
        out.insert(QStringLiteral("form"), layoutcheck::formatName(t.format));
        out.insert(QStringLiteral("root"), objectJson(*t.root));
        writeOut(out.toBytes());
    } else {
        writeOut(report::writeText(*t.root, textForm(args)));
    }
    return ExitOk;
}

int convert(const Arguments &args)
{
    const bool toBinary = args.has(QStringLiteral("--binary"));
    const bool toText = args.has(QStringLiteral("--text"));
    // Both switches together are a usage error, so main prints the command's usage along with the
    // message.
    if (toBinary && toText)
        throw UsageError(
            QCoreApplication::translate("tool", "--binary and --text exclude each other"));

    const QString in = args.positional[0];
    const QString out = args.positional[1];
    // The ticker lives until convert returns or throws, so its line is erased before main reports
    // any error.
    Progress progress(QCoreApplication::translate("tool", "converting %1").arg(in));
    // Without a choice, the other form than the input's.
    std::optional<report::StreamFormat> to;
    // An empty optional tells convertTemplateFile to pick the form other than the input's.
    if (toBinary)
        to = report::StreamFormat::Binary;
    else if (toText)
        to = report::StreamFormat::Text;
    report::convertTemplateFile(in, out, to, textForm(args));
    return ExitOk;
}

} // namespace

std::vector<Command> templateCommands()
{
    Command dumpCommand;
    // main matches a name containing a space as that many words, so template dump needs both words
    // on the command line.
    dumpCommand.name = QStringLiteral("template dump");
    dumpCommand.synopsis = QStringLiteral("FILE [--json]");
    dumpCommand.summary =
        QCoreApplication::translate("tool", "Prints a template's component tree.");
    dumpCommand.details = QCoreApplication::translate(
        "tool", "Reads a template in the binary or the text form and prints it in the standard\n"
                "text form, the one the report product reads.\n"
                "  --exact  the text form with type casts: every value keeps its type code, so\n"
                "           the text converts back to the same bytes; only this program reads it\n"
                "  --json   the tree as JSON: every object with its class, name, typed properties\n"
                "           and children");
    dumpCommand.minArgs = dumpCommand.maxArgs = 1;
    // --exact is accepted with --json too, where it has no effect, because dump passes textForm
    // only to writeText.
    dumpCommand.options = {QStringLiteral("--json"), QStringLiteral("--exact")};
    dumpCommand.run = dump;

    Command convertCommand;
    convertCommand.name = QStringLiteral("template convert");
    convertCommand.synopsis = QStringLiteral("IN OUT [--binary|--text] [--exact]");
    convertCommand.summary = QCoreApplication::translate(
        "tool", "Converts a template between the binary and the text form.");
    convertCommand.details = QCoreApplication::translate(
        "tool", "Without an option, OUT gets the other form than IN's. The text form is the\n"
                "standard one the report product reads: a value whose type code plain text does\n"
                "not give (a UTF-8 string, an Int32 that fits an Int8) reads back with the code\n"
                "the text implies. OUT is written only when its bytes read back to the same\n"
                "template, and replaced only when it is complete.\n"
                "  --binary  write the binary form\n"
                "  --text    write the text form\n"
                "  --exact   text with type casts: converting back gives the same bytes; only\n"
                "            this program reads it");
    convertCommand.minArgs = convertCommand.maxArgs = 2;
    convertCommand.options = {QStringLiteral("--binary"), QStringLiteral("--text"),
                              QStringLiteral("--exact")};
    convertCommand.run = convert;

    return {dumpCommand, convertCommand};
}

} // namespace tool
