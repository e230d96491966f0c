#pragma once

// The executable tree the compiler builds: expressions evaluate to Values,
// statements return how control leaves them. Variables are slots addressed by
// (lexical level, index) through a display of the active frames, so running
// code does no name lookups.

#include "script/Internal.h"

#include <QVarLengthArray>

#include <memory>
#include <vector>

namespace script {

constexpr int kMaxLevels = 8;

class Context
{
public:
    Host *host = nullptr;
    Value *display[kMaxLevels] = {};
    Value **refs[kMaxLevels] = {};
    qint64 steps = 0;
    qint64 maxSteps = 0;
    int depth = 0;
    int maxDepth = 0;
    const RuntimeError *handling = nullptr; // the error a bare `raise` re-raises
};

struct Node
{
    int line = 0;
    int column = 0;
    virtual ~Node() = default;
    // Gives an error raised below this node this node's position when it has none.
    [[noreturn]] void rethrowAt(RuntimeError &e) const;
};

struct Expr : Node
{
    int depth = 1; // height of the tree below, bounded by the compiler
    // Evaluating it changes no variable (constants, variables, operators on them).
    bool pure = false;
    virtual Value eval(Context &c) const = 0;
    // The value without a copy where it is stored (variables, constants);
    // otherwise evaluated into `scratch`.
    virtual const Value &get(Context &c, Value &scratch) const { return scratch = eval(c); }
    // Variables: the slot itself, for assignment and `var` arguments.
    virtual Value *ref(Context &) const { return nullptr; }
    virtual Kind kind() const { return Kind::Variant; }
};
using ExprP = std::unique_ptr<Expr>;

enum class Flow : quint8 { Normal, Break, Continue, Exit };

struct Stmt : Node
{
    virtual Flow exec(Context &c) const = 0;
};
using StmtP = std::unique_ptr<Stmt>;

[[noreturn]] void stepBudgetExceeded(const Node &at);

inline Flow run(const Stmt &s, Context &c)
{
    if (++c.steps > c.maxSteps)
        stepBudgetExceeded(s);
    return s.exec(c);
}

// --- expressions ---

struct ConstExpr : Expr
{
    ConstExpr() { pure = true; }
    Value value;
    Value eval(Context &) const override { return value; }
    const Value &get(Context &, Value &) const override { return value; }
};

struct SlotVar : Expr
{
    SlotVar() { pure = true; }
    int level = 0;
    int index = 0;
    Kind declared = Kind::Variant;
    Value eval(Context &c) const override { return c.display[level][index]; }
    const Value &get(Context &c, Value &) const override { return c.display[level][index]; }
    Value *ref(Context &c) const override { return &c.display[level][index]; }
    Kind kind() const override { return declared; }
};

struct RefVar : Expr
{
    RefVar() { pure = true; }
    int level = 0;
    int index = 0;
    Kind declared = Kind::Variant;
    Value eval(Context &c) const override { return *c.refs[level][index]; }
    const Value &get(Context &c, Value &) const override { return *c.refs[level][index]; }
    Value *ref(Context &c) const override { return c.refs[level][index]; }
    Kind kind() const override { return declared; }
};

struct BinaryExpr : Expr
{
    BinOp op = BinOp::Add;
    ExprP left, right;
    Value eval(Context &c) const override;
    const Value &get(Context &c, Value &scratch) const override { return scratch = eval(c); }
};

// `and` / `or` skip the right side when a Boolean left side decides.
struct ShortCircuitExpr : Expr
{
    bool isAnd = true;
    ExprP left, right;
    Value eval(Context &c) const override;
};

struct UnaryExpr : Expr
{
    bool isNot = false;
    ExprP operand;
    Value eval(Context &c) const override;
};

struct SetRange
{
    ExprP low, high; // high null for a single element
};

struct SetExpr : Expr
{
    std::vector<SetRange> ranges;
    Value eval(Context &c) const override;
};

// x in [a, b..c]: compared element by element, so strings and any integer work.
struct InListExpr : Expr
{
    ExprP value;
    std::vector<SetRange> ranges;
    Value eval(Context &c) const override;
};

struct InSetExpr : Expr
{
    ExprP value, set;
    Value eval(Context &c) const override;
};

struct IndexExpr : Expr
{
    ExprP base, index;
    Value eval(Context &c) const override;
};

struct HostGetExpr : Expr
{
    int id = -1;
    QStringList path;
    Value eval(Context &c) const override;
};

struct HostIndexedExpr : Expr
{
    int id = -1;
    QStringList path;
    ExprP index;
    Value eval(Context &c) const override;
};

struct ExceptionInfoExpr : Expr
{
    int level = 0;
    int index = 0; // slot of the message; the class name is in the next slot
    bool className = false;
    Value eval(Context &c) const override { return c.display[level][index + (className ? 1 : 0)]; }
};

struct BuiltinCallExpr : Expr
{
    const Builtin *builtin = nullptr;
    std::vector<ExprP> args;
    std::vector<ExprP> openArray; // elements of the [..] argument, when the builtin takes one
    Value eval(Context &c) const override;
};

struct Routine;

struct CallExpr : Expr
{
    const Routine *routine = nullptr;
    std::vector<ExprP> args;
    Value eval(Context &c) const override;
};

// --- statements ---

struct AssignStmt : Stmt
{
    ExprP target; // SlotVar or RefVar
    Kind declared = Kind::Variant;
    ExprP value;
    Flow exec(Context &c) const override;
};

struct AssignCharStmt : Stmt
{
    ExprP target, index, value;
    Flow exec(Context &c) const override;
};

struct HostSetStmt : Stmt
{
    int id = -1;
    QStringList path;
    ExprP value;
    Flow exec(Context &c) const override;
};

struct ExprStmt : Stmt
{
    ExprP expr;
    Flow exec(Context &c) const override;
};

struct BlockStmt : Stmt
{
    std::vector<StmtP> body;
    Flow exec(Context &c) const override;
};

struct EmptyStmt : Stmt
{
    Flow exec(Context &) const override { return Flow::Normal; }
};

struct IfStmt : Stmt
{
    ExprP condition;
    StmtP then, otherwise;
    Flow exec(Context &c) const override;
};

struct WhileStmt : Stmt
{
    ExprP condition;
    StmtP body;
    Flow exec(Context &c) const override;
};

struct RepeatStmt : Stmt
{
    BlockStmt body;
    ExprP condition;
    Flow exec(Context &c) const override;
};

struct ForStmt : Stmt
{
    ExprP variable; // SlotVar or RefVar
    Kind declared = Kind::Integer;
    ExprP from, to;
    bool down = false;
    StmtP body;
    Flow exec(Context &c) const override;
};

struct CaseStmt : Stmt
{
    struct Branch
    {
        std::vector<std::pair<Value, Value>> labels; // inclusive ranges
        StmtP body;
    };
    ExprP selector;
    std::vector<Branch> branches;
    std::unique_ptr<BlockStmt> otherwise;
    Flow exec(Context &c) const override;
};

struct BreakStmt : Stmt
{
    Flow exec(Context &) const override { return Flow::Break; }
};
struct ContinueStmt : Stmt
{
    Flow exec(Context &) const override { return Flow::Continue; }
};
struct ExitStmt : Stmt
{
    StmtP setResult; // Exit(value)
    Flow exec(Context &c) const override;
};

struct TryExceptStmt : Stmt
{
    struct Handler
    {
        QString className; // lower-case; matches it and its descendants
        int level = 0;
        int slot = -1; // E's message slot, or -1 without a name
        StmtP body;
    };
    BlockStmt body;
    std::vector<Handler> handlers; // `on` clauses; none: `except` runs `otherwise` for any error
    std::unique_ptr<BlockStmt> otherwise;
    Flow exec(Context &c) const override;
};

struct TryFinallyStmt : Stmt
{
    BlockStmt body;
    BlockStmt cleanup;
    Flow exec(Context &c) const override;
};

struct RaiseStmt : Stmt
{
    QString className; // empty: re-raise the error being handled
    ExprP message;     // Create(message) or CreateFmt's format
    std::vector<ExprP> formatArgs;
    bool formatted = false;
    Flow exec(Context &c) const override;
};

// --- routines ---

struct Routine
{
    struct Param
    {
        QString name;
        bool byRef = false;
        bool readOnly = false;
        Kind kind = Kind::Variant;
        int index = 0; // slot, or ref index for `var`
    };
    QString name;
    int level = 1;
    bool isFunction = false;
    Kind resultKind = Kind::Variant;
    std::vector<Param> params;
    std::vector<std::pair<int, Kind>> locals; // slots set to their type's default on entry
    int slotCount = 0;
    int refCount = 0;
    std::unique_ptr<BlockStmt> body;
    int line = 0;
    int column = 0;

    struct Frame
    {
        QVarLengthArray<Value, 8> values;
        QVarLengthArray<Value *, 4> refs;
        explicit Frame(const Routine &r) : values(r.slotCount), refs(r.refCount) {}
    };
    // Runs the body on a frame whose parameters are bound; the function's result.
    Value run(Context &c, Frame &frame) const;
};

// Exception classes `on E: X do` and `raise X.Create` can name.
bool isExceptionClass(const QString &lowerName);
bool exceptionMatches(const QString &raised, const QString &handlerLower);

} // namespace script
