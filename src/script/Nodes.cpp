/*
 * Runs the tree the compiler builds: expression nodes compute Values, and statement nodes return a
 * Flow that tells the enclosing loop or block to go on, break or exit. Errors travel as thrown
 * RuntimeError; nodes catch errors raised by helpers and rethrow them with their own position when
 * none is set, so the innermost position is kept. Routine::run installs a frame's slot and ref
 * arrays in the Context's display at the routine's level and restores the caller's arrays on the
 * way out, even when an error passes through. The step and nesting limits throw fatal errors,
 * which try/except lets through. Exception classes form a fixed single-parent table that handler
 * matching walks upward.
 */
#include "script/Nodes.h"

#include <QCoreApplication>

#include <cmath>

namespace script {

using T = Value::Type;
using A = ValueAccess;

namespace {

// Counted in QString units; BinaryExpr::eval checks string concatenation against it before
// binary() builds the result.
constexpr qsizetype kMaxString = 64 * 1024 * 1024;

// TryExceptStmt rethrows errors with fatal set instead of handling them; in this file only the
// step and nesting limits raise them.
[[noreturn]] void throwFatal(const Node &at, const QString &message)
{
    RuntimeError e;
    e.message = message;
    e.line = at.line;
    e.column = at.column;
    e.fatal = true;
    throw e;
}

// A single element matches by equals() and a range by compare() against both ends, inclusive. Each
// high end is evaluated only when the low check passes, and the scan stops at the first match.
// Example: 5 against [1, 3..7] fails 1, then passes 3 and 7, giving true.
bool inRanges(Context &c, const Value &v, const std::vector<SetRange> &ranges)
{
    for (const SetRange &r : ranges) {
        const Value low = r.low->eval(c);
        if (!r.high) {
            if (equals(v, low))
                return true;
        } else if (compare(v, low) >= 0 && compare(v, r.high->eval(c)) <= 0) {
            return true;
        }
    }
    return false;
}

// Statements of a block in order; stops at the first that leaves it.
inline Flow runAll(const std::vector<StmtP> &body, Context &c)
{
    for (const StmtP &s : body) {
        const Flow f = run(*s, c);
        if (f != Flow::Normal)
            return f;
    }
    return Flow::Normal;
}

struct ParentClass
{
    const char *name;
    const char *parent;
};

// Each entry is a lower-case class name and its parent, with nullptr for the root. Lookups compare
// lower-case text, so new names must be lower-case. Example chain: ezerodivide, ematherror,
// exception.
const ParentClass kExceptionClasses[] = {
    {"exception", nullptr},         {"econverterror", "exception"},
    {"evarianterror", "exception"}, {"evarianttypecasterror", "evarianterror"},
    {"ematherror", "exception"},    {"ezerodivide", "ematherror"},
    {"einvalidop", "ematherror"},   {"eoverflow", "ematherror"},
    {"einterror", "exception"},     {"edivbyzero", "einterror"},
    {"erangeerror", "einterror"},   {"eintoverflow", "einterror"},
    {"eabort", "exception"},
};

// Gives nullptr both for the root and for a name not in the table.
const char *parentOf(const QString &lower)
{
    for (const ParentClass &p : kExceptionClasses)
        if (lower == QLatin1String(p.name))
            return p.parent;
    return nullptr;
}

} // namespace

// Uses a bare `throw;`, so it must only be called inside a catch block. `e` refers to the
// exception being handled, so the position written here travels with the rethrow. A line of 0
// means unset, which lets the innermost node set the position and outer nodes leave it alone.
void Node::rethrowAt(RuntimeError &e) const
{
    if (e.line == 0) {
        e.line = line;
        e.column = column;
    }
    throw;
}

void stepBudgetExceeded(const Node &at)
{
    throwFatal(at, QCoreApplication::translate("script", "step limit exceeded (endless loop?)"));
}

bool isExceptionClass(const QString &lowerName)
{
    for (const ParentClass &p : kExceptionClasses)
        if (lowerName == QLatin1String(p.name))
            return true;
    return false;
}

// Names outside the table count as plain "exception", so only an `on Exception` handler catches
// them. The raised name may be in any case, but handlerLower must already be lower-case. Example:
// edivbyzero against "ematherror" walks edivbyzero, einterror, exception, then reaches nullptr, so
// false; against "einterror" it matches on the second step.
bool exceptionMatches(const QString &raised, const QString &handlerLower)
{
    QString lower = raised.toLower();
    if (!isExceptionClass(lower))
        lower = QStringLiteral("exception");
    for (;;) {
        if (lower == handlerLower)
            return true;
        const char *parent = parentOf(lower);
        if (!parent)
            return false;
        lower = QString::fromLatin1(parent);
    }
}

// --- expressions ---

namespace {

// A result of the fast paths, made into a Value only at the return.
struct Fast
{
    // Bool results keep 0 or 1 in `i`.
    enum Kind : quint8 { None, Int, Double, Bool } kind = None;
    qint64 i = 0;
    double d = 0;
};

inline Fast fastInt(qint64 v)
{
    return {Fast::Int, v, 0};
}
inline Fast fastDouble(double v)
{
    return {Fast::Double, 0, v};
}
inline Fast fastBool(bool v)
{
    return {Fast::Bool, v ? 1 : 0, 0};
}

// Integer operands: every operator but a failing one (overflow, division by
// zero) and the bitwise ones; None leaves it to binary().
inline Fast integerFast(BinOp op, qint64 x, qint64 y)
{
    qint64 r = 0;
    switch (op) {
    case BinOp::Add:
        return qAddOverflow(x, y, &r) ? Fast() : fastInt(r);
    case BinOp::Sub:
        return qSubOverflow(x, y, &r) ? Fast() : fastInt(r);
    case BinOp::Mul:
        return qMulOverflow(x, y, &r) ? Fast() : fastInt(r);
    // Always a double: 7 / 2 gives 3.5. A zero divisor is left to binary().
    case BinOp::Div:
        return y == 0 ? Fast() : fastDouble(double(x) / double(y));
    // A divisor of -1 is left to binary() because the lowest qint64 divided by -1 does not fit.
    case BinOp::IntDiv:
        return y == 0 || y == -1 ? Fast() : fastInt(x / y);
    case BinOp::Mod:
        return y == 0 || y == -1 ? Fast() : fastInt(x % y);
    case BinOp::Eq:
        return fastBool(x == y);
    case BinOp::Ne:
        return fastBool(x != y);
    case BinOp::Lt:
        return fastBool(x < y);
    case BinOp::Le:
        return fastBool(x <= y);
    case BinOp::Gt:
        return fastBool(x > y);
    case BinOp::Ge:
        return fastBool(x >= y);
    default:
        return {};
    }
}

// Floating-point arithmetic and comparison with a finite result, as binary()
// computes it; None for the rest (errors included).
inline Fast doubleFast(BinOp op, double x, double y)
{
    double r = 0;
    switch (op) {
    case BinOp::Add:
        r = x + y;
        break;
    case BinOp::Sub:
        r = x - y;
        break;
    case BinOp::Mul:
        r = x * y;
        break;
    case BinOp::Div:
        if (y == 0)
            return {};
        r = x / y;
        break;
    case BinOp::Eq:
    case BinOp::Ne:
    case BinOp::Lt:
    case BinOp::Le:
    case BinOp::Gt:
    case BinOp::Ge: {
        // Computes the three-way sign once and maps each comparison operator onto it.
        const int c = x < y ? -1 : (y < x ? 1 : 0);
        return fastBool(op == BinOp::Eq   ? c == 0
                        : op == BinOp::Ne ? c != 0
                        : op == BinOp::Lt ? c < 0
                        : op == BinOp::Le ? c <= 0
                        : op == BinOp::Gt ? c > 0
                                          : c >= 0);
    }
    default:
        return {};
    }
    // Infinite or NaN results, such as 1e308 * 10, go to binary() so its handling applies.
    return std::isfinite(r) ? fastDouble(r) : Fast();
}

} // namespace

Value BinaryExpr::eval(Context &c) const
{
    Value sa, sb;
    // pa may point straight into a variable's slot rather than into sa.
    const Value *pa = &left->get(c, sa);
    // A variable read in place must not see what the right side changes in it.
    if (pa != &sa && !right->pure) {
        sa = *pa;
        pa = &sa;
    }
    const Value &a = *pa;
    const Value &b = right->get(c, sb);
    const T ta = a.type(), tb = b.type();
    Fast f;
    // Two Integers take the integer path. A mix of Integer and Double is promoted to double, so 2
    // + 0.5 gives 2.5.
    if (ta == T::Integer && tb == T::Integer) {
        f = integerFast(op, A::i(a), A::i(b));
    } else if ((ta == T::Double || ta == T::Integer) && (tb == T::Double || tb == T::Integer)) {
        f = doubleFast(op, ta == T::Double ? A::d(a) : double(A::i(a)),
                       tb == T::Double ? A::d(b) : double(A::i(b)));
    }
    // None falls through to binary(): strings, sets, overflow, zero divisors and bitwise
    // operators.
    switch (f.kind) {
    case Fast::Int:
        return Value::fromInt(f.i);
    case Fast::Double:
        return Value::fromDouble(f.d);
    case Fast::Bool:
        return Value::fromBool(f.i != 0);
    case Fast::None:
        break;
    }
    try {
        // The size is checked before concatenating, so a result that is too large is never built.
        if (op == BinOp::Add && ta == T::String && tb == T::String &&
            A::s(a).size() + A::s(b).size() > kMaxString)
            throwError(QCoreApplication::translate("script", "text too large"));
        return binary(op, a, b);
    } catch (RuntimeError &e) {
        rethrowAt(e);
    }
}

Value ShortCircuitExpr::eval(Context &c) const
{
    Value a = left->eval(c);
    // Only a Boolean left side decides: false for `and`, true for `or`. Any other left side, such
    // as an integer operand, evaluates both sides through binary().
    if (a.type() == T::Boolean && A::b(a) != isAnd)
        return a;
    try {
        return binary(isAnd ? BinOp::And : BinOp::Or, a, right->eval(c));
    } catch (RuntimeError &e) {
        rethrowAt(e);
    }
}

Value UnaryExpr::eval(Context &c) const
{
    try {
        return isNot ? logicalNot(operand->eval(c)) : negate(operand->eval(c));
    } catch (RuntimeError &e) {
        rethrowAt(e);
    }
}

Value SetExpr::eval(Context &c) const
{
    // Element i is bit i. Example: [1, 3..4] sets bits 1, 3 and 4, giving 26.
    quint64 bits = 0;
    try {
        for (const SetRange &r : ranges) {
            const qint64 low = asInt(r.low->eval(c));
            const qint64 high = r.high ? asInt(r.high->eval(c)) : low;
            // An empty range such as [5..3] is skipped before the bounds check, so it adds nothing
            // and raises no error.
            if (low > high)
                continue;
            if (low < 0 || high > 63)
                throwError(
                    QCoreApplication::translate("script", "set element out of the range 0..63"),
                    "ERangeError");
            for (qint64 i = low; i <= high; ++i)
                bits |= quint64(1) << i;
        }
    } catch (RuntimeError &e) {
        rethrowAt(e);
    }
    return Value::fromSet(bits);
}

Value InListExpr::eval(Context &c) const
{
    const Value v = value->eval(c);
    try {
        return Value::fromBool(inRanges(c, v, ranges));
    } catch (RuntimeError &e) {
        rethrowAt(e);
    }
}

Value InSetExpr::eval(Context &c) const
{
    const Value v = value->eval(c);
    const Value s = set->eval(c);
    try {
        if (s.type() != T::Set && s.type() != T::Empty)
            throwConvert(s, "Set");
        const qint64 i = asInt(v);
        // An Empty value counts as the empty set. Indices outside 0..63 give false rather than an
        // error, so 70 in s is false.
        return Value::fromBool(i >= 0 && i < 64 && (s.toSet() >> i) & 1);
    } catch (RuntimeError &e) {
        rethrowAt(e);
    }
}

Value IndexExpr::eval(Context &c) const
{
    const Value b = base->eval(c);
    const Value i = index->eval(c);
    try {
        const QString s = asString(b);
        const qint64 k = asInt(i);
        // Text indices are 1-based: 'abc'[2] reads s[1], giving 'b'.
        if (k < 1 || k > s.size())
            throwError(
                QCoreApplication::translate("script", "index %1 out of the text's bounds").arg(k),
                "ERangeError");
        return Value::fromString(QString(s[k - 1]));
    } catch (RuntimeError &e) {
        rethrowAt(e);
    }
}

Value HostGetExpr::eval(Context &c) const
{
    Value out;
    QString error;
    // A host failure is reported with the host's own message and this node's position.
    if (!c.host->get(id, path, out, error)) {
        RuntimeError e;
        e.message = error;
        e.line = line;
        e.column = column;
        throw e;
    }
    return out;
}

Value HostIndexedExpr::eval(Context &c) const
{
    const Value i = index->eval(c);
    Value out;
    QString error;
    if (!c.host->getIndexed(id, path, i, out, error)) {
        RuntimeError e;
        e.message = error;
        e.line = line;
        e.column = column;
        throw e;
    }
    return out;
}

Value BuiltinCallExpr::eval(Context &c) const
{
    QVarLengthArray<Value, 8> values;
    for (const ExprP &a : args)
        values.append(a->eval(c));
    for (const ExprP &a : openArray)
        values.append(a->eval(c));
    // Bit i of the mask marks args[i] as `var`, so only the first eight arguments can be `var`.
    // The open array's values follow the fixed arguments in `values`.
    const quint8 mask = builtin->varMask;
    if (mask) {
        // `var` arguments: the callee works on copies that go back afterwards.
        for (qsizetype i = 0; i < qsizetype(args.size()); ++i)
            if (mask & (1u << i))
                values[i] = *args[i]->ref(c);
    }
    try {
        Value r = builtin->fn(c, values.data(), int(values.size()));
        // The copies are written back, coerced to each variable's declared kind, only when fn
        // returns. If fn throws, the variables keep their earlier values.
        if (mask) {
            for (qsizetype i = 0; i < qsizetype(args.size()); ++i)
                if (mask & (1u << i))
                    *args[i]->ref(c) = coerce(std::move(values[i]), args[i]->kind());
        }
        return r;
    } catch (RuntimeError &e) {
        rethrowAt(e);
    }
}

Value CallExpr::eval(Context &c) const
{
    // The depth is checked before the frame is built, so a runaway recursion stops at maxDepth
    // frames.
    if (c.depth >= c.maxDepth)
        throwFatal(*this, QCoreApplication::translate(
                              "script", "nested call limit exceeded (endless recursion?)"));
    Routine::Frame frame(*routine);
    const std::size_t n = args.size();
    // Arguments bind left to right: `var` parameters get the caller's slot pointer, and value
    // parameters get a copy coerced to the parameter's kind.
    for (std::size_t i = 0; i < n; ++i) {
        const Routine::Param &p = routine->params[i];
        if (p.byRef) {
            frame.refs[p.index] = args[i]->ref(c);
        } else {
            try {
                frame.values[p.index] = coerce(args[i]->eval(c), p.kind);
            } catch (RuntimeError &e) {
                rethrowAt(e);
            }
        }
    }
    return routine->run(c, frame);
}

Value Routine::run(Context &c, Frame &frame) const
{
    // Locals are reset on every call, so each call, recursive ones included, starts from default
    // values.
    for (const auto &[slot, k] : locals)
        frame.values[slot] = defaultValue(k);
    // A recursive call or a sibling at the same level replaces these entries. The saved pointers
    // are put back by Restore's destructor, which also runs when the body throws.
    Value *const savedSlots = c.display[level];
    Value **const savedRefs = c.refs[level];
    c.display[level] = frame.values.data();
    c.refs[level] = frame.refs.data();
    ++c.depth;
    struct Restore
    {
        Context &c;
        int level;
        Value *values;
        Value **refs;
        ~Restore()
        {
            c.display[level] = values;
            c.refs[level] = refs;
            --c.depth;
        }
    } restore{c, level, savedSlots, savedRefs};
    body->exec(c);
    // The function result lives in slot 0. The body's Flow is ignored, so Exit simply ends the
    // body.
    return isFunction ? std::move(frame.values[0]) : Value();
}

// --- statements ---

namespace {

// Whether a value already has the type a declared kind holds.
inline bool holds(Kind k, T t)
{
    switch (k) {
    case Kind::Variant:
        return true;
    case Kind::Integer:
        return t == T::Integer;
    case Kind::Double:
        return t == T::Double;
    case Kind::String:
        return t == T::String;
    case Kind::Boolean:
        return t == T::Boolean;
    // Other kinds always go through coerce().
    default:
        return false;
    }
}

} // namespace

Flow AssignStmt::exec(Context &c) const
{
    Value v = value->eval(c);
    // The coerce() call is skipped when the value already has the declared type. A failed coercion
    // gets the statement's position. The target slot is fetched only after the value is computed.
    if (!holds(declared, v.type())) {
        try {
            v = coerce(std::move(v), declared);
        } catch (RuntimeError &e) {
            rethrowAt(e);
        }
    }
    *target->ref(c) = std::move(v);
    return Flow::Normal;
}

Flow AssignCharStmt::exec(Context &c) const
{
    const Value i = index->eval(c);
    const Value v = value->eval(c);
    try {
        Value *slot = target->ref(c);
        QString s = asString(*slot);
        const qint64 k = asInt(i);
        const QString ch = asString(v);
        // The index is checked before the character's length. Example: s = 'abc' with s[2] := 'x'
        // gives 'axc', stored as a new string Value.
        if (k < 1 || k > s.size())
            throwError(
                QCoreApplication::translate("script", "index %1 out of the text's bounds").arg(k),
                "ERangeError");
        if (ch.size() != 1)
            throwConvert(v, "Char");
        s[k - 1] = ch[0];
        *slot = Value::fromString(s);
    } catch (RuntimeError &e) {
        rethrowAt(e);
    }
    return Flow::Normal;
}

Flow HostSetStmt::exec(Context &c) const
{
    const Value v = value->eval(c);
    QString error;
    if (!c.host->set(id, path, v, error)) {
        RuntimeError e;
        e.message = error;
        e.line = line;
        e.column = column;
        throw e;
    }
    return Flow::Normal;
}

Flow ExprStmt::exec(Context &c) const
{
    expr->eval(c);
    return Flow::Normal;
}

Flow BlockStmt::exec(Context &c) const
{
    return runAll(body, c);
}

Flow IfStmt::exec(Context &c) const
{
    bool yes = false;
    try {
        yes = asBool(condition->eval(c));
    } catch (RuntimeError &e) {
        rethrowAt(e);
    }
    if (yes)
        return run(*then, c);
    return otherwise ? run(*otherwise, c) : Flow::Normal;
}

Flow WhileStmt::exec(Context &c) const
{
    for (;;) {
        bool yes = false;
        try {
            yes = asBool(condition->eval(c));
        } catch (RuntimeError &e) {
            rethrowAt(e);
        }
        if (!yes)
            return Flow::Normal;
        // Continue falls through to the next test. Each body run counts one step through run().
        const Flow f = run(*body, c);
        if (f == Flow::Break)
            return Flow::Normal;
        if (f == Flow::Exit)
            return f;
    }
}

Flow RepeatStmt::exec(Context &c) const
{
    for (;;) {
        // runAll counts only the statements inside the body, so the extra step below keeps an
        // empty `repeat until false` within the limit.
        const Flow f = runAll(body.body, c);
        if (f == Flow::Break)
            return Flow::Normal;
        if (f == Flow::Exit)
            return f;
        bool done = false;
        try {
            done = asBool(condition->eval(c));
        } catch (RuntimeError &e) {
            rethrowAt(e);
        }
        if (done)
            return Flow::Normal;
        if (++c.steps > c.maxSteps)
            stepBudgetExceeded(*this);
    }
}

Flow ForStmt::exec(Context &c) const
{
    qint64 first = 0, last = 0;
    try {
        first = asInt(from->eval(c));
        last = asInt(to->eval(c));
    } catch (RuntimeError &e) {
        rethrowAt(e);
    }
    // Both bounds are evaluated once, before the first iteration. A loop whose start is already
    // past its end never runs the body.
    if (down ? first < last : first > last)
        return Flow::Normal;
    for (qint64 i = first;; down ? --i : ++i) {
        // The slot is fetched again on each pass. Integer and Variant variables are set in place;
        // other kinds are coerced.
        Value *slot = variable->ref(c);
        if (declared == Kind::Integer || declared == Kind::Variant)
            A::setInt(*slot, i);
        else
            *slot = coerce(Value::fromInt(i), declared);
        const Flow f = run(*body, c);
        if (f == Flow::Break)
            break;
        if (f == Flow::Exit)
            return f;
        // The loop stops on reaching `last` before stepping, so a bound at the qint64 limit never
        // steps past it. Example: 1 to 3 runs 1, 2, 3 and stops without computing 4.
        if (i == last)
            break;
    }
    return Flow::Normal;
}

Flow CaseStmt::exec(Context &c) const
{
    const Value v = selector->eval(c);
    try {
        // Branches and labels are tried in order, and the first inclusive range containing the
        // selector wins.
        for (const Branch &b : branches) {
            for (const auto &[low, high] : b.labels) {
                if (compare(v, low) >= 0 && compare(v, high) <= 0)
                    return run(*b.body, c);
            }
        }
    } catch (RuntimeError &e) {
        rethrowAt(e);
    }
    // The else block runs through exec() directly, so it counts no step of its own.
    return otherwise ? otherwise->exec(c) : Flow::Normal;
}

Flow ExitStmt::exec(Context &c) const
{
    if (setResult)
        setResult->exec(c);
    return Flow::Exit;
}

Flow TryExceptStmt::exec(Context &c) const
{
    try {
        return body.exec(c);
    } catch (RuntimeError &e) {
        // Fatal errors, the step and nesting limits, escape every handler.
        if (e.fatal)
            throw;
        // The copy outlives the catch so that `throw error` and a bare `raise` inside a handler
        // can rethrow it. Restore points `handling` back at the outer error even when a handler
        // throws.
        const RuntimeError error = e;
        const RuntimeError *saved = c.handling;
        c.handling = &error;
        struct Restore
        {
            Context &c;
            const RuntimeError *saved;
            ~Restore() { c.handling = saved; }
        } restore{c, saved};
        if (handlers.empty())
            return otherwise ? otherwise->exec(c) : Flow::Normal;
        // The first handler whose class is the raised class or one of its ancestors wins.
        for (const Handler &h : handlers) {
            if (!exceptionMatches(error.className, h.className))
                continue;
            if (h.slot >= 0) {
                // A named handler gets the message and the class name in two consecutive slots,
                // which ExceptionInfoExpr reads back.
                c.display[h.level][h.slot] = Value::fromString(error.message);
                c.display[h.level][h.slot + 1] = Value::fromString(error.className);
            }
            return run(*h.body, c);
        }
        if (otherwise)
            return otherwise->exec(c);
        // Nothing matched, so the copy is rethrown with its position unchanged.
        throw error;
    }
}

Flow TryFinallyStmt::exec(Context &c) const
{
    Flow f = Flow::Normal;
    try {
        f = body.exec(c);
    } catch (...) {
        cleanup.exec(c);
        throw;
    }
    const Flow g = cleanup.exec(c);
    // A Flow from the cleanup overrides the body's: an Exit in `finally` wins over a Break in the
    // body.
    return g != Flow::Normal ? g : f;
}

Flow RaiseStmt::exec(Context &c) const
{
    if (className.isEmpty()) {
        if (!c.handling)
            throwError(
                QCoreApplication::translate("script", "'raise' with no exception being handled"));
        // A copy of the handled error is thrown, so a bare `raise` keeps its class, message and
        // position.
        throw *c.handling;
    }
    RuntimeError e;
    e.className = className;
    // The position is set here, so outer nodes' rethrowAt leaves it unchanged.
    e.line = line;
    e.column = column;
    try {
        if (formatted) {
            // The format arguments are evaluated before the format string. Without a message,
            // e.message stays unset.
            QVarLengthArray<Value, 8> values;
            for (const ExprP &a : formatArgs)
                values.append(a->eval(c));
            e.message = formatString(asString(message->eval(c)), values.data(), int(values.size()));
        } else if (message) {
            e.message = asString(message->eval(c));
        }
    } catch (RuntimeError &inner) {
        rethrowAt(inner);
    }
    throw e;
}

} // namespace script
