/*
 * Compiles script source text into syntax trees by recursive descent over the token vector that
 * tokenize produces up front, and returns the last top-level routine it declares. The Compiler
 * keeps a cursor into the tokens, a stack of scopes searched innermost first, a stack of the
 * routines whose bodies are open, and counters for nesting depth, open loops and open except
 * sections; break, continue and a bare raise check these counters. Declarations write straight
 * into the module: routines go into m.routines and global variables get slots through
 * addGlobalSlot. Expressions are folded when their operands are constants, and each node records
 * its tree height. Every failure throws CompileError with the line and column of the token
 * involved.
 */
#include "script/Compiler.h"

#include "script/Lexer.h"

#include <QCoreApplication>

namespace script {

namespace {

// NestGuard counts one unit for each parseStatement, parseExpression and parseFactor that is
// active. A parenthesised operand costs two units, one for the factor and one for the expression
// inside it, so roughly 100 levels of parentheses fit under this limit.
constexpr int kMaxNesting = 200;   // statements and parentheses inside each other
// Left-associative chains are parsed in a loop, so they do not raise the nesting count. Their tree
// height still grows by one per operator. For example, 600 additions in a row exceed this limit in
// setDepth even though NestGuard sees only a few levels.
constexpr int kMaxExprDepth = 500; // height of one expression tree

// Wraps text in single quotes for messages, so abc becomes 'abc'.
QString quoted(const QString &s)
{
    return u'\'' + s + u'\'';
}

// Holds the whole parse state for one compilation. Token references returned by next and
// expectIdent stay valid because m_tokens is never changed after construction.
class Compiler
{
public:
    // Tokenizes the whole source eagerly. A LexError raised here leaves the constructor and is
    // converted to a CompileError by compileSource.
    Compiler(ModulePrivate &module, const QString &source) : m(module), m_tokens(tokenize(source))
    {}

    // With program set, top-level names go into programScope, which lives only for this call, so
    // later compilations do not see them. Without it they go into m.globals. Nested routines are
    // not stored in last; only top-level ones are, so the caller gets the final top-level routine,
    // or nullptr when there is none and program is false.
    Routine *compile(bool program)
    {
        // The globals are pushed first, so lookup searches them last and inner declarations shadow
        // them.
        m_scopes.push_back(&m.globals);
        Scope programScope;
        if (program)
            m_scopes.push_back(&programScope);
        Routine *last = nullptr;
        // The loop ends on the End token. next never moves past the last token, so the loop cannot
        // run off the vector.
        while (cur().kind != Tok::End) {
            if (isKw("var")) {
                parseVarSection(*m_scopes.back());
            } else if (isKw("const")) {
                parseConstSection(*m_scopes.back());
            } else if (isKw("procedure") || isKw("function")) {
                last = parseRoutine(*m_scopes.back());
            } else if (isSym(";")) {
                next();
            } else {
                unsupportedOr(cur(),
                              QCoreApplication::translate("script", "'procedure' or 'function'"));
            }
        }
        // A program must yield a routine for the caller to run. The error points at the End token.
        if (program && !last)
            error(cur(), QCoreApplication::translate(
                             "script", "the program declares no procedure or function"));
        return last;
    }

private:
    // --- tokens ---

    const Token &cur() const { return m_tokens[m_pos]; }
    // The index is clamped to the last token, so looking ahead past the end yields End instead of
    // reading out of range.
    const Token &peek(std::size_t n = 1) const
    {
        return m_tokens[std::min(m_pos + n, m_tokens.size() - 1)];
    }
    // Returns the token being consumed, not the new current one. At the final token the cursor
    // stays put, so repeated calls keep returning End.
    const Token &next()
    {
        const Token &t = m_tokens[m_pos];
        if (m_pos + 1 < m_tokens.size())
            ++m_pos;
        return t;
    }
    // This is an exact text comparison. isIdent below is the case-insensitive test, used for
    // contextual words such as out and on that the lexer delivers as identifiers.
    bool isKw(const char *kw) const
    {
        return cur().kind == Tok::Keyword && cur().text == QLatin1String(kw);
    }
    bool isSym(const char *s) const
    {
        return cur().kind == Tok::Symbol && cur().text == QLatin1String(s);
    }
    bool isIdent(const char *name) const
    {
        return cur().kind == Tok::Ident &&
               cur().text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    }

    // Produces the "found ..." part of messages. String literals are cut to their first 20
    // characters, integers are shown by value, and floats only as the word number.
    static QString describe(const Token &t)
    {
        switch (t.kind) {
        case Tok::End:
            return QCoreApplication::translate("script", "end of text");
        case Tok::String:
            return QCoreApplication::translate("script", "text %1").arg(quoted(t.text.left(20)));
        case Tok::Integer:
            return QString::number(t.integer);
        case Tok::Float:
            return QCoreApplication::translate("script", "number");
        default:
            return quoted(t.text);
        }
    }

    // Every compile error passes through here. Because it is noreturn, callers such as coerceAt
    // and parseSimpleStatement need no return after it.
    [[noreturn]] void error(const Token &at, const QString &message)
    {
        throw CompileError{at.line, at.column, message};
    }

    // Builds the message "expected X but found Y", with Y describing the current token.
    [[noreturn]] void expected(const QString &what)
    {
        error(cur(), QCoreApplication::translate("script", "expected %1 but found %2")
                         .arg(what, describe(cur())));
    }

    // Reserved words of constructs outside the language subset.
    [[noreturn]] void unsupportedOr(const Token &at, const QString &what)
    {
        // Gives a specific message when the offending token begins a construct the language omits.
        // For example, record where a type is expected reports "unsupported construct: 'record'"
        // rather than "expected type but found 'record'". Keywords are matched by exact text. ^
        // and @ are checked as symbols. Any other token falls through to the generic expected
        // message built from what.
        static const QStringList unsupported = {
            QStringLiteral("with"),        QStringLiteral("goto"),
            QStringLiteral("label"),       QStringLiteral("asm"),
            QStringLiteral("type"),        QStringLiteral("class"),
            QStringLiteral("record"),      QStringLiteral("array"),
            QStringLiteral("set"),         QStringLiteral("file"),
            QStringLiteral("packed"),      QStringLiteral("object"),
            QStringLiteral("property"),    QStringLiteral("inherited"),
            QStringLiteral("interface"),   QStringLiteral("implementation"),
            QStringLiteral("unit"),        QStringLiteral("uses"),
            QStringLiteral("program"),     QStringLiteral("threadvar"),
            QStringLiteral("constructor"), QStringLiteral("destructor"),
            QStringLiteral("nil"),         QStringLiteral("is"),
            QStringLiteral("as"),
        };
        if (at.kind == Tok::Keyword && unsupported.contains(at.text))
            error(
                at,
                QCoreApplication::translate("script", "unsupported construct: '%1'").arg(at.text));
        if (at.kind == Tok::Symbol && (at.text == u"^" || at.text == u"@"))
            error(
                at,
                QCoreApplication::translate("script", "unsupported construct: '%1'").arg(at.text));
        error(at, QCoreApplication::translate("script", "expected %1 but found %2")
                      .arg(what, describe(at)));
    }

    // Consumes the symbol if it is the current token; otherwise it throws through unsupportedOr.
    // The expectKw and expectIdent helpers that follow work the same way.
    void expectSym(const char *s)
    {
        if (!isSym(s))
            unsupportedOr(cur(), quoted(QLatin1String(s)));
        next();
    }
    void expectKw(const char *kw)
    {
        if (!isKw(kw))
            unsupportedOr(cur(), quoted(QLatin1String(kw)));
        next();
    }
    // Returns a reference to the consumed token. This reference stays valid for the lifetime of
    // the compiler.
    const Token &expectIdent()
    {
        if (cur().kind != Tok::Ident)
            unsupportedOr(cur(), QCoreApplication::translate("script", "identifier"));
        return next();
    }

    // This RAII guard increments m_nesting for as long as a parse function runs. The destructor
    // gives the unit back when that function returns or unwinds.
    struct NestGuard
    {
        Compiler &c;
        explicit NestGuard(Compiler &compiler) : c(compiler)
        {
            if (++c.m_nesting > kMaxNesting)
                c.error(c.cur(), QCoreApplication::translate(
                                     "script", "statements or expressions nested too deeply"));
        }
        ~NestGuard() { --c.m_nesting; }
    };

    // Creates an AST node of type N and stamps it with the token's line and column. Runtime errors
    // can then point into the source.
    template <typename N> std::unique_ptr<N> node(const Token &at)
    {
        auto n = std::make_unique<N>();
        n->line = at.line;
        n->column = at.column;
        return n;
    }

    // --- scopes ---

    const Symbol *lookup(const QString &name) const
    {
        // Names are stored in lower case, so lookup is case-insensitive. Scopes are walked from
        // the innermost outward, so the first match wins and shadows any outer declaration with
        // the same name.
        const QString key = name.toLower();
        for (auto it = m_scopes.rbegin(); it != m_scopes.rend(); ++it) {
            const auto found = (*it)->names.constFind(key);
            if (found != (*it)->names.constEnd())
                return &found.value();
        }
        return nullptr;
    }

    // Only the given scope is checked, so redeclaring a name from an outer scope is allowed and
    // shadows it. Foo and foo in the same scope collide, because both keys become foo.
    void declare(Scope &scope, const Token &at, const Symbol &symbol)
    {
        const QString key = at.text.toLower();
        if (scope.names.contains(key))
            error(at,
                  QCoreApplication::translate("script", "identifier redeclared '%1'").arg(at.text));
        scope.names.insert(key, symbol);
    }

    // A keyword in type position is rejected first, so array or record report an unsupported
    // construct. The identifier is then mapped, case-insensitively, through the alias table; for
    // example longint and cardinal both give Kind::Integer.
    Kind parseType()
    {
        if (cur().kind == Tok::Keyword)
            unsupportedOr(cur(), QCoreApplication::translate("script", "type"));
        const Token &t = expectIdent();
        const QString n = t.text.toLower();
        static const QHash<QString, Kind> types = {
            {QStringLiteral("integer"), Kind::Integer},
            {QStringLiteral("int64"), Kind::Integer},
            {QStringLiteral("longint"), Kind::Integer},
            {QStringLiteral("cardinal"), Kind::Integer},
            {QStringLiteral("longword"), Kind::Integer},
            {QStringLiteral("word"), Kind::Integer},
            {QStringLiteral("byte"), Kind::Integer},
            {QStringLiteral("smallint"), Kind::Integer},
            {QStringLiteral("shortint"), Kind::Integer},
            {QStringLiteral("nativeint"), Kind::Integer},
            {QStringLiteral("tcolor"), Kind::Integer},
            {QStringLiteral("double"), Kind::Double},
            {QStringLiteral("extended"), Kind::Double},
            {QStringLiteral("single"), Kind::Double},
            {QStringLiteral("real"), Kind::Double},
            {QStringLiteral("currency"), Kind::Currency},
            {QStringLiteral("string"), Kind::String},
            {QStringLiteral("ansistring"), Kind::String},
            {QStringLiteral("widestring"), Kind::String},
            {QStringLiteral("unicodestring"), Kind::String},
            {QStringLiteral("shortstring"), Kind::String},
            {QStringLiteral("char"), Kind::Char},
            {QStringLiteral("ansichar"), Kind::Char},
            {QStringLiteral("widechar"), Kind::Char},
            {QStringLiteral("boolean"), Kind::Boolean},
            {QStringLiteral("variant"), Kind::Variant},
            {QStringLiteral("olevariant"), Kind::Variant},
            {QStringLiteral("tdatetime"), Kind::DateTime},
            {QStringLiteral("tdate"), Kind::DateTime},
            {QStringLiteral("ttime"), Kind::DateTime},
            {QStringLiteral("tfontstyles"), Kind::Set},
            {QStringLiteral("treplaceflags"), Kind::Set},
        };
        const auto it = types.constFind(n);
        if (it == types.constEnd())
            error(t, QCoreApplication::translate("script", "unknown type '%1'").arg(t.text));
        // In a sized string such as string[20], the length is parsed as a constant expression and
        // then discarded. The resulting kind is plain String.
        if (it.value() == Kind::String && isSym("[")) { // string[20]
            next();
            constantExpression();
            expectSym("]");
        }
        return it.value();
    }

    // Relies on makeBinary and makeUnary having folded constant operands. For example, 2*3+1
    // arrives here as a single ConstExpr holding 7, while anything that mentions a variable does
    // not. An operation whose folding raised a RuntimeError stays unfolded, so it is also rejected
    // here.
    Value constantExpression()
    {
        const Token at = cur();
        ExprP e = parseExpression();
        auto *c = dynamic_cast<ConstExpr *>(e.get());
        if (!c)
            error(at, QCoreApplication::translate("script", "a constant expression expected"));
        return c->value;
    }

    // --- declarations ---

    void parseVarSection(Scope &scope)
    {
        // Parses groups of the form a, b: T [= init];. The section continues while the next token
        // is an identifier, so any keyword ends it.
        next(); // var
        do {
            std::vector<Token> names;
            names.push_back(expectIdent());
            while (isSym(",")) {
                next();
                names.push_back(expectIdent());
            }
            expectSym(":");
            const Kind kind = parseType();
            // A variable with no initializer starts at the default value of its kind.
            Value init = defaultValue(kind);
            if (isSym("=")) {
                const Token at = next();
                // Initializers are only allowed where scope has no routine, that is, for module or
                // program globals.
                if (scope.routine)
                    error(at, QCoreApplication::translate("script",
                                                          "local variables cannot be initialised"));
                // The initializer is converted to the declared kind once and shared by every name
                // in the group.
                init = coerceAt(at, constantExpression(), kind);
            }
            expectSym(";");
            for (const Token &n : names) {
                Symbol s;
                s.type = Symbol::Var;
                s.kind = kind;
                s.level = scope.level;
                // A local takes the routine's next slot, after Result and the value parameters,
                // and is recorded in locals with its kind. A global gets a fresh module slot that
                // holds init.
                if (scope.routine) {
                    s.index = scope.routine->slotCount++;
                    scope.routine->locals.emplace_back(s.index, kind);
                } else {
                    s.index = m.addGlobalSlot(init);
                }
                declare(scope, n, s);
            }
        } while (cur().kind == Tok::Ident);
    }

    // Turns a RuntimeError from coerce into a CompileError at the given token. Constant type
    // mismatches are then reported at compile time.
    Value coerceAt(const Token &at, const Value &v, Kind kind)
    {
        try {
            return coerce(v, kind);
        } catch (const RuntimeError &e) {
            error(at, e.message);
        }
    }

    // Parses groups of the form name [: T] = expr;. Without a type the kind stays Variant. The
    // value must fold to a constant and is stored in the symbol itself, so no slot is allocated.
    void parseConstSection(Scope &scope)
    {
        next(); // const
        do {
            const Token &name = expectIdent();
            Kind kind = Kind::Variant;
            if (isSym(":")) {
                next();
                kind = parseType();
            }
            // The token is copied before the = is consumed, so conversion errors point at the =
            // sign.
            const Token at = cur();
            expectSym("=");
            Symbol s;
            s.type = Symbol::Const;
            s.constant = coerceAt(at, constantExpression(), kind);
            expectSym(";");
            declare(scope, name, s);
        } while (cur().kind == Tok::Ident);
    }

    // A procedure or function: heading, local declarations and body.
    Routine *parseRoutine(Scope &outer)
    {
        // The routine is declared in outer before its parameters and body are parsed. Its own name
        // is therefore visible inside its body, which allows recursion, and to later siblings.
        // Parameter groups are separated by semicolons, and an empty () is accepted. Local names
        // live in inner, which parseRoutineBlock pushes onto the scope stack.
        const bool isFunction = isKw("function");
        const Token &start = next();
        const Token &name = expectIdent();
        Routine *r = declareRoutine(outer, start, name, isFunction);
        Scope inner;
        inner.level = r->level;
        inner.routine = r;
        // Slot 0 is reserved for Result, so value parameters of a function start at slot 1, while
        // those of a procedure start at 0.
        if (isFunction)
            r->slotCount = 1; // Result
        if (isSym("(")) {
            next();
            while (!isSym(")")) {
                parseParameterGroup(*r, inner);
                if (!isSym(")"))
                    expectSym(";");
            }
            next(); // )
        }
        if (isFunction)
            parseResultType(*r, inner, name);
        expectSym(";");
        // Only the identifier directly after the heading's semicolon is checked for a directive.
        refuseDirective();
        parseRoutineBlock(*r, inner);
        return r;
    }

    // A new routine named `name`, declared in `outer`, one level deeper.
    Routine *declareRoutine(Scope &outer, const Token &start, const Token &name, bool isFunction)
    {
        // The nesting level must stay below kMaxLevels. A routine's level is always one more than
        // the level of the scope that declares it.
        if (outer.level + 1 >= kMaxLevels)
            error(name, QCoreApplication::translate("script", "routines nested too deeply"));
        // Ownership passes to m.routines. The raw pointer stays valid even when the vector
        // reallocates, because the unique_ptr keeps the Routine in place.
        auto owned = std::make_unique<Routine>();
        Routine *r = owned.get();
        m.routines.push_back(std::move(owned));
        r->name = name.text;
        r->level = outer.level + 1;
        r->isFunction = isFunction;
        r->line = start.line;
        r->column = start.column;
        Symbol self;
        self.type = Symbol::Function;
        self.routine = r;
        declare(outer, name, self);
        return r;
    }

    // Parameters that share a mode and a type: `[var|out|const] a, b[: T]`.
    // Value parameters take slots after Result; var and out ones are references.
    void parseParameterGroup(Routine &r, Scope &inner)
    {
        // out is lexed as an identifier, so it is tested with isIdent, while var and const are
        // keywords.
        bool byRef = false, readOnly = false;
        if (isKw("var") || isIdent("out")) {
            byRef = true;
            next();
        } else if (isKw("const")) {
            readOnly = true;
            next();
        }
        std::vector<Token> names;
        names.push_back(expectIdent());
        while (isSym(",")) {
            next();
            names.push_back(expectIdent());
        }
        Kind kind = Kind::Variant;
        // The type may be left out only for var, out or const parameters, which then take
        // Kind::Variant. A plain value parameter must have : T.
        if (isSym(":")) {
            next();
            kind = parseType();
        } else if (!byRef && !readOnly) {
            expectSym(":");
        }
        if (isSym("="))
            error(cur(), QCoreApplication::translate(
                             "script", "unsupported construct: parameter default value"));
        // var and out parameters are numbered by refCount, in an index space separate from slots.
        // For example, function f(a: Integer; var b; c: string) gives a slot 1, b reference 0 and
        // c slot 2. const parameters take slots like value parameters but are marked readOnly.
        for (const Token &n : names) {
            Routine::Param p;
            p.name = n.text;
            p.byRef = byRef;
            p.readOnly = readOnly;
            p.kind = kind;
            Symbol s;
            s.level = r.level;
            s.kind = kind;
            s.readOnly = readOnly;
            if (byRef) {
                p.index = r.refCount++;
                s.type = Symbol::RefParam;
            } else {
                p.index = r.slotCount++;
                s.type = Symbol::Var;
            }
            s.index = p.index;
            declare(inner, n, s);
            r.params.push_back(p);
        }
    }

    // `: T` after a function's parameters; Result is its slot 0.
    void parseResultType(Routine &r, Scope &inner, const Token &name)
    {
        // Result is declared in the parameter scope under a copy of the function's name token, so
        // errors point at the function name. A parameter already named Result therefore triggers
        // the redeclared error.
        expectSym(":");
        r.resultKind = parseType();
        Symbol result;
        result.level = r.level;
        result.index = 0;
        result.kind = r.resultKind;
        Token resultName = name;
        resultName.text = QStringLiteral("Result");
        declare(inner, resultName, result);
    }

    // Calling conventions and forward declarations are outside the subset.
    void refuseDirective()
    {
        // Directives are lexed as identifiers, so a keyword here cannot be one. The list is
        // matched in lower case, so StdCall is rejected too.
        if (cur().kind != Tok::Ident)
            return;
        static const QStringList directives = {
            QStringLiteral("forward"), QStringLiteral("overload"), QStringLiteral("external"),
            QStringLiteral("stdcall"), QStringLiteral("cdecl"),    QStringLiteral("register"),
            QStringLiteral("inline")};
        if (directives.contains(cur().text.toLower()))
            error(cur(), QCoreApplication::translate("script", "unsupported construct: '%1'")
                             .arg(cur().text));
    }

    // Local declarations and nested routines, then the compound statement.
    void parseRoutineBlock(Routine &r, Scope &inner)
    {
        // The routine's scope and the routine itself are pushed before the local declarations.
        // Nested routines and the body can then see the parameters, and parseSimpleStatement can
        // tell which functions are open.
        m_scopes.push_back(&inner);
        m_routines.push_back(&r);
        while (!isKw("begin")) {
            if (isKw("var"))
                parseVarSection(inner);
            else if (isKw("const"))
                parseConstSection(inner);
            else if (isKw("procedure") || isKw("function"))
                parseRoutine(inner);
            else
                unsupportedOr(cur(), QStringLiteral("'begin'"));
        }
        // The loop counter is saved and zeroed so that break and continue are counted per routine
        // body. It is restored afterwards, in the same order that the stacks are popped.
        const int savedLoops = m_loops;
        m_loops = 0;
        r.body = parseCompound();
        m_loops = savedLoops;
        m_routines.pop_back();
        m_scopes.pop_back();
        // A routine may end with ; or ., or directly at end of text. Any other token must be ;, so
        // the error message comes from expectSym.
        if (isSym(";") || isSym("."))
            next();
        else if (cur().kind != Tok::End)
            expectSym(";");
    }

    // --- statements ---

    std::unique_ptr<BlockStmt> parseCompound()
    {
        // Parses begin, then a statement list, then end. The block carries the position of begin.
        const Token &at = cur();
        expectKw("begin");
        auto block = node<BlockStmt>(at);
        block->body = parseStatementList();
        expectKw("end");
        return block;
    }

    // Empty statements are parsed but not kept, so a := 1;; b := 2 yields two statements. After a
    // statement, either a ; continues the list, or the token must be one that ends a list (end,
    // until, except, finally, else or end of text); anything else reports a missing ;.
    std::vector<StmtP> parseStatementList()
    {
        std::vector<StmtP> list;
        for (;;) {
            StmtP s = parseStatement();
            if (!dynamic_cast<EmptyStmt *>(s.get()))
                list.push_back(std::move(s));
            if (!isSym(";")) {
                if (!endsStatement())
                    expected(QStringLiteral("';'"));
                break;
            }
            next();
        }
        return list;
    }

    // The ; is included so that an empty statement ends at once. else is included because it
    // closes the then branch of an if and is also the else of case and except.
    bool endsStatement() const
    {
        return isSym(";") || isKw("end") || isKw("until") || isKw("except") || isKw("finally") ||
               isKw("else") || cur().kind == Tok::End;
    }

    StmtP parseStatement()
    {
        // Every statement, including each nested one, takes one nesting unit for as long as it is
        // being parsed.
        NestGuard guard(*this);
        const Token at = cur();
        if (endsStatement())
            return node<EmptyStmt>(at);
        if (at.kind == Tok::Keyword) {
            if (at.text == u"begin")
                return parseCompound();
            if (at.text == u"if")
                return parseIf();
            if (at.text == u"while")
                return parseWhile();
            if (at.text == u"repeat")
                return parseRepeat();
            if (at.text == u"for")
                return parseFor();
            if (at.text == u"case")
                return parseCase();
            if (at.text == u"try")
                return parseTry();
            if (at.text == u"raise")
                return parseRaise();
            unsupportedOr(at, QCoreApplication::translate("script", "statement"));
        }
        // Exit, Break and Continue are recognised only when no declared symbol has that name, so a
        // user variable called exit stays a variable.
        if (at.kind == Tok::Ident && !lookup(at.text)) {
            const QString n = at.text.toLower();
            if (n == u"exit")
                return parseExit();
            if (n == u"break" || n == u"continue") {
                next();
                // m_loops counts the loop bodies enclosing this statement within the current
                // routine. At zero there is no loop to leave.
                if (m_loops == 0)
                    error(at, QCoreApplication::translate("script", "'%1' outside a loop").arg(n));
                if (n == u"break")
                    return node<BreakStmt>(at);
                return node<ContinueStmt>(at);
            }
        }
        if (at.kind != Tok::Ident)
            unsupportedOr(at, QCoreApplication::translate("script", "statement"));
        return parseSimpleStatement();
    }

    StmtP parseSimpleStatement()
    {
        // This branch applies only when the named function is one of the routines whose bodies are
        // still open. A nested routine can therefore set an enclosing function's result, because
        // the target uses that function's level and slot 0. Assigning to any other function's name
        // goes through parseDesignator as a call and is refused below.
        const Token at = cur();
        // Assignment to the name of a function being compiled sets its result.
        if (const Symbol *s = lookup(at.text);
            s && s->type == Symbol::Function && s->routine->isFunction &&
            peek().kind == Tok::Symbol && peek().text == u":=" &&
            std::find(m_routines.begin(), m_routines.end(), s->routine) != m_routines.end()) {
            next();
            next();
            auto target = node<SlotVar>(at);
            target->level = s->routine->level;
            target->index = 0;
            target->declared = s->routine->resultKind;
            auto assign = node<AssignStmt>(at);
            assign->declared = s->routine->resultKind;
            assign->target = std::move(target);
            assign->value = parseExpression();
            return assign;
        }
        // parseDesignator sets the flag only for variables and reference parameters. Resetting it
        // first keeps a previous statement's value from leaking in, and const parameters come back
        // read-only.
        m_lastReadOnly = false;
        ExprP d = parseDesignator(true);
        const bool readOnly = m_lastReadOnly;
        if (isSym(":=")) {
            const Token &op = next();
            if (readOnly)
                error(at,
                      QCoreApplication::translate("script", "cannot assign to '%1'").arg(at.text));
            // Assigning to a dotted host property becomes a store to the host object rather than
            // an ordinary assignment.
            if (auto *host = dynamic_cast<HostGetExpr *>(d.get())) {
                auto set = node<HostSetStmt>(op);
                set->id = host->id;
                set->path = host->path;
                set->value = parseExpression();
                return set;
            }
            // s[i] := c is allowed only when s is itself a variable, and it becomes a character
            // store into that variable. Indexing any other expression cannot be assigned.
            if (auto *index = dynamic_cast<IndexExpr *>(d.get())) {
                if (isVariable(index->base.get())) {
                    auto set = node<AssignCharStmt>(op);
                    set->target = std::move(index->base);
                    set->index = std::move(index->index);
                    set->value = parseExpression();
                    return set;
                }
            }
            if (isVariable(d.get())) {
                auto assign = node<AssignStmt>(op);
                assign->declared = d->kind();
                assign->target = std::move(d);
                assign->value = parseExpression();
                return assign;
            }
            error(at, QCoreApplication::translate("script", "cannot assign to this expression"));
        }
        // Only calls may stand alone as statements. Procedures get here because parseDesignator
        // was called with statement set to true.
        if (dynamic_cast<CallExpr *>(d.get()) || dynamic_cast<BuiltinCallExpr *>(d.get())) {
            auto s = node<ExprStmt>(at);
            s->expr = std::move(d);
            return s;
        }
        // A bare value followed by something other than an end-of-statement token asks for := or
        // ;. A bare value that does end the statement is rejected as an expression.
        if (!endsStatement())
            expected(QCoreApplication::translate("script", "':=' or ';'"));
        error(at,
              QCoreApplication::translate("script", "statement expected, but an expression found"));
    }

    // Only slot and reference variables count as assignable or passable by reference. Constants,
    // calls and host values do not.
    static bool isVariable(const Expr *e)
    {
        return dynamic_cast<const SlotVar *>(e) || dynamic_cast<const RefVar *>(e);
    }

    StmtP parseIf()
    {
        // A nested if parses its own else before returning, so an else binds to the innermost if.
        auto s = node<IfStmt>(next());
        s->condition = parseExpression();
        expectKw("then");
        s->then = parseStatement();
        if (isKw("else")) {
            next();
            s->otherwise = parseStatement();
        }
        return s;
    }

    // Only the body is counted as inside the loop. The condition and the for bounds are parsed
    // outside it, where break is rejected.
    StmtP loopBody()
    {
        ++m_loops;
        StmtP body = parseStatement();
        --m_loops;
        return body;
    }

    StmtP parseWhile()
    {
        auto s = node<WhileStmt>(next());
        s->condition = parseExpression();
        expectKw("do");
        s->body = loopBody();
        return s;
    }

    StmtP parseRepeat()
    {
        // repeat takes a whole statement list without begin, and that list counts as inside the
        // loop. The until condition is parsed outside it.
        auto s = node<RepeatStmt>(next());
        ++m_loops;
        s->body.body = parseStatementList();
        --m_loops;
        expectKw("until");
        s->condition = parseExpression();
        return s;
    }

    StmtP parseFor()
    {
        auto s = node<ForStmt>(next());
        const Token &name = expectIdent();
        const Symbol *sym = lookup(name.text);
        if (!sym)
            error(name,
                  QCoreApplication::translate("script", "unknown identifier '%1'").arg(name.text));
        // Only a writable variable or reference parameter qualifies as the loop variable.
        // Constants, functions, exception variables and const parameters are rejected.
        if ((sym->type != Symbol::Var && sym->type != Symbol::RefParam) || sym->readOnly)
            error(name, QCoreApplication::translate("script",
                                                    "'%1' cannot be the variable of a 'for' loop")
                            .arg(name.text));
        // Variant is accepted as well as Integer, so untyped var parameters can drive the loop.
        if (sym->kind != Kind::Integer && sym->kind != Kind::Variant)
            error(name, QCoreApplication::translate(
                            "script", "the variable of a 'for' loop must be an integer"));
        s->variable = variableNode(name, *sym);
        s->declared = sym->kind;
        expectSym(":=");
        s->from = parseExpression();
        // Both to and downto are consumed by the single next call that follows, once the direction
        // is set.
        if (isKw("downto"))
            s->down = true;
        else if (!isKw("to"))
            expected(QCoreApplication::translate("script", "'to' or 'downto'"));
        next();
        s->to = parseExpression();
        expectKw("do");
        s->body = loopBody();
        return s;
    }

    StmtP parseCase()
    {
        // Every label must fold to a constant. A single label is stored as a range with equal
        // ends, so 1, 3..5: x gives the labels (1,1) and (3,5).
        auto s = node<CaseStmt>(next());
        s->selector = parseExpression();
        expectKw("of");
        while (!isKw("else") && !isKw("end")) {
            CaseStmt::Branch b;
            for (;;) {
                const Value low = constantExpression();
                Value high = low;
                if (isSym("..")) {
                    next();
                    high = constantExpression();
                }
                b.labels.emplace_back(low, high);
                if (!isSym(","))
                    break;
                next();
            }
            expectSym(":");
            b.body = parseStatement();
            s->branches.push_back(std::move(b));
            // The semicolon after the last branch may be left out before else or end.
            if (isSym(";"))
                next();
            else if (!isKw("else") && !isKw("end"))
                expectSym(";");
        }
        // The case else part is a statement list, so it needs no begin or end.
        if (isKw("else")) {
            const Token &at = next();
            s->otherwise = node<BlockStmt>(at);
            s->otherwise->body = parseStatementList();
        }
        expectKw("end");
        return s;
    }

    StmtP parseTry()
    {
        // Everything up to finally or except is the protected list. Its position becomes the
        // position of the whole try statement.
        const Token &at = next();
        std::vector<StmtP> body = parseStatementList();
        if (isKw("finally")) {
            next();
            auto s = node<TryFinallyStmt>(at);
            s->body.body = std::move(body);
            s->cleanup.body = parseStatementList();
            expectKw("end");
            return s;
        }
        if (!isKw("except"))
            expected(QCoreApplication::translate("script", "'except' or 'finally'"));
        next();
        auto s = node<TryExceptStmt>(at);
        s->body.body = std::move(body);
        // The except counter is raised only around the except part. A bare raise is therefore
        // allowed in handlers but rejected in the protected list and in the finally part.
        ++m_excepts;
        // Without any on clause, the whole except part becomes the otherwise block.
        if (isIdent("on")) {
            while (isIdent("on")) {
                next();
                TryExceptStmt::Handler h;
                Scope handlerScope;
                // The handler scope belongs to the innermost open routine, so its exception
                // variable uses that routine's level and slots.
                Routine *r = m_routines.back();
                handlerScope.level = r->level;
                handlerScope.routine = r;
                // Looking one token ahead tells on E: EClass apart from on EClass.
                if (peek().kind == Tok::Symbol && peek().text == u":") {
                    const Token &var = expectIdent();
                    next(); // :
                    h.level = r->level;
                    // The exception variable reserves two consecutive slots at the end of the
                    // routine's current slots. ExceptionInfoExpr later reads them through h.slot.
                    h.slot = r->slotCount;
                    r->slotCount += 2;
                    Symbol e;
                    e.type = Symbol::ExceptionVar;
                    e.level = h.level;
                    e.index = h.slot;
                    declare(handlerScope, var, e);
                }
                const Token &cls = expectIdent();
                // Class names are stored in lower case for matching. parseRaise, by contrast,
                // keeps the spelling as written.
                h.className = cls.text.toLower();
                if (!isExceptionClass(h.className))
                    error(cls, QCoreApplication::translate("script", "unknown exception class '%1'")
                                   .arg(cls.text));
                expectKw("do");
                // The handler scope is on the stack only while its body is parsed. The variable is
                // visible only there, and the local Scope object outlives its use.
                m_scopes.push_back(&handlerScope);
                h.body = parseStatement();
                m_scopes.pop_back();
                s->handlers.push_back(std::move(h));
                // Handlers are separated by semicolons. A handler with no ; after it ends the
                // list, and the optional else follows.
                if (isSym(";"))
                    next();
                else
                    break;
            }
            if (isKw("else")) {
                const Token &e = next();
                s->otherwise = node<BlockStmt>(e);
                s->otherwise->body = parseStatementList();
            }
        } else {
            s->otherwise = node<BlockStmt>(at);
            s->otherwise->body = parseStatementList();
        }
        --m_excepts;
        expectKw("end");
        return s;
    }

    StmtP parseRaise()
    {
        const Token &at = next();
        auto s = node<RaiseStmt>(at);
        // A raise with nothing after it re-raises the current exception. It is accepted only while
        // an except part is open.
        if (endsStatement()) {
            if (m_excepts == 0)
                error(at, QCoreApplication::translate(
                              "script", "'raise' without an exception outside an 'except' block"));
            return s;
        }
        const Token &cls = expectIdent();
        if (!isExceptionClass(cls.text.toLower()))
            error(cls, QCoreApplication::translate("script", "unknown exception class '%1'")
                           .arg(cls.text));
        s->className = cls.text;
        expectSym(".");
        const Token &ctor = expectIdent();
        const QString c = ctor.text.toLower();
        // Only the forms raise EClass.Create(msg) and raise EClass.CreateFmt(msg, [args]) are
        // accepted. The constructor name is matched case-insensitively.
        if (c != u"create" && c != u"createfmt")
            error(ctor, QCoreApplication::translate("script", "unsupported construct: '%1.%2'")
                            .arg(cls.text, ctor.text));
        expectSym("(");
        s->message = parseExpression();
        if (c == u"createfmt") {
            s->formatted = true;
            expectSym(",");
            expectSym("[");
            // An empty argument list [] is accepted for CreateFmt.
            if (!isSym("]")) {
                for (;;) {
                    s->formatArgs.push_back(parseExpression());
                    if (!isSym(","))
                        break;
                    next();
                }
            }
            expectSym("]");
        }
        expectSym(")");
        return s;
    }

    StmtP parseExit()
    {
        // Exit(value) becomes an assignment of the value to slot 0 of the innermost open function,
        // stored in setResult, followed by the exit. A plain Exit carries no assignment.
        const Token &at = next();
        auto s = node<ExitStmt>(at);
        if (isSym("(")) {
            next();
            // Statements are parsed only inside routine bodies, so this is empty only if that
            // changes. Procedures are rejected either way.
            Routine *r = m_routines.empty() ? nullptr : m_routines.back();
            if (!r || !r->isFunction)
                error(at, QCoreApplication::translate("script",
                                                      "'Exit' with a value outside a function"));
            auto target = node<SlotVar>(at);
            target->level = r->level;
            target->index = 0;
            target->declared = r->resultKind;
            auto assign = node<AssignStmt>(at);
            assign->declared = r->resultKind;
            assign->target = std::move(target);
            assign->value = parseExpression();
            s->setResult = std::move(assign);
            expectSym(")");
        }
        return s;
    }

    // --- expressions ---

    ExprP variableNode(const Token &at, const Symbol &s)
    {
        // Reference parameters read through a RefVar using their reference index. Everything else,
        // including Result, reads a SlotVar at the symbol's level and slot.
        if (s.type == Symbol::RefParam) {
            auto v = node<RefVar>(at);
            v->level = s.level;
            v->index = s.index;
            v->declared = s.kind;
            return v;
        }
        auto v = node<SlotVar>(at);
        v->level = s.level;
        v->index = s.index;
        v->declared = s.kind;
        return v;
    }

    ExprP constant(const Token &at, const Value &v)
    {
        // Wraps a folded value in a leaf node at the given position.
        auto c = node<ConstExpr>(at);
        c->value = v;
        return c;
    }

    void setDepth(Expr &e, std::initializer_list<const Expr *> children, const Token &at)
    {
        // A node's depth is one more than its deepest non-null child. For example, children of
        // depths 3 and 5 give 6.
        int d = 0;
        for (const Expr *c : children)
            if (c)
                d = std::max(d, c->depth);
        e.depth = d + 1;
        if (e.depth > kMaxExprDepth)
            error(at, QCoreApplication::translate("script", "expression too complex"));
    }

    ExprP makeBinary(const Token &at, BinOp op, ExprP left, ExprP right)
    {
        // When both operands are constants the operation is folded, so 2+3 becomes the constant 5,
        // and the same holds for and and or. If folding throws, a normal node is built and the
        // error surfaces at run time.
        auto *lc = dynamic_cast<ConstExpr *>(left.get());
        auto *rc = dynamic_cast<ConstExpr *>(right.get());
        if (lc && rc) {
            try {
                return constant(at, binary(op, lc->value, rc->value));
            } catch (const RuntimeError &) {
                // Left for run time, where the error gets its position.
            }
        }
        // and and or get their own node type, which can skip the right operand. It is built after
        // folding, so constant operands never reach it.
        if (op == BinOp::And || op == BinOp::Or) {
            auto e = node<ShortCircuitExpr>(at);
            e->isAnd = op == BinOp::And;
            setDepth(*e, {left.get(), right.get()}, at);
            e->left = std::move(left);
            e->right = std::move(right);
            return e;
        }
        auto e = node<BinaryExpr>(at);
        e->op = op;
        // The node is marked pure only when both operands are pure.
        e->pure = left->pure && right->pure;
        setDepth(*e, {left.get(), right.get()}, at);
        e->left = std::move(left);
        e->right = std::move(right);
        return e;
    }

    // At most one relational operator is accepted, and it binds most loosely. In a < b < c, the
    // second < is left over and the caller reports it as a missing ; or similar.
    ExprP parseExpression()
    {
        NestGuard guard(*this);
        ExprP left = parseSimple();
        static const std::pair<const char *, BinOp> relations[] = {
            {"=", BinOp::Eq},  {"<>", BinOp::Ne}, {"<", BinOp::Lt},
            {"<=", BinOp::Le}, {">", BinOp::Gt},  {">=", BinOp::Ge}};
        for (const auto &[text, op] : relations) {
            if (isSym(text)) {
                const Token at = next();
                return makeBinary(at, op, std::move(left), parseSimple());
            }
        }
        if (isKw("in")) {
            const Token at = next();
            ExprP right = parseSimple();
            // A set literal on the right of in is unpacked into its ranges, for a direct
            // membership test. Any other right-hand side is evaluated as a set value.
            if (auto *set = dynamic_cast<SetExpr *>(right.get())) {
                auto e = node<InListExpr>(at);
                setDepth(*e, {left.get(), right.get()}, at);
                e->value = std::move(left);
                e->ranges = std::move(set->ranges);
                return e;
            }
            auto e = node<InSetExpr>(at);
            setDepth(*e, {left.get(), right.get()}, at);
            e->value = std::move(left);
            e->set = std::move(right);
            return e;
        }
        // is and as are always reported as unsupported constructs.
        if (isKw("is") || isKw("as"))
            unsupportedOr(cur(), QString());
        return left;
    }

    ExprP parseSimple()
    {
        // The loop builds a left-associative tree, so a - b - c becomes (a - b) - c. Each step may
        // fold if both sides are constant.
        ExprP left = parseTerm();
        for (;;) {
            BinOp op;
            if (isSym("+"))
                op = BinOp::Add;
            else if (isSym("-"))
                op = BinOp::Sub;
            else if (isKw("or"))
                op = BinOp::Or;
            else if (isKw("xor"))
                op = BinOp::Xor;
            else
                return left;
            const Token at = next();
            left = makeBinary(at, op, std::move(left), parseTerm());
        }
    }

    ExprP parseTerm()
    {
        // and binds like multiplication, as in Pascal. So a = 1 and b = 2 parses as a = (1 and b)
        // and then stops at the second =; each comparison needs its own parentheses.
        ExprP left = parseFactor();
        for (;;) {
            BinOp op;
            if (isSym("*"))
                op = BinOp::Mul;
            else if (isSym("/"))
                op = BinOp::Div;
            else if (isKw("div"))
                op = BinOp::IntDiv;
            else if (isKw("mod"))
                op = BinOp::Mod;
            else if (isKw("and"))
                op = BinOp::And;
            else if (isKw("shl"))
                op = BinOp::Shl;
            else if (isKw("shr"))
                op = BinOp::Shr;
            else
                return left;
            const Token at = next();
            left = makeBinary(at, op, std::move(left), parseFactor());
        }
    }

    ExprP makeUnary(const Token &at, bool isNot, ExprP operand)
    {
        // The operation is folded when the operand is constant, so -5 becomes the constant -5
        // rather than a negation node. If folding throws, the check is left for run time.
        if (auto *c = dynamic_cast<ConstExpr *>(operand.get())) {
            try {
                return constant(at, isNot ? logicalNot(c->value) : negate(c->value));
            } catch (const RuntimeError &) {
                // Left for run time.
            }
        }
        auto e = node<UnaryExpr>(at);
        e->isNot = isNot;
        setDepth(*e, {operand.get()}, at);
        e->operand = std::move(operand);
        return e;
    }

    ExprP parseFactor()
    {
        NestGuard guard(*this);
        const Token at = cur();
        // A string literal and a parenthesised expression may be followed by [i], so 'abc'[2]
        // parses. A unary plus is simply dropped.
        switch (at.kind) {
        case Tok::Integer:
            next();
            return constant(at, Value::fromInt(at.integer));
        case Tok::Float:
            next();
            return constant(at, Value::fromDouble(at.real));
        case Tok::String: {
            next();
            ExprP s = constant(at, Value::fromString(at.text));
            return postfixIndex(std::move(s));
        }
        case Tok::Ident:
            return parseDesignator(false);
        case Tok::Keyword:
            if (at.text == u"not") {
                next();
                return makeUnary(at, true, parseFactor());
            }
            // unsupportedOr never returns, so control does not fall into the symbol case.
            unsupportedOr(at, QCoreApplication::translate("script", "expression"));
        case Tok::Symbol:
            if (at.text == u"(") {
                next();
                ExprP e = parseExpression();
                expectSym(")");
                return postfixIndex(std::move(e));
            }
            if (at.text == u"-") {
                next();
                return makeUnary(at, false, parseFactor());
            }
            if (at.text == u"+") {
                next();
                return parseFactor();
            }
            if (at.text == u"[")
                return parseSetLiteral();
            unsupportedOr(at, QCoreApplication::translate("script", "expression"));
        case Tok::End:
            break;
        }
        expected(QCoreApplication::translate("script", "expression"));
    }

    ExprP parseSetLiteral()
    {
        // [] gives a set with no ranges. Elements may be single values or low..high ranges, and a
        // missing high marks a single value. The depth is taken over all bounds, plus one.
        const Token &at = next();
        auto set = node<SetExpr>(at);
        int depth = 0;
        if (!isSym("]")) {
            for (;;) {
                SetRange r;
                r.low = parseExpression();
                depth = std::max(depth, r.low->depth);
                if (isSym("..")) {
                    next();
                    r.high = parseExpression();
                    depth = std::max(depth, r.high->depth);
                }
                set->ranges.push_back(std::move(r));
                if (!isSym(","))
                    break;
                next();
            }
        }
        expectSym("]");
        set->depth = depth + 1;
        return set;
    }

    // s[i] on any string-valued expression.
    ExprP postfixIndex(ExprP base)
    {
        // Indexing may repeat, as in s[i][j], with each index wrapping the previous base. A . or ^
        // after the result is rejected.
        while (isSym("[")) {
            const Token at = next();
            auto e = node<IndexExpr>(at);
            e->index = parseExpression();
            expectSym("]");
            setDepth(*e, {base.get(), e->index.get()}, at);
            e->base = std::move(base);
            base = std::move(e);
        }
        if (isSym(".") || isSym("^"))
            error(cur(), QCoreApplication::translate(
                             "script", "unsupported construct: '%1' after an expression")
                             .arg(cur().text));
        return base;
    }

    std::vector<ExprP> parseArguments(const Token &name, int minArgs, int maxArgs,
                                      const std::vector<bool> &byRef, int openArray,
                                      std::vector<ExprP> *openElements)
    {
        std::vector<ExprP> args;
        int count = 0;
        // Parentheses are optional, so a name with no ( counts as zero arguments. openArray gives
        // the position of an argument written as [..]; its elements go to openElements, not to
        // args. For example, with openArray 1, F(a, [b, c]) gives args {a}, openElements {b, c}
        // and a count of 2.
        if (isSym("(")) {
            next();
            if (!isSym(")")) {
                for (;;) {
                    const Token at = cur();
                    if (count == openArray && isSym("[")) {
                        next();
                        if (!isSym("]")) {
                            for (;;) {
                                openElements->push_back(parseExpression());
                                if (!isSym(","))
                                    break;
                                next();
                            }
                        }
                        expectSym("]");
                    } else {
                        if (count == openArray)
                            expected(QStringLiteral("'['"));
                        ExprP a = parseExpression();
                        // At positions marked in byRef, the argument must be a variable so that it
                        // can be written through. Positions beyond byRef have no such rule.
                        if (count < int(byRef.size()) && byRef[count] && !isVariable(a.get()))
                            error(at, QCoreApplication::translate(
                                          "script", "argument %1 of '%2' must be a variable")
                                          .arg(count + 1)
                                          .arg(name.text));
                        args.push_back(std::move(a));
                    }
                    ++count;
                    if (!isSym(","))
                        break;
                    next();
                }
            }
            expectSym(")");
        }
        // The count includes the open-array position, so the limits are checked against the number
        // of arguments as written.
        if (count < minArgs || count > maxArgs)
            error(name, QCoreApplication::translate("script", "wrong number of parameters in '%1'")
                            .arg(name.text));
        return args;
    }

    ExprP parseDesignator(bool statement)
    {
        // Names are resolved in a fixed order: declared symbols first, then builtins, then named
        // constants, and finally host objects. A script declaration therefore hides a builtin of
        // the same name. The statement flag allows procedures, which are rejected inside
        // expressions.
        const Token name = next();
        if (const Symbol *s = lookup(name.text)) {
            switch (s->type) {
            case Symbol::Var:
            case Symbol::RefParam:
                m_lastReadOnly = s->readOnly;
                return postfixIndex(variableNode(name, *s));
            case Symbol::Const:
                return postfixIndex(constant(name, s->constant));
            case Symbol::ExceptionVar: {
                // An exception variable is usable only as E.Message or E.ClassName, matched
                // case-insensitively. ClassName sets a flag, and Message leaves it clear.
                expectSym(".");
                const Token &member = expectIdent();
                auto e = node<ExceptionInfoExpr>(member);
                e->level = s->level;
                e->index = s->index;
                const QString m = member.text.toLower();
                if (m == u"classname")
                    e->className = true;
                else if (m != u"message")
                    error(member, QCoreApplication::translate("script", "unknown property '%1.%2'")
                                      .arg(name.text, member.text));
                return e;
            }
            case Symbol::Function: {
                const Routine *r = s->routine;
                if (!statement && !r->isFunction)
                    error(name, QCoreApplication::translate("script",
                                                            "the procedure '%1' returns no value")
                                    .arg(name.text));
                std::vector<bool> byRef;
                for (const Routine::Param &p : r->params)
                    byRef.push_back(p.byRef);
                auto call = node<CallExpr>(name);
                call->routine = r;
                // User routines need exactly as many arguments as they have parameters, and they
                // have no open array (-1).
                call->args = parseArguments(name, int(r->params.size()), int(r->params.size()),
                                            byRef, -1, nullptr);
                int depth = 0;
                for (const ExprP &a : call->args)
                    depth = std::max(depth, a->depth);
                call->depth = depth + 1;
                return postfixIndex(std::move(call));
            }
            }
        }
        if (const Builtin *b = findBuiltin(name.text)) {
            if (!statement && b->procedure)
                error(name,
                      QCoreApplication::translate("script", "the procedure '%1' returns no value")
                          .arg(name.text));
            std::vector<bool> byRef;
            // Bit i of varMask marks argument i as by-reference, so only the first eight positions
            // can require a variable.
            for (int i = 0; i < 8; ++i)
                byRef.push_back(b->varMask & (1u << i));
            auto call = node<BuiltinCallExpr>(name);
            call->builtin = b;
            call->args =
                parseArguments(name, b->minArgs, b->maxArgs, byRef, b->openArray, &call->openArray);
            int depth = 0;
            for (const ExprP &a : call->args)
                depth = std::max(depth, a->depth);
            for (const ExprP &a : call->openArray)
                depth = std::max(depth, a->depth);
            call->depth = depth + 1;
            if (call->depth > kMaxExprDepth)
                error(name, QCoreApplication::translate("script", "expression too complex"));
            return postfixIndex(std::move(call));
        }
        Value known;
        if (findConstant(name.text, known))
            return postfixIndex(constant(name, known));
        // A negative id means no host object has this name. Member names after the dots are
        // collected into path, so Obj.Font.Size gives id for Obj and path {Font, Size}.
        const int id = m.host.resolve(name.text);
        if (id < 0)
            error(name,
                  QCoreApplication::translate("script", "unknown identifier '%1'").arg(name.text));
        QStringList path;
        while (isSym(".")) {
            next();
            path << expectIdent().text;
        }
        const QString full = name.text + (path.isEmpty() ? QString() : u'.' + path.join(u'.'));
        if (isSym("(")) {
            error(cur(),
                  QCoreApplication::translate("script", "unsupported construct: method call '%1'")
                      .arg(full));
        }
        if (!m.host.exists(id, path))
            error(name, QCoreApplication::translate("script", "unknown property '%1'").arg(full));
        // A bracket after a host name or path becomes an indexed host read. Nothing may follow it.
        if (isSym("[")) {
            const Token at = next();
            auto e = node<HostIndexedExpr>(name);
            e->id = id;
            e->path = path;
            e->index = parseExpression();
            expectSym("]");
            setDepth(*e, {e->index.get()}, at);
            if (isSym(".") || isSym("["))
                error(cur(), QCoreApplication::translate(
                                 "script", "unsupported construct: '%1' after a field")
                                 .arg(cur().text));
            return e;
        }
        // A host name needs at least one member or an index to produce a value.
        if (path.isEmpty())
            error(name, QCoreApplication::translate("script", "'%1' is an object, not a value")
                            .arg(name.text));
        auto e = node<HostGetExpr>(name);
        e->id = id;
        e->path = path;
        return e;
    }

    // The module being compiled. Routines, global slots, global names and host lookups all go
    // through it.
    ModulePrivate &m;
    std::vector<Token> m_tokens;
    // Index of the current token. It never passes the last token, which is End.
    std::size_t m_pos = 0;
    // The visible scopes, innermost last. The pointed-to Scope objects live in the frames of the
    // parse functions that push and pop them, or in the module.
    std::vector<Scope *> m_scopes;
    std::vector<Routine *> m_routines; // being compiled, innermost last
    // The number of NestGuard instances alive, checked against kMaxNesting.
    int m_nesting = 0;
    // The loop bodies open within the current routine body. break and continue are allowed only
    // when this is nonzero.
    int m_loops = 0;
    // The except parts open, which is what allows a bare raise.
    int m_excepts = 0;
    // Written by parseDesignator for variables and read right after it by parseSimpleStatement to
    // refuse assignments to const parameters.
    bool m_lastReadOnly = false;
};

} // namespace

// Only lexer errors are translated here; a CompileError from the parser passes through unchanged.
// Routines and global slots added to the module before a failure remain in it.
Routine *compileSource(ModulePrivate &module, const QString &source, bool program)
{
    try {
        Compiler compiler(module, source);
        return compiler.compile(program);
    } catch (const LexError &e) {
        throw CompileError{e.line, e.column, e.message};
    }
}

} // namespace script
