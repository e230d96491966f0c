#pragma once

// Parser and binder in one pass: Pascal declares before use, so every name is
// resolved to a slot, routine, constant, built-in or host object while the
// tree is built.

#include "script/Nodes.h"

#include <QHash>

namespace script {

struct Symbol
{
    enum Type { Var, RefParam, Const, Function, ExceptionVar } type = Var;
    int level = 0;
    int index = 0;
    Kind kind = Kind::Variant;
    bool readOnly = false;
    Value constant;
    Routine *routine = nullptr;
};

struct Scope
{
    QHash<QString, Symbol> names; // lower-case
    int level = 0;
    Routine *routine = nullptr; // null at module level
};

struct Program
{
    Routine *entry = nullptr;
};

class ModulePrivate
{
public:
    explicit ModulePrivate(Host &h) : host(h) {}

    Host &host;
    Scope globals;              // module-wide declarations
    std::vector<Value> initial; // module slots as declared
    std::vector<Value> state;   // module slots as the programs left them
    std::vector<std::unique_ptr<Routine>> routines;
    std::vector<Program> programs;
    qint64 maxSteps = 10'000'000;
    int maxDepth = 200;

    int addGlobalSlot(const Value &init)
    {
        initial.push_back(init);
        state.push_back(init);
        return int(initial.size()) - 1;
    }
};

struct CompileError
{
    int line;
    int column;
    QString message;
};

// Compiles declarations into the module scope (program == false) or one
// program whose entry is its last top-level routine. Throws CompileError.
Routine *compileSource(ModulePrivate &module, const QString &source, bool program);

} // namespace script
