/*
 * Implements the "inspect" and "check" commands; both begin by loading an unpacked layout folder
 * with LoadedLayout. inspect describes the loaded pipelines and the datasets behind them. check
 * then loads the template onto the host form and runs layoutcheck::checkLayout on it. Each command
 * has a JSON builder and a text builder over the same data, chosen by --json. layoutCommands
 * registers both with a single folder argument.
 */
#include "tool/Commands.h"

#include "component/Data.h"
#include "component/Forms.h"
#include "component/Pipeline.h"
#include "datasets/DataSet.h"
#include "layout/LayoutCheck.h"
#include "platform/Error.h"
#include "platform/Platform.h"
#include "reportcomponent/Report.h"
#include "tool/Json.h"
#include "tool/LoadedLayout.h"
#include "tool/Progress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tool {

namespace {

// Keys are written in a fixed order. A pipeline without a dataset still gets "records" 0 and a
// "fields" key, because "fields" is inserted before the continue; its array is then left empty.
Json inspectJson(const LoadedLayout &layout)
{
    Json root = Json::object();
    root.insert(QStringLiteral("title"), layout.title);
    root.insert(QStringLiteral("reportName"), layout.reportName);
    // storageKind is one character, written as a one-letter string such as "C" or "F".
    root.insert(QStringLiteral("storageKind"), QString(layout.storageKind));
    root.insert(QStringLiteral("template"), layout.templatePath);
    Json &pipelines = root.insert(QStringLiteral("pipelines"), Json::array());
    for (const PipelineInfo &info : layout.pipelines) {
        const datasets::DataSet *data = pipelineData(*info.pipeline);
        Json &p = pipelines.append(Json::object());
        p.insert(QStringLiteral("form"), info.form);
        p.insert(QStringLiteral("name"), info.pipeline->name());
        p.insert(QStringLiteral("userName"), info.pipeline->userName());
        p.insert(QStringLiteral("datasetFile"), info.datasetFile);
        p.insert(QStringLiteral("records"), data ? data->recordCount() : 0);
        Json &fields = p.insert(QStringLiteral("fields"), Json::array());
        if (!data)
            continue;
        for (const datasets::FieldDef &def : data->fieldDefs()) {
            Json &f = fields.append(Json::object());
            f.insert(QStringLiteral("name"), def.name);
            f.insert(QStringLiteral("type"), datasets::fieldTypeName(def.type));
            f.insert(QStringLiteral("size"), def.size);
        }
    }
    return root;
}

// An empty form name stands for the host form, so such a pipeline is shown as "on the host form"
// instead of a form name.
QString inspectText(const LoadedLayout &layout)
{
    QString out;
    out += QCoreApplication::translate("tool", "Title:        %1\n").arg(layout.title);
    out += QCoreApplication::translate("tool", "Report name:  %1\n").arg(layout.reportName);
    out += QCoreApplication::translate("tool", "Storage kind: %1\n").arg(layout.storageKind);
    out += QCoreApplication::translate("tool", "Template:     %1\n").arg(layout.templatePath);
    out += QCoreApplication::translate("tool", "Pipelines:    %1\n").arg(layout.pipelines.size());
    for (const PipelineInfo &info : layout.pipelines) {
        const datasets::DataSet *data = pipelineData(*info.pipeline);
        out += QCoreApplication::translate("tool", "\n  %1 (user name %2) on %3\n")
                   .arg(info.pipeline->name(), info.pipeline->userName(),
                        info.form.isEmpty()
                            ? QCoreApplication::translate("tool", "the host form")
                            : QCoreApplication::translate("tool", "form %1").arg(info.form));
        out += QCoreApplication::translate("tool", "    dataset file: %1\n").arg(info.datasetFile);
        out += QCoreApplication::translate("tool", "    records:      %1\n")
                   .arg(data ? data->recordCount() : 0);
        // With no dataset, or a dataset that has no field definitions, the pipeline's field list
        // is a single "none" line.
        if (!data || data->fieldDefs().isEmpty()) {
            out += QCoreApplication::translate("tool", "    fields:       none\n");
            continue;
        }
        out += QCoreApplication::translate("tool", "    fields:\n");
        for (const datasets::FieldDef &def : data->fieldDefs()) {
            // The negative field widths left-align the name in 20 columns and the type name in 16
            // columns. arg pads but never truncates, so a longer name pushes the later columns to
            // the right.
            out += QStringLiteral("      %1 %2")
                       .arg(def.name, -20)
                       .arg(datasets::fieldTypeName(def.type), -16);
            out += QStringLiteral("%1\n").arg(def.size);
        }
    }
    return out;
}

// Always returns ExitOk; a folder that cannot be loaded ends the run through the Error thrown by
// LoadedLayout.
int inspect(const Arguments &args)
{
    const LoadedLayout layout(args.positional[0]);
    if (args.has(QStringLiteral("--json")))
        writeOut(inspectJson(layout).toBytes());
    else
        writeOut(inspectText(layout));
    return ExitOk;
}

// An absent boundTo is written as null. The outOfBounds warnings appear only in checkText, never
// in this JSON. "ok" is added last, after all the lists.
Json checkJson(const layoutcheck::Result &result)
{
    Json root = Json::object();
    root.insert(QStringLiteral("template"), result.templatePath);
    root.insert(QStringLiteral("form"), layoutcheck::formatName(result.format));
    Json &references = root.insert(QStringLiteral("references"), Json::array());
    for (const layoutcheck::Reference &r : result.references) {
        Json &entry = references.append(Json::object());
        entry.insert(QStringLiteral("component"), r.component);
        entry.insert(QStringLiteral("pipeline"), r.pipeline);
        entry.insert(QStringLiteral("boundTo"), r.boundTo ? Json(*r.boundTo) : Json());
    }
    Json &missing = root.insert(QStringLiteral("missingFields"), Json::array());
    for (const layoutcheck::MissingField &m : result.missingFields) {
        Json &entry = missing.append(Json::object());
        entry.insert(QStringLiteral("component"), m.component);
        entry.insert(QStringLiteral("pipeline"), m.pipeline);
        entry.insert(QStringLiteral("field"), m.field);
    }
    Json &scripts = root.insert(QStringLiteral("scriptErrors"), Json::array());
    for (const layoutcheck::ScriptError &e : result.scriptErrors) {
        Json &entry = scripts.append(Json::object());
        entry.insert(QStringLiteral("report"), e.report);
        entry.insert(QStringLiteral("component"), e.component);
        entry.insert(QStringLiteral("event"), e.event);
        entry.insert(QStringLiteral("line"), e.line);
        entry.insert(QStringLiteral("column"), e.column);
        entry.insert(QStringLiteral("message"), e.message);
    }
    Json &duplicates = root.insert(QStringLiteral("duplicateNames"), Json::array());
    for (const layoutcheck::DuplicateName &d : result.duplicateNames) {
        Json &entry = duplicates.append(Json::object());
        entry.insert(QStringLiteral("name"), d.name);
        entry.insert(QStringLiteral("kind"),
                     d.userName ? QStringLiteral("userName") : QStringLiteral("componentName"));
        entry.insert(QStringLiteral("component"), d.component);
        entry.insert(QStringLiteral("first"), d.first);
    }
    root.insert(QStringLiteral("ok"), result.ok());
    return root;
}

QString checkText(const layoutcheck::Result &result)
{
    QString out;
    out += QCoreApplication::translate("tool", "Template: %1 (%2 form)\n")
               .arg(result.templatePath, layoutcheck::formatName(result.format));

    // Unbound references are counted while the list is being written, because the failure summary
    // at the end needs that number.
    int unbound = 0;
    out += QCoreApplication::translate("tool", "\nPipeline references: %1\n")
               .arg(result.references.size());
    for (const layoutcheck::Reference &r : result.references) {
        QString where;
        if (!r.boundTo) {
            where = QCoreApplication::translate("tool", "NOT BOUND");
            ++unbound;
        } else if (*r.boundTo == QLatin1String("template")) {
            where = QCoreApplication::translate("tool", "bound to the template's own pipeline");
        } else {
            where = QCoreApplication::translate("tool", "bound on %1").arg(*r.boundTo);
        }
        out += QStringLiteral("  %1 -> %2: %3\n").arg(r.component, r.pipeline, where);
    }

    out += QCoreApplication::translate("tool", "\nMissing fields: %1\n")
               .arg(result.missingFields.size());
    for (const layoutcheck::MissingField &m : result.missingFields)
        out += QCoreApplication::translate("tool", "  %1: %2 has no field %3\n")
                   .arg(m.component, m.pipeline, m.field);

    // Script errors, duplicate names and warnings each get a section only when they have entries.
    // The references and missing fields sections are always printed, with their counts.
    if (!result.scriptErrors.empty()) {
        out += QCoreApplication::translate("tool", "\nCode that does not compile: %1\n")
                   .arg(result.scriptErrors.size());
        for (const layoutcheck::ScriptError &e : result.scriptErrors)
            out += QStringLiteral("  %1: %2\n").arg(e.report, e.text());
    }

    if (!result.duplicateNames.empty()) {
        out += QCoreApplication::translate("tool", "\nNames used twice: %1\n")
                   .arg(result.duplicateNames.size());
        for (const layoutcheck::DuplicateName &d : result.duplicateNames)
            out += (d.userName
                        ? QCoreApplication::translate("tool", "  user name %1: %2, already %3's\n")
                        : QCoreApplication::translate("tool", "  name %1: %2, already %3's\n"))
                       .arg(d.name, d.component, d.first);
    }

    if (!result.outOfBounds.empty()) {
        out +=
            QCoreApplication::translate("tool", "\nWarnings: %1\n").arg(result.outOfBounds.size());
        for (const layoutcheck::OutOfBounds &o : result.outOfBounds) {
            // Band marks a component outside its band; any other limit is reported as reaching
            // past the page's printable width.
            out += o.limit == layoutcheck::OutOfBounds::Band
                       ? QCoreApplication::translate("tool", "  %1 lies outside its band %2\n")
                             .arg(o.component, o.band)
                       : QCoreApplication::translate(
                             "tool", "  %1 (band %2) reaches past the page's printable width\n")
                             .arg(o.component, o.band);
        }
    }

    // The failure summary lists unbound references, missing fields and code errors; duplicate
    // names are added below.
    if (result.ok())
        out += QCoreApplication::translate("tool", "\nResult: OK\n");
    else
        out += QCoreApplication::translate(
                   "tool", "\nResult: %1 unbound reference(s), %2 missing field(s), %3 code "
                           "error(s)\n")
                   .arg(unbound)
                   .arg(result.missingFields.size())
                   .arg(result.scriptErrors.size());
    // out.size() - 1 is the position of the summary's trailing newline. So "…, 3 code error(s)\n"
    // becomes "…, 3 code error(s), 2 duplicate name(s)\n". This happens only after a failure
    // summary, never after "Result: OK".
    if (!result.ok() && !result.duplicateNames.empty())
        out.insert(out.size() - 1, QCoreApplication::translate("tool", ", %1 duplicate name(s)")
                                       .arg(result.duplicateNames.size()));
    return out;
}

int check(const Arguments &args)
{
    // layout is not const because loadTemplate is a non-const member. The report it returns is
    // created on layout.host, which is also the form handed to checkLayout.
    LoadedLayout layout(args.positional[0]);
    TppReport &report = layout.loadTemplate();

    const layoutcheck::Result result =
        layoutcheck::checkLayout(*layout.host, report, layout.templatePath);
    if (args.has(QStringLiteral("--json")))
        writeOut(checkJson(result).toBytes());
    else
        writeOut(checkText(result));
    // Exit status 1 follows result.ok() alone, whichever output form was chosen.
    return result.ok() ? ExitOk : ExitFailure;
}

} // namespace

// Returns inspect and then check, the order in which the general usage lists them.
std::vector<Command> layoutCommands()
{
    Command inspectCommand;
    inspectCommand.name = QStringLiteral("inspect");
    inspectCommand.synopsis = QStringLiteral("FOLDER [--json]");
    inspectCommand.summary = QCoreApplication::translate(
        "tool", "Loads an unpacked layout and describes its report and pipelines.");
    inspectCommand.details = QCoreApplication::translate(
        "tool",
        "Prints the report title and name, the storage kind (C: DataSnap XML, F: FireDAC XML),\n"
        "the template path and, for each pipeline in list order, its form, names, dataset\n"
        "file, fields and the records its dataset holds after loading (none but the logo's).\n"
        "  --json  one JSON object instead of text");
    inspectCommand.minArgs = inspectCommand.maxArgs = 1;
    inspectCommand.options = {QStringLiteral("--json")};
    inspectCommand.run = inspect;

    Command checkCommand;
    checkCommand.name = QStringLiteral("check");
    checkCommand.synopsis = QStringLiteral("FOLDER [--json]");
    checkCommand.summary = QCoreApplication::translate(
        "tool",
        "Loads a layout and its template as the designer does and checks the data references.");
    checkCommand.details = QCoreApplication::translate(
        "tool",
        "Lists every pipeline reference of the template and where it binds, every data field a\n"
        "component names that its pipeline lacks, and the template's form. The text output also\n"
        "warns of components outside their band or page. Every program of the template's code\n"
        "is compiled; each one that fails is listed with its component, event, line and column.\n"
        "Exit status 1 when a reference is unbound, a field is missing or code does not compile.\n"
        "  --json  one JSON object instead of text");
    checkCommand.minArgs = checkCommand.maxArgs = 1;
    checkCommand.options = {QStringLiteral("--json")};
    checkCommand.run = check;

    return {inspectCommand, checkCommand};
}

} // namespace tool
