/*
 * Compiles report code into a shared private module state and runs it on demand. Declarations and
 * programs are compiled into `ModulePrivate`; programs are only appended and are addressed by
 * their position. `call` checks the index and argument count, binds arguments into a fresh frame,
 * runs the entry routine under the module's step and depth limits, and writes `var` arguments
 * back. Compile failures arrive as `CompileError` and run failures as `RuntimeError`, and both are
 * turned into a `Diagnostic` through `report`.
 */
#include "script/Script.h"

#include "script/Compiler.h"

#include <QCoreApplication>

namespace script {

namespace {

// Callers may pass a null `out` to learn only success or failure, so every error path goes through
// here.
void report(Diagnostic *out, int line, int column, const QString &message)
{
    if (out)
        *out = {line, column, message};
}

} // namespace

Module::Module(Host &host) : d(std::make_unique<ModulePrivate>(host)) {}

Module::~Module() = default;

bool Module::addDeclarations(const QString &source, Diagnostic *error)
{
    // A failed compile leaves the module's names as they were.
    const QHash<QString, Symbol> names = d->globals.names;
    try {
        // The flag is false here and true in `addProgram`, where the call also yields the entry
        // routine to keep.
        compileSource(*d, source, false);
        return true;
    } catch (const CompileError &e) {
        // The snapshot of `names` taken before the compile is put back, then the error position is
        // reported.
        d->globals.names = names;
        report(error, e.line, e.column, e.message);
        return false;
    }
}

int Module::addProgram(const QString &source, Diagnostic *error)
{
    try {
        Routine *entry = compileSource(*d, source, true);
        d->programs.push_back({entry});
        // The index is the program's position in `programs`. Because programs are only appended,
        // an index stays valid for the module's lifetime.
        return int(d->programs.size()) - 1;
    } catch (const CompileError &e) {
        report(error, e.line, e.column, e.message);
        // `push_back` is never reached on failure, so a failed compile adds no program and leaves
        // existing indices as they were.
        return -1;
    }
}

int Module::programCount() const
{
    return int(d->programs.size());
}

QString Module::programName(int index) const
{
    if (index < 0 || index >= programCount())
        return {};
    return d->programs[index].entry->name;
}

int Module::parameterCount(int index) const
{
    if (index < 0 || index >= programCount())
        return 0;
    return int(d->programs[index].entry->params.size());
}

bool Module::call(int index, std::vector<Value> &args, Diagnostic *error)
{
    if (index < 0 || index >= programCount()) {
        report(error, 0, 0, QCoreApplication::translate("script", "no such program"));
        return false;
    }
    const Routine &r = *d->programs[index].entry;
    // The count must match exactly. For example, a program declared with `(var Text: String)` and
    // called with no arguments reports "'Name' expects 1 argument(s), got 0" at the routine's own
    // position.
    if (args.size() != r.params.size()) {
        report(error, r.line, r.column,
               QCoreApplication::translate("script", "'%1' expects %2 argument(s), got %3")
                   .arg(r.name)
                   .arg(r.params.size())
                   .arg(args.size()));
        return false;
    }
    Context c;
    c.host = &d->host;
    // Slot 0 of the display points at the module state, so module variables persist across calls
    // until `reset`.
    c.display[0] = d->state.data();
    c.maxSteps = d->maxSteps;
    c.maxDepth = d->maxDepth;
    // `var` arguments are bound to copies that go back only on success.
    std::vector<Value> copies(args.size());
    Routine::Frame frame(r);
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const Routine::Param &p = r.params[i];
            if (p.byRef) {
                // A `var Variant` parameter keeps the argument's type. Typed parameters go through
                // `coerce`, which can throw a conversion error that is reported like any run-time
                // error.
                copies[i] = p.kind == Kind::Variant ? args[i] : coerce(args[i], p.kind);
                // The frame refers into `copies`, not into `args`, so a call that fails leaves the
                // caller's arguments untouched.
                frame.refs[p.index] = &copies[i];
            } else {
                frame.values[p.index] = coerce(args[i], p.kind);
            }
        }
        // A depth limit of zero or less makes every call fail before any statement runs.
        if (c.maxDepth <= 0)
            throwError(QCoreApplication::translate(
                "script", "nested call limit exceeded (endless recursion?)"));
        r.run(c, frame);
    } catch (const RuntimeError &e) {
        // Errors thrown without a source line, such as a failed argument coercion, are reported at
        // the routine's declaration instead.
        report(error, e.line ? e.line : r.line, e.line ? e.column : r.column, e.message);
        return false;
    }
    for (std::size_t i = 0; i < args.size(); ++i)
        if (r.params[i].byRef)
            args[i] = std::move(copies[i]);
    return true;
}

void Module::reset()
{
    // Only the module state is restored; compiled programs and limits stay.
    d->state = d->initial;
}

void Module::setLimits(qint64 maxStepsPerCall, int maxCallDepth)
{
    d->maxSteps = maxStepsPerCall;
    d->maxDepth = maxCallDepth;
}

Diagnostic compileCheck(Host &host, const QString &declarations, const QString &source)
{
    Module module(host);
    Diagnostic error;
    // Empty declarations are skipped. The first error found ends the check.
    if (!declarations.isEmpty() && !module.addDeclarations(declarations, &error))
        return error;
    if (module.addProgram(source, &error) < 0)
        return error;
    // An empty message means the source compiled.
    return {};
}

} // namespace script
