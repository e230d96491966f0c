#pragma once

#include "report/StreamIO.h"

#include <QString>

#include <optional>
#include <vector>

class TComponent;
class TppReport;

namespace report {
class Object;
}

// What a loaded layout's template expects of its pipelines and its page, for
// the design run and the command-line tool. Widget-free.
namespace layoutcheck {

// One component of the template that names a pipeline (the report, a group,
// a child report or an element).
struct Reference
{
    QString component;
    QString pipeline; // the component name the template gives
    // Where the reference binds: the name of the pipeline's owning form,
    // "template" for a pipeline the template carries; nullopt when unbound.
    std::optional<QString> boundTo;
    const report::Object *object = nullptr; // the component in the report's layout
};

// A data field that a component names and that its bound pipeline lacks.
struct MissingField
{
    QString component;
    QString pipeline;
    QString field;
    const report::Object *object = nullptr;
};

// A component of the main report that leaves its band (above, left of or
// below it) or the printable width of the page. Components inside regions and
// child reports are not measured.
struct OutOfBounds
{
    enum Limit { Band, Page };
    QString component;
    QString band;
    Limit limit = Band;
    const report::Object *object = nullptr;
};

// A program of the template's code that does not compile (line 0 when the
// stored code is damaged).
struct ScriptError
{
    QString report; // the report's or child report's name
    QString component;
    QString event;
    int line = 0;
    int column = 0;
    QString message;
    const report::Object *object = nullptr; // the component, when the template has it
    // "DBCep.OnPrint: linha 10, coluna 3: identificador desconhecido 'DBCep_Fat'"
    QString text() const;
};

// A component whose name, or user name, an earlier one of the template
// already has (letter case ignored); the template's code cannot tell them apart.
struct DuplicateName
{
    QString name;
    bool userName = false; // the user name, not the component name
    QString component;     // the later one's component name
    QString first;         // the earlier one's component name
    const report::Object *object = nullptr;
};

struct Result
{
    QString templatePath;
    report::StreamFormat format = report::StreamFormat::Binary;
    std::vector<Reference> references; // in template order
    std::vector<MissingField> missingFields;
    std::vector<OutOfBounds> outOfBounds; // warnings: they do not make the layout fail
    std::vector<ScriptError> scriptErrors;
    std::vector<DuplicateName> duplicateNames;
    // No unbound reference, no missing field, no name twice, all code compiles.
    bool ok() const;
};

// Checks `report` after its template was loaded from `templatePath` with its
// pipelines built on `hostForm` (the form that owns the report). Reads the
// template file again only to tell its form; throws Error when it cannot.
Result checkLayout(const TComponent &hostForm, const TppReport &report,
                   const QString &templatePath);

// The same checks on the report as it is in memory (the designer's layout),
// reading no file: templatePath stays empty and format is not told. The
// findings point into report.layout() and hold while it is not changed.
// `hostForm` may be null (no form of its own).
Result checkReport(const TComponent *hostForm, const TppReport &report);

// "binary" or "text".
QString formatName(report::StreamFormat format);

} // namespace layoutcheck
