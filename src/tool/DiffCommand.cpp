/*
 * Implements the "diff" command by reading two template trees and comparing them with
 * report::diffTemplates. Each argument is either a template file or a folder; for a folder the
 * unpacked layout is loaded with LoadedLayout only to learn which template file its loader names.
 * The result goes out either as a JSON object built by diffJson or as the diff's own text lines.
 * The exit status reports whether anything changed, in both output forms. diffCommands registers
 * the command with exactly two positional arguments and the --json option.
 */
#include "tool/Commands.h"

#include "report/TemplateDiff.h"
#include "report/TemplateFile.h"
#include "tool/Json.h"
#include "tool/LoadedLayout.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tool {

namespace {

using report::TemplateChange;

// A template file, or the template an unpacked layout's loader names.
std::unique_ptr<report::Object> readArgument(const QString &argument)
{
    // absolutePath makes a relative argument absolute before the folder test; a folder is then
    // loaded in full, which throws Error when it lacks the CABREL.XML header.
    QString path = absolutePath(argument);
    if (QFileInfo(path).isDir()) {
        // LoadedLayout is given the raw argument because it runs layoutFolder itself; it lives
        // only inside this block, so only the template path is kept from it.
        const LoadedLayout layout(argument);
        path = layout.templatePath;
    }
    // The value returned by readTemplateFile is a temporary, so its root is moved out to the
    // caller and the rest of it is dropped.
    return report::readTemplateFile(path).root;
}

// Maps a subject to its JSON spelling; Other, and any value not listed, falls through to "other".
QString subjectName(TemplateChange::Subject s)
{
    switch (s) {
    case TemplateChange::Subject::Report:
        return QStringLiteral("report");
    case TemplateChange::Subject::Band:
        return QStringLiteral("band");
    case TemplateChange::Subject::Group:
        return QStringLiteral("group");
    case TemplateChange::Subject::Component:
        return QStringLiteral("component");
    case TemplateChange::Subject::Other:
        break;
    }
    return QStringLiteral("other");
}

// Changed, and any value not listed, falls through to "changed".
QString kindName(TemplateChange::Kind k)
{
    switch (k) {
    case TemplateChange::Kind::Added:
        return QStringLiteral("added");
    case TemplateChange::Kind::Deleted:
        return QStringLiteral("deleted");
    case TemplateChange::Kind::Changed:
        break;
    }
    return QStringLiteral("changed");
}

// An empty optional becomes JSON null; otherwise an object with left, top, width and height in
// that order.
Json rectJson(const std::optional<report::UmRect> &r)
{
    if (!r)
        return Json();
    Json out = Json::object();
    out.insert(QStringLiteral("left"), r->left);
    out.insert(QStringLiteral("top"), r->top);
    out.insert(QStringLiteral("width"), r->width);
    out.insert(QStringLiteral("height"), r->height);
    return out;
}

// An empty place is written as null rather than as an empty string.
Json optionalText(const QString &text)
{
    return text.isEmpty() ? Json() : Json(text);
}

// Every Json reference here is used only until its parent gets its next member, because insert and
// append store into a vector that may reallocate. For example, properties is filled completely
// before "text" is added to entry.
Json diffJson(const report::TemplateDiff &diff)
{
    Json out = Json::object();
    out.insert(QStringLiteral("equal"), diff.isEmpty());
    Json &changes = out.insert(QStringLiteral("changes"), Json::array());
    for (const TemplateChange &c : diff.changes) {
        Json &entry = changes.append(Json::object());
        entry.insert(QStringLiteral("subject"), subjectName(c.subject));
        entry.insert(QStringLiteral("change"), kindName(c.kind));
        entry.insert(QStringLiteral("name"), c.name);
        // componentName and className are byte arrays and are decoded as UTF-8.
        entry.insert(QStringLiteral("componentName"), QString::fromUtf8(c.componentName));
        entry.insert(QStringLiteral("class"), QString::fromUtf8(c.className));
        entry.insert(QStringLiteral("place"), optionalText(c.place));
        entry.insert(QStringLiteral("previousPlace"), optionalText(c.previousPlace));
        entry.insert(QStringLiteral("rectBefore"), rectJson(c.rectBefore));
        entry.insert(QStringLiteral("rectAfter"), rectJson(c.rectAfter));
        entry.insert(QStringLiteral("moved"), c.moved());
        entry.insert(QStringLiteral("resized"), c.resized());
        entry.insert(QStringLiteral("reordered"), c.reordered);
        Json &properties = entry.insert(QStringLiteral("properties"), Json::array());
        for (const report::PropertyChange &p : c.properties) {
            Json &property = properties.append(Json::object());
            property.insert(QStringLiteral("name"), QString::fromUtf8(p.name));
            // A null value stays null; any other value is turned into readable text by
            // report::describeValue, which also receives the property name.
            property.insert(QStringLiteral("before"),
                            p.before.isNull() ? Json()
                                              : Json(report::describeValue(p.name, p.before)));
            property.insert(QStringLiteral("after"),
                            p.after.isNull() ? Json()
                                             : Json(report::describeValue(p.name, p.after)));
        }
        // "text" carries the readable heading that report::describeHeading gives for the change.
        entry.insert(QStringLiteral("text"), report::describeHeading(c));
    }
    return out;
}

int diff(const Arguments &args)
{
    // Indexing is in range because parseArguments enforces minArgs = maxArgs = 2. Both files are
    // read before any comparison, so a failure in either ends the run before anything is written.
    const std::unique_ptr<report::Object> before = readArgument(args.positional[0]);
    const std::unique_ptr<report::Object> after = readArgument(args.positional[1]);
    const report::TemplateDiff result = report::diffTemplates(*before, *after);
    if (args.has(QStringLiteral("--json"))) {
        writeOut(diffJson(result).toBytes());
    } else if (result.isEmpty()) {
        writeOut(QCoreApplication::translate("tool", "No changes.\n"));
    } else {
        // The lines are joined with newlines, and one final newline is added.
        writeOut(result.lines().join(u'\n') + u'\n');
    }
    // Exit status 1 signals a difference, not an error, even when --json was given.
    return result.isEmpty() ? ExitOk : ExitFailure;
}

} // namespace

std::vector<Command> diffCommands()
{
    Command command;
    command.name = QStringLiteral("diff");
    command.synopsis = QStringLiteral("A B [--json]");
    command.summary =
        QCoreApplication::translate("tool", "Lists what changed from one template to another.");
    command.details = QCoreApplication::translate(
        "tool", "A and B are templates in either form, or unpacked layouts (their template).\n"
                "Lists each component added, deleted, moved, resized or moved\n"
                "to another band, and every stored property that changed (of components,\n"
                "bands, groups and the page setup), with readable values. Exit status 0 when\n"
                "the templates are equal, 1 when they differ.\n"
                "  --json  the changes as JSON");
    command.minArgs = command.maxArgs = 2;
    command.options = {QStringLiteral("--json")};
    command.run = diff;
    return {command};
}

} // namespace tool
