/*
 * Turns script source text into a flat vector of tokens for the parser, in one pass over the text.
 * tokenize builds a Lexer over the source and run repeatedly skips blanks and comments, then picks
 * a scanner by the first character: identifier or keyword, decimal number, $hex integer, quoted or
 * #-coded text, or symbol. Each token carries the 1-based line and column where it starts, and
 * every lexical error is thrown as a LexError at that position. The returned vector always ends
 * with a default token placed after the last blank.
 */
#include "script/Lexer.h"

#include <QCoreApplication>
#include <QSet>

#include <cmath>

namespace script {

namespace {

// Built once on first call; lookups are done with the lowercased word, so keywords match in any
// case.
const QSet<QString> &keywords()
{
    static const QSet<QString> words = {
        QStringLiteral("and"),
        QStringLiteral("array"),
        QStringLiteral("as"),
        QStringLiteral("asm"),
        QStringLiteral("begin"),
        QStringLiteral("case"),
        QStringLiteral("class"),
        QStringLiteral("const"),
        QStringLiteral("constructor"),
        QStringLiteral("destructor"),
        QStringLiteral("div"),
        QStringLiteral("do"),
        QStringLiteral("downto"),
        QStringLiteral("else"),
        QStringLiteral("end"),
        QStringLiteral("except"),
        QStringLiteral("file"),
        QStringLiteral("finally"),
        QStringLiteral("for"),
        QStringLiteral("function"),
        QStringLiteral("goto"),
        QStringLiteral("if"),
        QStringLiteral("implementation"),
        QStringLiteral("in"),
        QStringLiteral("inherited"),
        QStringLiteral("interface"),
        QStringLiteral("is"),
        QStringLiteral("label"),
        QStringLiteral("mod"),
        QStringLiteral("nil"),
        QStringLiteral("not"),
        QStringLiteral("object"),
        QStringLiteral("of"),
        QStringLiteral("or"),
        QStringLiteral("packed"),
        QStringLiteral("procedure"),
        QStringLiteral("program"),
        QStringLiteral("property"),
        QStringLiteral("raise"),
        QStringLiteral("record"),
        QStringLiteral("repeat"),
        QStringLiteral("set"),
        QStringLiteral("shl"),
        QStringLiteral("shr"),
        QStringLiteral("then"),
        QStringLiteral("threadvar"),
        QStringLiteral("to"),
        QStringLiteral("try"),
        QStringLiteral("type"),
        QStringLiteral("unit"),
        QStringLiteral("until"),
        QStringLiteral("uses"),
        QStringLiteral("var"),
        QStringLiteral("while"),
        QStringLiteral("with"),
        QStringLiteral("xor"),
    };
    return words;
}

// Unicode letters count, as in Delphi 2009 and later (user names may carry accents).
bool identStart(QChar c)
{
    return c == u'_' || c.isLetter();
}
// Digits are ASCII only, unlike letters, so identifiers may hold accented letters but not other
// digit scripts.
bool identPart(QChar c)
{
    return identStart(c) || (c >= u'0' && c <= u'9');
}
bool digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
bool hexDigit(QChar c)
{
    return digit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

class Lexer
{
public:
    explicit Lexer(const QString &source) : m_s(source) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        // Each pass records the position after blanks, so a token's line and column point at its
        // first character.
        for (;;) {
            skipBlanks();
            Token t;
            t.line = m_line;
            t.column = column();
            // The end marker is a default-constructed token with empty text at the end-of-input
            // position.
            if (m_i >= m_s.size()) {
                out.push_back(t);
                return out;
            }
            const QChar c = m_s[m_i];
            if (identStart(c)) {
                const qsizetype start = m_i;
                while (m_i < m_s.size() && identPart(m_s[m_i]))
                    ++m_i;
                t.text = m_s.mid(start, m_i - start);
                const QString lower = t.text.toLower();
                // Keywords are stored lowercased; identifiers keep the case written in the source.
                if (keywords().contains(lower)) {
                    t.kind = Tok::Keyword;
                    t.text = lower;
                } else {
                    t.kind = Tok::Ident;
                }
            } else if (digit(c)) {
                number(t);
            } else if (c == u'$') {
                ++m_i;
                const qsizetype start = m_i;
                quint64 v = 0;
                while (m_i < m_s.size() && hexDigit(m_s[m_i])) {
                    // More than 16 hex digits would overflow 64 bits, so the 17th digit fails; the
                    // unsigned result is then stored as a signed integer, so $FFFFFFFFFFFFFFFF
                    // reads as -1.
                    if (m_i - start >= 16)
                        fail(t,
                             QCoreApplication::translate("script", "numeric constant too large"));
                    v = v * 16 + quint64(QString(m_s[m_i]).toInt(nullptr, 16));
                    ++m_i;
                }
                if (m_i == start)
                    fail(t, QCoreApplication::translate("script", "invalid hexadecimal number"));
                t.kind = Tok::Integer;
                t.integer = qint64(v);
            } else if (c == u'\'' || c == u'#') {
                string(t);
            } else {
                symbol(t);
            }
            out.push_back(std::move(t));
        }
    }

private:
    // 1-based: the first character after a newline has m_i == m_lineStart and gets column 1.
    int column() const { return int(m_i - m_lineStart) + 1; }

    [[noreturn]] void fail(const Token &at, const QString &message)
    {
        throw LexError{at.line, at.column, message};
    }

    void newline()
    {
        ++m_line;
        // Called while m_i still points at the '\n', so the next line starts one past it.
        m_lineStart = m_i + 1;
    }

    void skipBlanks()
    {
        while (m_i < m_s.size()) {
            const QChar c = m_s[m_i];
            if (c == u'\n') {
                newline();
                ++m_i;
            } else if (c.isSpace() || c == QChar(0)) {
                ++m_i;
            } else if (c == u'/' && m_i + 1 < m_s.size() && m_s[m_i + 1] == u'/') {
                // Stops before the '\n' so the next pass counts the line.
                while (m_i < m_s.size() && m_s[m_i] != u'\n')
                    ++m_i;
            } else if (c == u'{') {
                skipUntil(QStringLiteral("}"), 1);
            } else if (c == u'(' && m_i + 1 < m_s.size() && m_s[m_i + 1] == u'*') {
                skipUntil(QStringLiteral("*)"), 2);
            } else {
                return;
            }
        }
    }

    // Comments do not nest: the first closing sequence ends the comment. The error names the
    // opening position, captured before skipping.
    void skipUntil(const QString &close, int openLength)
    {
        Token at;
        at.line = m_line;
        at.column = column();
        m_i += openLength;
        while (m_i < m_s.size()) {
            if (m_s[m_i] == close[0] && m_s.mid(m_i, close.size()) == close) {
                m_i += close.size();
                return;
            }
            if (m_s[m_i] == u'\n')
                newline();
            ++m_i;
        }
        fail(at, QCoreApplication::translate("script", "unterminated comment"));
    }

    void number(Token &t)
    {
        const qsizetype start = m_i;
        while (m_i < m_s.size() && digit(m_s[m_i]))
            ++m_i;
        bool real = false;
        // "1..5" is a range, not a real number.
        if (m_i + 1 < m_s.size() && m_s[m_i] == u'.' && digit(m_s[m_i + 1])) {
            real = true;
            ++m_i;
            while (m_i < m_s.size() && digit(m_s[m_i]))
                ++m_i;
        }
        if (m_i < m_s.size() && (m_s[m_i] == u'e' || m_s[m_i] == u'E')) {
            qsizetype j = m_i + 1;
            if (j < m_s.size() && (m_s[j] == u'+' || m_s[j] == u'-'))
                ++j;
            // An 'e' not followed by digits is left for the next token: "2e" is integer 2 then
            // identifier e.
            if (j < m_s.size() && digit(m_s[j])) {
                real = true;
                m_i = j;
                while (m_i < m_s.size() && digit(m_s[m_i]))
                    ++m_i;
            }
        }
        const QString text = m_s.mid(start, m_i - start);
        bool ok = false;
        // A digit string too large for qint64 fails toLongLong and falls through to become a Float
        // token, for example 9223372036854775808.
        if (!real) {
            t.integer = text.toLongLong(&ok);
            if (ok) {
                t.kind = Tok::Integer;
                return;
            }
        }
        t.real = text.toDouble(&ok);
        // Overflowing reals such as 1e999 parse to infinity and are rejected here.
        if (!ok || !std::isfinite(t.real))
            fail(t, QCoreApplication::translate("script", "invalid numeric constant"));
        t.kind = Tok::Float;
    }

    // Quoted parts and #codes written back to back form one text, so 'a'#13#10'b' is a single
    // String token; it ends at the first character that is neither a quote nor '#'.
    void string(Token &t)
    {
        t.kind = Tok::String;
        for (;;) {
            if (m_i < m_s.size() && m_s[m_i] == u'\'') {
                ++m_i;
                for (;;) {
                    // Text cannot span lines; the error is reported at the token's start.
                    if (m_i >= m_s.size() || m_s[m_i] == u'\n' || m_s[m_i] == u'\r')
                        fail(t, QCoreApplication::translate("script", "unterminated text"));
                    if (m_s[m_i] == u'\'') {
                        // A doubled quote inside text stands for one quote: 'it''s' gives it's.
                        if (m_i + 1 < m_s.size() && m_s[m_i + 1] == u'\'') {
                            t.text += u'\'';
                            m_i += 2;
                            continue;
                        }
                        ++m_i;
                        break;
                    }
                    t.text += m_s[m_i++];
                }
            } else if (m_i < m_s.size() && m_s[m_i] == u'#') {
                ++m_i;
                uint code = 0;
                const bool hex = m_i < m_s.size() && m_s[m_i] == u'$';
                if (hex)
                    ++m_i;
                const qsizetype start = m_i;
                // Decimal digits read the same in base 16, so one toInt call serves both radixes:
                // #65 gives 6*10+5 = 65. The loop stops once the code passes 0xFFFF, which then
                // fails, so #65536 is rejected.
                while (m_i < m_s.size() && (hex ? hexDigit(m_s[m_i]) : digit(m_s[m_i])) &&
                       code <= 0xFFFF)
                    code = code * (hex ? 16 : 10) + uint(QString(m_s[m_i++]).toInt(nullptr, 16));
                if (m_i == start || code > 0xFFFF)
                    fail(t, QCoreApplication::translate("script", "invalid character in text"));
                t.text += QChar(char16_t(code));
            } else {
                return;
            }
        }
    }

    void symbol(Token &t)
    {
        // Two-character symbols are tried first, so ":=" is not split into ':' and '='.
        static const char *const twoChar[] = {":=", "<=", ">=", "<>", ".."};
        t.kind = Tok::Symbol;
        if (m_i + 1 < m_s.size()) {
            const QString two = m_s.mid(m_i, 2);
            for (const char *s : twoChar) {
                if (two == QLatin1String(s)) {
                    t.text = two;
                    m_i += 2;
                    return;
                }
            }
        }
        const QChar c = m_s[m_i];
        if (QStringLiteral("()[],;:.+-*/=<>^@").contains(c)) {
            t.text = c;
            ++m_i;
            return;
        }
        fail(t, QCoreApplication::translate("script", "invalid character '%1'").arg(c));
    }

    // Held by reference: the source string must outlive the Lexer, which tokenize ensures by
    // running it at once.
    const QString &m_s;
    qsizetype m_i = 0;
    qsizetype m_lineStart = 0;
    int m_line = 1;
};

} // namespace

std::vector<Token> tokenize(const QString &source)
{
    return Lexer(source).run();
}

} // namespace script
