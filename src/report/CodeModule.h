#pragma once

// The code a template stores for its scripting language. A code module
// (TraCodeModule) sits in a report or a child report and holds event-handler
// programs in one of two forms: the binary property ProgramStream (a list of
// records, each a class name and a property list in the component stream's
// value encoding), or TraProgramInfo children with raProgram.* properties.
//
// Records keep their values as read, so encoding gives back the same bytes;
// only a renamed component changes the ComponentName value.

#include "report/Stream.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace report {

// Event ids the programs carry.
enum EventId : int {
    OnPrintEvent = 32,
    OnCalcEvent = 33,
    OnGetTextEvent = 53,
};

// One record of a ProgramStream.
struct ProgramRecord
{
    Value className; // a string value, e.g. 'TraEventHandler'
    std::vector<Property> properties;
    bool operator==(const ProgramRecord &) const = default;
};

// Decodes a ProgramStream. An empty module ({00} or no bytes) gives no
// records. Throws Error saying at which byte and why on damaged bytes.
std::vector<ProgramRecord> decodeProgramStream(const QByteArray &bytes);
// The bytes of `records`; decode then encode gives the bytes that were read.
QByteArray encodeProgramStream(const std::vector<ProgramRecord> &records);

// One program of a template, from either form.
struct Program
{
    QString name;          // ProgramName
    QByteArray type;       // ProgramType (ttProcedure, ttFunction), may be empty
    QString source;        // Object Pascal text, CRLF line ends
    QString componentName; // the component's user name; empty for module code
    QString eventName;     // OnPrint, OnGetText, OnCalc, BeforePrint, ...
    int eventId = 0;
    bool isEventHandler() const { return !componentName.isEmpty() && !eventName.isEmpty(); }
};

// The code module of a report or child report.
struct CodeModule
{
    const Object *module = nullptr; // the TraCodeModule
    const Object *report = nullptr; // TppReport or TppChildReport that holds it
    std::vector<Program> programs;
    QString error; // set when the stored code cannot be read (the user's language)
};

// Every code module under `root`, in stream order. A damaged module comes
// back with `error` set and no programs.
std::vector<CodeModule> codeModules(const Object &root);

// The programs of one TraCodeModule object; throws Error when damaged.
std::vector<Program> programsOf(const Object &module);

// A property value that renameBindings changes.
struct BindingChange
{
    Object *object = nullptr; // a TraCodeModule or TraProgramInfo
    QByteArray property;      // "ProgramStream" or "raProgram.ComponentName"
    Value before;
    Value after;
};
// The changes that point the event bindings of every code module under `root`
// from component `oldName` to `newName` (letter case ignored); everything
// else in the stored code keeps its bytes. Damaged modules are left alone.
std::vector<BindingChange> bindingRenames(const Object &root, const QString &oldName,
                                          const QString &newName);

// What template code can name: the components of the report and of its child
// reports by user name, the pipelines by user name, and `Report`. Ids index
// targets(); names compare without regard to letter case.
class ScriptNames
{
public:
    enum class Kind { Report, Band, Element, Variable, Pipeline };
    struct Target
    {
        Kind kind;
        QString name;                   // as the template spells it
        const Object *object = nullptr; // null for a pipeline
    };

    ScriptNames(const Object &root, const QStringList &pipelineUserNames);

    int resolve(const QString &name) const; // -1 when unknown
    // Whether code may use property `path` of target `id`.
    bool exists(int id, const QStringList &path) const;
    const std::vector<Target> &targets() const { return m_targets; }
    int idOf(const Object *o) const; // -1 when code cannot name it

private:
    std::vector<Target> m_targets;
    QHash<QString, int> m_ids; // upper-cased name -> id
};

// The names code may use for a pipeline: its user name, its component name
// (without a form qualifier) and that without the "pp" prefix, the user name
// the product gives a pipeline by default.
QStringList pipelineCodeNames(const QString &componentName, const QString &userName);

// A program that does not compile.
struct ScriptError
{
    const Object *report = nullptr;
    QString component;
    QString event;
    int line = 0;
    int column = 0;
    QString message; // the user's language
    // "DBCep.OnPrint: line 10, column 3: unknown identifier 'DBCep_Fat'"
    QString text() const;
};

// Compiles every program of the template and gives the ones that fail, in
// stream order; damaged modules give one error each (line 0).
std::vector<ScriptError> compileErrors(const Object &root, const QStringList &pipelineUserNames);

// The name a report or child report shows in messages: its user name or,
// for a child report, that of its sub-report; the object name otherwise.
QString reportDisplayName(const Object &report);

} // namespace report
