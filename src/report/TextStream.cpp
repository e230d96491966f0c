/*
 * Reads and writes the text form of template object trees and ties it to the binary form through
 * format detection, streaming conversion and a read-back check. TextWriter walks an Object depth
 * first and writes a header line, the properties, the children and an `end` line, indenting two
 * spaces per level and ending lines with CRLF. In the exact form it wraps values in casts such as
 * Int16(5) so their kinds survive; in the standard form it lets the reader pick the kinds.
 * TextReader parses the decoded text recursively, either into a tree or handing objects to an
 * ObjectSink in order, and throws Error with the current line. The public functions at the end
 * choose the form, read, stream, convert and write, and writeTemplate reads its own output back
 * before returning it.
 */
#include "report/ObjectSink.h"
#include "report/StreamIO.h"

#include "platform/Error.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace report {

namespace {

// Both object headers and values count toward this depth; the reader fails past 200 levels, which
// bounds its recursion on deeply nested input.
constexpr int kMaxDepth = 200;
constexpr int kStringWrap = 64;   // characters per line of a wrapped string
constexpr int kBinaryInline = 32; // longer binaries go on lines of 32 bytes
// Every written line ends in CR LF; the reader treats both characters as whitespace, so files with
// bare LF read as well.
const char *const kEol = "\r\n";

// Pairs the word written before '(' with the value type it stands for; the writer looks up names
// through castName and the reader matches words against the same table.
struct CastName
{
    const char *name;
    ValueType type;
};
// The reader compares these names case-sensitively, unlike the keywords, so `int8(5)` is not read
// as a cast but as the identifier int8 followed by unexpected text.
constexpr CastName kCasts[] = {
    {"Int8", ValueType::Int8},         {"Int16", ValueType::Int16},
    {"Int32", ValueType::Int32},       {"Int64", ValueType::Int64},
    {"String", ValueType::String},     {"LString", ValueType::LString},
    {"WString", ValueType::WString},   {"Utf8String", ValueType::Utf8String},
    {"Extended", ValueType::Extended}, {"Single", ValueType::Single},
    {"Double", ValueType::Double},     {"Date", ValueType::Date},
    {"Currency", ValueType::Currency}, {"Ident", ValueType::Ident},
};

// A linear search; a type without an entry gives an empty name, so only the listed types can come
// out of cast().
const char *castName(ValueType t)
{
    for (const CastName &c : kCasts) {
        if (c.type == t)
            return c.name;
    }
    return "";
}

// Digits cannot start a word, which is how the reader tells numbers from names at the first
// character.
bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// The dot is a word character, so a dotted name such as Font.Style is read as one word.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

// The match ignores ASCII case; an identifier equal to any of these words would read back as a
// boolean, nil, Null or a keyword rather than as itself.
bool isReservedWord(QByteArrayView w)
{
    for (const char *r :
         {"true", "false", "nil", "null", "end", "object", "inherited", "inline", "item"}) {
        if (w.size() == qsizetype(std::strlen(r)) && qstrnicmp(w.data(), r, w.size()) == 0)
            return true;
    }
    return false;
}

// An identifier is written bare only when it survives a UTF-8 round trip, starts with a letter or
// underscore, uses word characters, is not reserved and has no trailing or doubled dot; for
// example "Font.Style" is bare while "Top." and "a..b" are not.
bool isPlainIdent(const QByteArray &b)
{
    if (b.isEmpty() || isReservedWord(b))
        return false;
    const QString s = QString::fromUtf8(b);
    if (s.toUtf8() != b || !isWordStart(s[0]))
        return false;
    for (QChar c : s) {
        if (!isWordChar(c))
            return false;
    }
    return !s.endsWith(u'.') && !s.contains(u"..");
}

// Whether the reader reads `b` back as one word, byte for byte.
bool isReadableWord(const QByteArray &b)
{
    // Unlike isPlainIdent, reserved words and any placement of dots pass here, because names in
    // headers, properties and sets are read with word(), which takes them as they are.
    if (b.isEmpty())
        return false;
    const QString s = QString::fromUtf8(b);
    if (s.toUtf8() != b || !isWordStart(s[0]))
        return false;
    return std::all_of(s.begin(), s.end(), isWordChar);
}

// A property name the reader would take for the object's end or a child.
bool isBodyKeyword(QByteArrayView w)
{
    // Only these four matter because nextItem looks for just them at the start of a body item, so
    // names such as True or nil still work as property names.
    for (const char *r : {"end", "object", "inherited", "inline"}) {
        if (w.size() == qsizetype(std::strlen(r)) && qstrnicmp(w.data(), r, w.size()) == 0)
            return true;
    }
    return false;
}

// Two uppercase digits per byte; the bytes 0x0A 0xFF give "0AFF".
QByteArray hex(const QByteArray &b)
{
    return b.toHex().toUpper();
}

// ---------------------------------------------------------------- writer

// The product writes floats with 18 decimals ("0.750000000000000000"); use that
// layout where it still reads back exactly (at most 16 significant digits).
QByteArray productFloatLayout(const QByteArray &shortest)
{
    // For "0.75": point is 1, digits is "075", first is 1 so two significant digits, decimals is
    // 2, and sixteen zeros are appended to give "0.750000000000000000".
    const qsizetype point = shortest.indexOf('.');
    const qsizetype intStart = shortest.startsWith('-') ? 1 : 0;
    // Text without a point, with an 'E', or with more than three integer digits is returned
    // unchanged.
    if (point < 0 || shortest.contains('E') || point - intStart > 3)
        return shortest;
    const QByteArray digits = (shortest.mid(intStart, point - intStart) + shortest.mid(point + 1));
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == '0')
        ++first;
    const qsizetype decimals = shortest.size() - point - 1;
    if (digits.size() - first > 16 || decimals > 18)
        return shortest;
    return shortest + QByteArray(18 - decimals, '0');
}

class TextWriter
{
public:
    // `checked`: refuse what would not read back to the same tree (the
    // one-pass conversion, which does not read its output back).
    explicit TextWriter(TextForm form, bool checked = false)
        : m_exact(form == TextForm::Exact), m_checked(checked)
    {}

    // The text built so far; writeText returns it after object(), and TextSink moves it out in
    // take().
    QByteArray out;

    // Properties go before children, so every tree this writes can also be read back by
    // TextReader::stream, which refuses a property after a child.
    void object(const Object &o, int level)
    {
        begin(o, level);
        for (const Property &p : o.properties)
            property(p, level + 1);
        for (const auto &c : o.children())
            object(*c, level + 1);
        end(level);
    }

    // The header line of `o`.
    void begin(const Object &o, int level)
    {
        // The class name is checked in both modes, while the component and property names are
        // checked only in checked mode.
        if (!isClassName(o.className))
            throw Error(QCoreApplication::translate(
                            "report", "The class name \"%1\" cannot be written to a template: a "
                                      "class name is an identifier of at most 255 bytes")
                            .arg(QString::fromUtf8(o.className.left(40))));
        // Unchecked writing leaves these checks to the caller, as writeTemplate does by reading
        // the bytes back.
        if (m_checked)
            checkHeader(o);
        indent(level);
        // Inherited wins when both Inherited and Inline are set; checked mode refuses that
        // combination in checkHeader.
        if (o.flags & ObjectFlag::Inherited)
            out += "inherited ";
        else if (o.flags & ObjectFlag::Inline)
            out += "inline ";
        else
            out += "object ";
        if (!o.name.isEmpty()) {
            out += o.name;
            out += ": ";
        }
        out += o.className;
        // The position is written as a value in brackets, as in `object Panel1: Panel [2]`; the
        // reader requires it to be an integer.
        if (o.flags & ObjectFlag::ChildPos) {
            out += " [";
            value(o.childPos, level + 1);
            out += ']';
        }
        out += kEol;
    }

    void end(int level)
    {
        indent(level);
        out += "end";
        out += kEol;
    }

    void property(const Property &p, int level)
    {
        // Kept so rawCast can name the property in its message.
        m_property = p.name;
        // Refuses names the reader would not take back as a single word, and names such as `end`
        // or `object` that nextItem would take for the object's end or a child.
        if (m_checked && (!isReadableWord(p.name) || isBodyKeyword(p.name)))
            unreadable(QCoreApplication::translate("report", "the property name %1")
                           .arg(QString::fromUtf8(p.name.left(40))));
        indent(level);
        out += p.name;
        out += " = ";
        // Values use level + 1, so wrapped strings, long binaries and list items are indented one
        // step deeper than the property name.
        value(p.value, level + 1);
        out += kEol;
    }

private:
    // Two spaces per level; the reader ignores indentation, so this is layout only.
    void indent(int level) { out.append(2 * level, ' '); }

    [[noreturn]] void unreadable(const QString &what) const
    {
        throw Error(
            QCoreApplication::translate("report", "The text form cannot hold %1").arg(what));
    }

    // The header can show only the Inherited, ChildPos and Inline flags, and not both Inherited
    // and Inline together. The reader never sets emptyPrefix, so in the exact form an object
    // without flags that has it set is refused.
    void checkHeader(const Object &o) const
    {
        if (!o.name.isEmpty() && !isReadableWord(o.name))
            unreadable(QCoreApplication::translate("report", "the component name %1")
                           .arg(QString::fromUtf8(o.name.left(40))));
        const bool both = (o.flags & ObjectFlag::Inherited) && (o.flags & ObjectFlag::Inline);
        if (both || (o.flags & ~quint8(Inherited | ChildPos | Inline)) ||
            (m_exact && !o.flags && o.emptyPrefix))
            unreadable(QCoreApplication::translate("report", "the header flags of %1")
                           .arg(QString::fromUtf8(o.name.left(40))));
    }

    // Quoted runs for printable ASCII, #nnn for everything else.
    void stringPiece(QStringView s)
    {
        // For "It's" this writes 'It''s'; for a tab between a and b it writes 'a'#9'b'. Codes are
        // UTF-16 units, so a character outside the basic plane becomes two #nnn codes.
        bool quoted = false;
        for (QChar c : s) {
            const char16_t u = c.unicode();
            if (u >= 32 && u < 127) {
                if (!quoted) {
                    out += '\'';
                    quoted = true;
                }
                out += char(u);
                if (u == '\'')
                    out += '\'';
            } else {
                if (quoted) {
                    out += '\'';
                    quoted = false;
                }
                out += '#';
                out += QByteArray::number(u);
            }
        }
        if (quoted)
            out += '\'';
        // The loop writes nothing for empty text, so '' is added to keep a value after the `=`.
        if (s.isEmpty())
            out += "''";
    }

    void stringText(const QString &s, int level)
    {
        // For 130 characters the loop writes three lines of 64, 64 and 2 characters, each starting
        // on a new line indented to `level` and all but the last followed by " +", which string()
        // joins back together.
        if (s.size() <= kStringWrap) {
            stringPiece(s);
            return;
        }
        for (qsizetype i = 0; i < s.size(); i += kStringWrap) {
            out += kEol;
            indent(level);
            stringPiece(QStringView(s).mid(i, kStringWrap));
            if (i + kStringWrap < s.size())
                out += " +";
        }
    }

    void cast(ValueType t, const QByteArray &inner)
    {
        // The result looks like Int16(5) or Double({...}).
        out += castName(t);
        out += '(';
        out += inner;
        out += ')';
    }

    // Bytes only the exact form can carry.
    void rawCast(const Value &v)
    {
        // Only the exact form writes raw bytes; the standard form throws, naming the property that
        // is being written.
        if (!m_exact)
            throw Error(
                QCoreApplication::translate("report",
                                            "The value of %1 has no standard text form (%2)")
                    .arg(QString::fromUtf8(m_property),
                         v.isString()
                             ? QCoreApplication::translate("report", "its bytes are not UTF-8")
                             : QCoreApplication::translate("report", "it is not a finite number")));
        // castValue reads Type({HEX}) back to the same bytes, including invalid UTF-8 and NaN or
        // infinite floats.
        cast(v.type(), '{' + hex(v.bytes()) + '}');
    }

    // A Double reads back as an Extended: the nearest one to its decimal text
    // must round back to the same double.
    void standardDouble(const Value &v, double d)
    {
        const QByteArray text = productFloatLayout(shortest(d));
        const std::optional<Extended> back = Extended::parse(text);
        // When the check fails in the standard form, rawCast throws, so such a double cannot be
        // written in that form.
        if (!back || back->toDouble() != d)
            rawCast(v);
        else
            out += text;
    }

    template <typename T> static QByteArray shortest(T v)
    {
        // std::to_chars writes the shortest text that parses back to the same value; 64 characters
        // is enough for any float or double.
        char buf[64];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        QByteArray s(buf, r.ptr - buf);
        // A whole number such as 3 becomes "3.0" so the reader does not take it for an integer;
        // text with an exponent like "1e+20" is left as it is.
        if (!s.contains('.') && !s.contains('e'))
            s += ".0";
        return s;
    }

    template <typename T> static T rawAs(const QByteArray &b)
    {
        T v{};
        // Copies the first sizeof(T) bytes of the stored value; the value must hold at least that
        // many.
        std::memcpy(&v, b.constData(), sizeof(T));
        return v;
    }

    void value(const Value &v, int level)
    {
        switch (v.type()) {
        case ValueType::Null:
            out += "Null";
            break;
        case ValueType::Nil:
            out += "nil";
            break;
        case ValueType::False:
            out += "False";
            break;
        case ValueType::True:
            out += "True";
            break;
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64: {
            const QByteArray n = QByteArray::number(v.toInteger());
            // A bare integer reads back as whatever kind Value::integer picks for the number; when
            // that differs from the stored kind, the exact form writes a cast such as Int32(5) to
            // keep it.
            if (!m_exact || Value::integer(v.toInteger()).type() == v.type())
                out += n;
            else
                cast(v.type(), n);
            break;
        }
        case ValueType::Extended: {
            const QByteArray d = v.toExtended().toDecimal();
            // An empty decimal text falls back to rawCast, whose message calls the value not a
            // finite number.
            if (d.isEmpty())
                rawCast(v);
            else
                out += productFloatLayout(d);
            break;
        }
        case ValueType::Single: {
            const float f = rawAs<float>(v.bytes());
            // The 's' suffix makes the reader parse the number as a Single.
            if (std::isfinite(f))
                out += shortest(f) + 's';
            else
                rawCast(v);
            break;
        }
        case ValueType::Date:
        case ValueType::Double: {
            const double d = rawAs<double>(v.bytes());
            if (!std::isfinite(d))
                rawCast(v);
            else if (v.type() == ValueType::Date)
                out += shortest(d) + 'd';
            else if (m_exact)
                cast(ValueType::Double, shortest(d));
            else
                standardDouble(v, d);
            break;
        }
        case ValueType::Currency: {
            const qint64 s = v.toInteger();
            // Subtracting in unsigned arithmetic gives the magnitude even for the smallest qint64,
            // whose negation would overflow.
            const quint64 a = s < 0 ? quint64(0) - quint64(s) : quint64(s);
            // The stored integer is the amount times 10000: 12345 gives "1.2345c", 50000 gives
            // "5.0c" after the zeros are trimmed down to one, and -25000 gives "-2.5c".
            QByteArray frac = QByteArray::number(a % 10000).rightJustified(4, '0');
            while (frac.size() > 1 && frac.endsWith('0'))
                frac.chop(1);
            out += (s < 0 ? "-" : "") + QByteArray::number(a / 10000) + '.' + frac + 'c';
            break;
        }
        case ValueType::String:
        case ValueType::LString:
        case ValueType::WString:
        case ValueType::Utf8String: {
            const QString text = v.toString();
            // An invalid UTF-8 value does not re-encode to its own bytes, which is how it is
            // detected here.
            if (v.type() == ValueType::Utf8String && text.toUtf8() != v.bytes()) {
                rawCast(v); // not valid UTF-8: keep the bytes
            } else if (!m_exact || Value::string(text).type() == v.type()) {
                // The text form has no string kinds: the reader picks one.
                stringText(text, level);
            } else {
                // Written as, for example, WString('abc') when the kind Value::string would pick
                // for the text differs from the stored one.
                out += castName(v.type());
                out += '(';
                stringText(text, level);
                out += ')';
            }
            break;
        }
        case ValueType::Ident:
            if (isPlainIdent(v.bytes())) {
                out += v.bytes();
            } else if (!m_exact) {
                // In the standard form the identifier reads back as a string; writeTemplate then
                // compares with sameContent rather than exact equality.
                stringPiece(QString::fromUtf8(v.bytes())); // read back as a string
            } else {
                // castValue turns the quoted text of Ident('...') back into an identifier.
                out += "Ident(";
                stringPiece(QString::fromUtf8(v.bytes()));
                out += ')';
            }
            break;
        case ValueType::Set:
            if (m_checked) {
                for (const QByteArray &n : v.setNames()) {
                    if (!isReadableWord(n))
                        unreadable(QCoreApplication::translate("report", "the set element %1")
                                       .arg(QString::fromUtf8(n.left(40))));
                }
            }
            out += '[';
            // A set such as [a, b]; the reader takes each element with word(), which is why
            // checked mode requires readable words.
            out += v.setNames().join(", ");
            out += ']';
            break;
        case ValueType::Binary: {
            const QByteArray &b = v.bytes();
            out += '{';
            // Up to 32 bytes stay inline as {0AFF}; longer values go on lines of 64 hex digits,
            // since binaryBytes skips whitespace between digits.
            if (b.size() <= kBinaryInline) {
                out += hex(b);
            } else {
                for (qsizetype i = 0; i < b.size(); i += kBinaryInline) {
                    out += kEol;
                    indent(level);
                    out += hex(b.mid(i, kBinaryInline));
                }
            }
            out += '}';
            break;
        }
        case ValueType::List:
            out += '(';
            // Items are separated only by line breaks; the reader needs no commas.
            for (const Value &item : v.items()) {
                out += kEol;
                indent(level);
                value(item, level);
            }
            out += ')';
            break;
        case ValueType::Collection:
            out += '<';
            for (const CollectionItem &item : v.collectionItems()) {
                out += kEol;
                indent(level);
                out += "item";
                // A null index means no `[n]` part; the reader leaves the index null when no
                // bracket follows `item`.
                if (!item.index.isNull()) {
                    out += " [";
                    value(item.index, level + 1);
                    out += ']';
                }
                out += kEol;
                // An item's properties are indented one step deeper than the item and its closing
                // `end`.
                for (const Property &p : item.properties)
                    property(p, level + 1);
                indent(level);
                out += "end";
            }
            out += '>';
            break;
        }
    }

    bool m_exact;
    bool m_checked;
    QByteArray m_property; // the property being written, for messages
};

// The text form written as a reader hands it on.
class TextSink : public StreamWriter
{
public:
    // Checked because a one-pass conversion never reads its output back; the size hint reserves
    // the output buffer up front.
    TextSink(TextForm form, qsizetype sizeHint) : m_w(form, true) { m_w.out.reserve(sizeHint); }

    void begin(const Object &header, int level) override { m_w.begin(header, level); }
    // The sink is given the object's level; its properties are written one level deeper, matching
    // TextWriter::object.
    void property(const Property &p, int level) override { m_w.property(p, level + 1); }
    void end(int level) override { m_w.end(level); }
    // Moves the text out instead of copying it.
    QByteArray take() override { return std::move(m_w.out); }

private:
    TextWriter m_w;
};

// ---------------------------------------------------------------- reader

QString decodeText(const QByteArray &bytes)
{
    // The bytes are taken as UTF-8 when they decode without error and otherwise passed to
    // fromWindows1252.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return fromWindows1252(bytes);
}

struct Number
{
    // The text keeps a leading '-' and, for hexadecimal numbers, the '$'.
    QByteArray text; // sign, digits, point, exponent; without the suffix
    char suffix = 0; // 's', 'c', 'd' or 0
    // True only for hexadecimal text or decimal text without a point, an exponent or a suffix.
    bool isInteger = false;
    bool isHex = false;
};

class TextReader
{
public:
    // The reader points into the QString's storage, so the string must outlive the reader and stay
    // unchanged while it reads.
    explicit TextReader(const QString &text)
        : m_begin(text.constData()), m_p(m_begin), m_end(m_begin + text.size())
    {}

    bool atEnd()
    {
        // Trailing whitespace and byte-order marks count as the end.
        skipSpace();
        return m_p == m_end;
    }

    // Unlike stream(), this accepts properties and children in any order, since the tree keeps
    // them in separate lists.
    std::unique_ptr<Object> object(int depth)
    {
        auto o = std::make_unique<Object>();
        header(*o, depth);
        for (;;) {
            const Next next = nextItem();
            if (next == Next::End)
                break;
            if (next == Next::Child)
                o->appendChild(object(depth + 1));
            else
                o->properties.push_back(property(depth + 1));
        }
        return o;
    }

    void stream(ObjectSink &sink, int depth)
    {
        {
            // The header is a throwaway Object, scoped so it is destroyed as soon as the sink has
            // seen it.
            Object h;
            header(h, depth);
            sink.begin(h, depth);
        }
        bool children = false;
        // One Property is reused for each item, and the sink receives it as soon as it is read.
        Property p;
        for (;;) {
            const Next next = nextItem();
            if (next == Next::End)
                break;
            if (next == Next::Child) {
                children = true;
                stream(sink, depth + 1);
                continue;
            }
            // A sink writes in order and cannot place a property before children it has already
            // written; convertStream catches this and converts through a tree.
            if (children)
                throw PropertyAfterChild();
            property(p, depth + 1);
            sink.property(p, depth);
        }
        sink.end(depth);
    }

private:
    enum class Next { Property, Child, End };

    // Tells what follows in an object's body without taking it, except `end`.
    Next nextItem()
    {
        skipSpace();
        const QStringView w = wordAhead();
        // Only a whole word matches, in any ASCII case, so `endX` or `objects` start a property.
        if (isKeyword(w, "end")) {
            m_p += w.size();
            return Next::End;
        }
        if (isKeyword(w, "object") || isKeyword(w, "inherited") || isKeyword(w, "inline"))
            return Next::Child;
        return Next::Property;
    }

    // The word at the current position (empty when none), not taken.
    QStringView wordAhead() const
    {
        const QChar *e = m_p;
        // The same word rules as word(), but the position does not move.
        if (e < m_end && isWordStart(*e)) {
            while (e < m_end && isWordChar(*e))
                ++e;
        }
        return QStringView(m_p, e - m_p);
    }

    // ASCII letters compared without case, as the keywords are.
    static bool isKeyword(QStringView w, const char *keyword)
    {
        qsizetype i = 0;
        for (; keyword[i]; ++i) {
            // "END" matches "end", but "ends" fails the final length check.
            if (i >= w.size())
                return false;
            char16_t c = w[i].unicode();
            if (c >= u'A' && c <= u'Z')
                c = char16_t(c + 32);
            if (c != char16_t(keyword[i]))
                return false;
        }
        return i == w.size();
    }

    void header(Object &o, int depth)
    {
        checkDepth(depth);
        skipSpace();
        const QStringView keyword = wordAhead();
        if (isKeyword(keyword, "inherited"))
            o.flags = ObjectFlag::Inherited;
        else if (isKeyword(keyword, "inline"))
            o.flags = ObjectFlag::Inline;
        else if (!isKeyword(keyword, "object")) {
            // When there is no word, word() throws the more specific "expected a name"; otherwise
            // the wrong word fails here.
            word(); // "expected a name" when there is no word at all
            fail(QCoreApplication::translate("report", "expected object, inherited or inline"));
        }
        m_p += keyword.size();
        skipSpace();
        QByteArray first = word();
        skipSpace();
        // `Name: Class` gives a component name and a class name; a single word is the class name,
        // and the component name stays empty.
        if (peek() == u':') {
            ++m_p;
            skipSpace();
            o.name = first;
            o.className = word();
        } else {
            o.className = first;
        }
        if (o.className.isEmpty())
            fail(QCoreApplication::translate("report", "expected a class name"));
        if (!isClassName(o.className))
            fail(QCoreApplication::translate(
                     "report", "the class name %1... is not an identifier of at most 255 bytes")
                     .arg(QString::fromUtf8(o.className.left(40))));
        skipSpace();
        if (peek() == u'[') {
            ++m_p;
            o.flags |= ObjectFlag::ChildPos;
            o.childPos = value(depth + 1);
            if (!o.childPos.isInteger())
                fail(QCoreApplication::translate("report", "the child position is not an integer"));
            expect(u']');
        }
    }

    [[noreturn]] void fail(const QString &what) const
    {
        // The line number comes from m_line, which starts at 1.
        throw Error(QCoreApplication::translate("report", "Damaged text template at line %1: %2")
                        .arg(m_line)
                        .arg(what));
    }

    void checkDepth(int depth)
    {
        if (depth > kMaxDepth)
            fail(QCoreApplication::translate("report", "nesting too deep"));
    }

    QChar peek() const { return m_p < m_end ? *m_p : QChar(0); }

    void skipSpace()
    {
        // U+FEFF is skipped like whitespace, so a byte-order mark left at the start of the decoded
        // text does not stop parsing.
        while (m_p < m_end && (m_p->isSpace() || m_p->unicode() == 0xFEFF)) {
            if (*m_p == u'\n')
                ++m_line;
            ++m_p;
        }
    }

    void expect(char16_t c)
    {
        skipSpace();
        if (peek() != c)
            fail(QCoreApplication::translate("report", "expected '%1'").arg(QChar(c)));
        ++m_p;
    }

    QByteArray word()
    {
        const QChar *start = m_p;
        if (m_p < m_end && isWordStart(*m_p)) {
            while (m_p < m_end && isWordChar(*m_p))
                ++m_p;
        }
        if (m_p == start)
            fail(QCoreApplication::translate("report", "expected a name"));
        // Words are stored as UTF-8 bytes, the form isReadableWord checks on the writing side.
        return QStringView(start, m_p - start).toUtf8();
    }

    Property property(int depth)
    {
        Property p;
        property(p, depth);
        return p;
    }

    void property(Property &p, int depth)
    {
        // The name is read with word(), so reserved words and dotted names are accepted here.
        p.name = word();
        expect(u'=');
        p.value = value(depth);
    }

    Number number()
    {
        Number n;
        const QChar *start = m_p;
        // The grammar is an optional '-', then either '$' with hexadecimal digits or decimal
        // digits with at most one point and an exponent after a digit, then an optional s, c or d
        // suffix in either case. "2.5c" gives text "2.5" and suffix 'c'; "12" is an integer and
        // "12d" is not.
        if (peek() == u'-')
            ++m_p;
        if (peek() == u'$') {
            ++m_p;
            const QChar *digits = m_p;
            // Only ASCII characters are tested, since isxdigit works on single bytes.
            while (m_p < m_end && m_p->unicode() < 128 && isxdigit(m_p->toLatin1()))
                ++m_p;
            if (m_p == digits)
                fail(QCoreApplication::translate("report", "expected hexadecimal digits"));
            n.isHex = n.isInteger = true;
            n.text = QStringView(start, m_p - start).toLatin1();
            return n;
        }
        bool point = false, exponent = false, digits = false;
        while (m_p < m_end) {
            const QChar c = *m_p;
            if (c >= u'0' && c <= u'9') {
                digits = true;
            } else if (c == u'.' && !point && !exponent) {
                point = true;
            } else if ((c == u'e' || c == u'E') && digits && !exponent) {
                exponent = true;
                // The exponent's sign is taken with the 'e', so "1e-5" stays one number.
                if (m_p + 1 < m_end && (m_p[1] == u'+' || m_p[1] == u'-'))
                    ++m_p;
            } else {
                break;
            }
            ++m_p;
        }
        if (!digits)
            fail(QCoreApplication::translate("report", "expected a number"));
        n.text = QStringView(start, m_p - start).toLatin1();
        const char s = char(peek().toLower().unicode());
        if (s == 's' || s == 'c' || s == 'd') {
            n.suffix = s;
            ++m_p;
        }
        n.isInteger = !point && !exponent && !n.suffix;
        return n;
    }

    qint64 integerOf(const Number &n)
    {
        const bool neg = n.text.startsWith('-');
        const QByteArray digits = n.text.mid(neg ? 1 : 0);
        bool ok = false;
        qint64 v = 0;
        if (n.isHex) {
            // mid(1) drops the '$'. The unsigned result is taken bit for bit, so $FFFFFFFFFFFFFFFF
            // becomes -1 and "-$10" becomes -16.
            const quint64 u = digits.mid(1).toULongLong(&ok, 16);
            v = qint64(u); // $FFFFFFFF style literals keep their bits
        } else {
            v = digits.toLongLong(&ok);
            // This is the one magnitude that overflows toLongLong yet fits as a negative value.
            if (!ok && digits == "9223372036854775808" && neg)
                return std::numeric_limits<qint64>::min();
        }
        if (!ok)
            fail(QCoreApplication::translate("report", "the integer %1 is out of range")
                     .arg(QString::fromLatin1(n.text)));
        return neg ? -v : v;
    }

    template <typename T> T floatOf(const Number &n)
    {
        T v{};
        // The whole text must be consumed; an out-of-range value gives a nonzero errc and fails.
        const auto r = std::from_chars(n.text.constData(), n.text.constData() + n.text.size(), v);
        if (r.ec != std::errc() || r.ptr != n.text.constData() + n.text.size())
            fail(QCoreApplication::translate("report", "the number %1 is out of range")
                     .arg(QString::fromLatin1(n.text)));
        return v;
    }

    // The amount times 10000, rounded half away from zero.
    qint64 currencyOf(const Number &n)
    {
        QByteArray mantissa = n.text;
        // Adding 4 to the decimal exponent makes the parsed value the amount times 10000, so
        // "1.23456" is parsed as "1.23456E4", which is 12345.6.
        qint64 exp10 = 4;
        qsizetype e = mantissa.indexOf('e');
        if (e < 0)
            e = mantissa.indexOf('E');
        if (e >= 0) {
            // Clamping keeps a huge written exponent from overflowing the sum; the result is still
            // far out of range and fails below.
            exp10 += std::clamp(mantissa.mid(e + 1).toLongLong(), qint64(-100000), qint64(100000));
            mantissa.truncate(e);
        }
        const std::optional<Extended> x =
            Extended::parse(mantissa + 'E' + QByteArray::number(exp10));
        // The value is taken as significand × 2^exp2, with exp2 = biased exponent − 16383 − 63; a
        // biased exponent of 0 counts as 1.
        const int exp2 = x ? (x->biasedExponent() ? x->biasedExponent() : 1) - 16383 - 63 : 0;
        const quint64 m = x ? x->significand() : 0;
        // With exp2 above 0 and a nonzero significand the value is at least 2^64; at exp2 0 the
        // significand itself must fit in qint64.
        if (!x || (m && exp2 > 0) || (exp2 == 0 && m > quint64(std::numeric_limits<qint64>::max())))
            fail(QCoreApplication::translate("report", "the currency %1 is out of range")
                     .arg(QString::fromLatin1(n.text)));
        quint64 v = m;
        if (exp2 < 0) {
            const int shift = -exp2;
            v = shift >= 64 ? 0 : m >> shift;
            // Rounds up on the highest discarded bit; since the sign is applied afterwards, this
            // rounds half away from zero. For 12345.6 that bit is 1, so the result is 12346.
            if (shift <= 64 && (m >> (shift - 1)) & 1)
                ++v;
        }
        return x->negative() ? -qint64(v) : qint64(v);
    }

    Value numberValue(const Number &n, ValueType as)
    {
        switch (as) {
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64:
            if (!n.isInteger)
                fail(QCoreApplication::translate("report", "expected an integer"));
            // Value::integer may throw when the number does not fit the requested type; the
            // message is thrown again with the line number.
            try {
                return Value::integer(integerOf(n), as);
            } catch (const Error &e) {
                fail(e.message());
            }
        case ValueType::Single:
            return Value::single(floatOf<float>(n));
        case ValueType::Double:
            return Value::doubleValue(floatOf<double>(n));
        case ValueType::Date:
            return Value::date(floatOf<double>(n));
        case ValueType::Currency:
            return Value::currency(currencyOf(n));
        case ValueType::Extended: {
            // The suffix is not part of the text here, so it plays no part in the parsed value.
            const std::optional<Extended> x = Extended::parse(n.text);
            if (!x)
                fail(QCoreApplication::translate("report", "the number %1 is out of range")
                         .arg(QString::fromLatin1(n.text)));
            return Value::extended(*x);
        }
        default:
            fail(QCoreApplication::translate("report", "a number cannot be cast to this type"));
        }
    }

    Value numberValue(const Number &n)
    {
        // "5" gives whatever kind Value::integer picks; "2.5" gives an Extended, "2.5s" a Single,
        // "5c" a Currency of 50000 and "1.0d" a Date.
        if (n.isInteger)
            return Value::integer(integerOf(n));
        switch (n.suffix) {
        case 's':
            return numberValue(n, ValueType::Single);
        case 'c':
            return numberValue(n, ValueType::Currency);
        case 'd':
            return numberValue(n, ValueType::Date);
        default:
            return numberValue(n, ValueType::Extended);
        }
    }

    // Adjacent quoted runs and #nnn characters, then any '+' continuations.
    QString string()
    {
        QString s;
        for (;;) {
            bool any = false;
            // Pieces must touch: 'ab'#13#10'cd' is one string, and whitespace between pieces needs
            // a '+' to continue.
            while (m_p < m_end && (*m_p == u'\'' || *m_p == u'#')) {
                any = true;
                if (*m_p == u'\'') {
                    ++m_p;
                    for (;;) {
                        // A quoted run cannot cross a line end, so wrapped strings must use '+'.
                        if (m_p == m_end || *m_p == u'\n' || *m_p == u'\r')
                            fail(QCoreApplication::translate("report", "unterminated string"));
                        if (*m_p == u'\'') {
                            if (m_p + 1 < m_end && m_p[1] == u'\'') {
                                s += u'\'';
                                m_p += 2;
                                continue;
                            }
                            ++m_p;
                            break;
                        }
                        s += *m_p++;
                    }
                } else {
                    ++m_p;
                    const Number n = number();
                    // The code may be decimal or $ hex, but not negative or fractional.
                    if (!n.isInteger || n.text.startsWith('-'))
                        fail(QCoreApplication::translate("report", "bad character code"));
                    const qint64 code = integerOf(n);
                    if (code > 0x10FFFF)
                        fail(QCoreApplication::translate("report", "bad character code"));
                    const char32_t c = char32_t(code);
                    // fromUcs4 turns codes above 0xFFFF into a surrogate pair.
                    s += QString::fromUcs4(&c, 1);
                }
            }
            if (!any)
                fail(QCoreApplication::translate("report", "expected a string"));
            skipSpace();
            // The string ends at the first whitespace not followed by '+': 'ab' + 'cd' gives
            // "abcd".
            if (peek() != u'+')
                return s;
            ++m_p;
            skipSpace();
        }
    }

    QByteArray binaryBytes()
    {
        expect(u'{');
        QByteArray digits;
        for (;;) {
            // Whitespace is allowed between digits, which lets the writer wrap long binaries over
            // several lines; {} gives an empty value.
            skipSpace();
            if (m_p == m_end)
                fail(QCoreApplication::translate("report", "unterminated binary value"));
            const QChar c = *m_p++;
            if (c == u'}')
                break;
            if (c.unicode() >= 128 || !isxdigit(c.toLatin1()))
                fail(QCoreApplication::translate("report",
                                                 "bad hexadecimal digit in a binary value"));
            digits += c.toLatin1();
        }
        if (digits.size() % 2)
            fail(QCoreApplication::translate("report", "odd number of hexadecimal digits"));
        return QByteArray::fromHex(digits);
    }

    Value castValue(ValueType t, int depth)
    {
        expect(u'(');
        skipSpace();
        Value v;
        // A cast holds one of three things: {hex} raw bytes, quoted text, or a number.
        if (peek() == u'{') {
            QByteArray raw = binaryBytes();
            qsizetype size = -1;
            switch (t) {
            case ValueType::Extended:
                // The fixed-size types need exactly 10, 4 or 8 bytes and are rebuilt from them
                // below; the string kinds keep the raw bytes as they are.
                size = 10;
                break;
            case ValueType::Single:
                size = 4;
                break;
            case ValueType::Double:
            case ValueType::Date:
                size = 8;
                break;
            case ValueType::String:
            case ValueType::LString:
            case ValueType::Utf8String:
                break;
            case ValueType::WString:
                if (raw.size() % 2)
                    fail(QCoreApplication::translate("report", "odd length of a wide string"));
                break;
            default:
                // Integer kinds, Currency and Ident cannot be given as raw bytes.
                fail(QCoreApplication::translate("report", "bytes cannot be cast to this type"));
            }
            if (size >= 0 && raw.size() != size)
                fail(QCoreApplication::translate("report", "wrong number of bytes"));
            if (t == ValueType::String && raw.size() > 255)
                fail(QCoreApplication::translate("report",
                                                 "a short string is longer than 255 bytes"));
            v = Value::rawString(t, raw);
            if (size >= 0) {
                if (t == ValueType::Extended) {
                    Extended x;
                    std::memcpy(x.bytes.data(), raw.constData(), 10);
                    v = Value::extended(x);
                } else if (t == ValueType::Single) {
                    float f;
                    std::memcpy(&f, raw.constData(), 4);
                    v = Value::single(f);
                } else {
                    double d;
                    std::memcpy(&d, raw.constData(), 8);
                    v = t == ValueType::Date ? Value::date(d) : Value::doubleValue(d);
                }
            }
        } else if (peek() == u'\'' || peek() == u'#') {
            const QString s = string();
            if (t == ValueType::Ident)
                v = Value::ident(s.toUtf8());
            else if (t == ValueType::String || t == ValueType::LString || t == ValueType::WString ||
                     t == ValueType::Utf8String) {
                try {
                    // Value::string may refuse text that the requested kind cannot hold; the
                    // refusal is thrown again with the line number.
                    v = Value::string(s, t);
                } catch (const Error &e) {
                    fail(e.message());
                }
            } else
                fail(QCoreApplication::translate("report", "a string cannot be cast to this type"));
        } else {
            checkDepth(depth);
            v = numberValue(number(), t);
        }
        expect(u')');
        return v;
    }

    Value value(int depth)
    {
        checkDepth(depth);
        skipSpace();
        const QChar c = peek();
        // A leading '-', '$' or digit starts a number, and numberValue picks its kind.
        if (c == u'-' || c == u'$' || (c >= u'0' && c <= u'9'))
            return numberValue(number());
        if (c == u'\'' || c == u'#')
            return Value::string(string());
        if (c == u'[') {
            ++m_p;
            QByteArrayList names;
            skipSpace();
            // An empty set [] is allowed; elements are words separated by commas.
            if (peek() != u']') {
                for (;;) {
                    skipSpace();
                    names.append(word());
                    skipSpace();
                    if (peek() != u',')
                        break;
                    ++m_p;
                }
            }
            expect(u']');
            return Value::set(std::move(names));
        }
        if (c == u'(') {
            ++m_p;
            std::vector<Value> items;
            for (;;) {
                skipSpace();
                if (peek() == u')')
                    break;
                if (m_p == m_end)
                    fail(QCoreApplication::translate("report", "unterminated list"));
                items.push_back(value(depth + 1));
                // Null reads as an empty Value, and lists refuse it.
                if (items.back().isNull())
                    fail(QCoreApplication::translate("report", "a list cannot hold Null"));
            }
            ++m_p;
            return Value::list(std::move(items));
        }
        if (c == u'{')
            return Value::binary(binaryBytes());
        if (c == u'<') {
            ++m_p;
            std::vector<CollectionItem> items;
            for (;;) {
                skipSpace();
                if (peek() == u'>')
                    break;
                if (word().toLower() != "item")
                    fail(QCoreApplication::translate("report", "expected item"));
                CollectionItem item;
                skipSpace();
                if (peek() == u'[') {
                    ++m_p;
                    item.index = value(depth + 1);
                    // The index must be an integer value whose type is not Int64.
                    if (!item.index.isInteger() || item.index.type() == ValueType::Int64)
                        fail(QCoreApplication::translate(
                            "report", "a collection item's index is not an integer"));
                    expect(u']');
                }
                for (;;) {
                    skipSpace();
                    // Looks for `end` without taking the word otherwise; a missing `end` before
                    // '>' fails in word() with "expected a name".
                    const QChar *save = m_p;
                    if (word().toLower() == "end")
                        break;
                    m_p = save;
                    item.properties.push_back(property(depth + 1));
                }
                items.push_back(std::move(item));
            }
            ++m_p;
            return Value::collection(std::move(items));
        }
        if (isWordStart(c)) {
            const QByteArray w = word();
            const QByteArray lower = w.toLower();
            // true, false, nil and null are matched in any case.
            if (lower == "true")
                return Value::boolean(true);
            if (lower == "false")
                return Value::boolean(false);
            if (lower == "nil")
                return Value::nil();
            if (lower == "null")
                return Value();
            const QChar *save = m_p;
            skipSpace();
            // Whitespace is allowed before '(', so `Int8 (5)` is a cast too; a cast name without
            // '(' is an ordinary identifier.
            if (peek() == u'(') {
                for (const CastName &cn : kCasts) {
                    if (w == cn.name)
                        return castValue(cn.type, depth + 1);
                }
            }
            // The position goes back to just after the word, leaving the text that follows for the
            // caller.
            m_p = save;
            return Value::ident(w);
        }
        fail(QCoreApplication::translate("report", "expected a value"));
    }

    const QChar *m_begin;
    const QChar *m_p;
    const QChar *m_end;
    // Advanced by skipSpace for each '\n' it passes.
    int m_line = 1;
};

bool startsWithKeyword(const QByteArray &bytes)
{
    // Skips a UTF-8 byte-order mark and ASCII whitespace. The keyword must be followed by a space
    // or a tab, so "objects" and "object\r\n" do not count.
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() &&
           (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    for (const char *k : {"object", "inherited", "inline"}) {
        const qsizetype n = qsizetype(std::strlen(k));
        // Requiring more bytes than the keyword's length makes sure the byte after the keyword
        // exists before it is read.
        if (bytes.size() - i > n && qstrnicmp(bytes.constData() + i, k, n) == 0 &&
            (bytes[i + n] == ' ' || bytes[i + n] == '\t'))
            return true;
    }
    return false;
}

} // namespace

StreamFormat detectFormat(const QByteArray &bytes)
{
    // A file is taken as binary only when it starts with these four bytes; anything else has to
    // begin with a header keyword.
    if (bytes.startsWith("TPF0"))
        return StreamFormat::Binary;
    if (startsWithKeyword(bytes))
        return StreamFormat::Text;
    throw Error(
        QCoreApplication::translate("report", "The file is neither a binary nor a text template"));
}

std::unique_ptr<Object> readStream(const QByteArray &bytes, StreamFormat *format)
{
    const StreamFormat f = detectFormat(bytes);
    // The form is reported before reading, so it is set even when the read throws.
    if (format)
        *format = f;
    return f == StreamFormat::Binary ? readBinary(bytes) : readText(bytes);
}

// Exactly one root object, followed only by whitespace.
std::unique_ptr<Object> readText(const QByteArray &bytes)
{
    const QString text = decodeText(bytes);
    TextReader r(text);
    auto o = r.object(0);
    if (!r.atEnd())
        throw Error(QCoreApplication::translate(
            "report", "Damaged text template: unexpected text after the last end"));
    return o;
}

// Any number of root objects one after another; empty or whitespace-only input gives an empty
// list.
std::vector<std::unique_ptr<Object>> readTextObjects(const QByteArray &bytes)
{
    const QString text = decodeText(bytes);
    TextReader r(text);
    std::vector<std::unique_ptr<Object>> objects;
    while (!r.atEnd())
        objects.push_back(r.object(0));
    return objects;
}

// On a throw the sink may already hold the output for everything read so far.
void streamText(const QByteArray &bytes, ObjectSink &sink)
{
    const QString text = decodeText(bytes);
    TextReader r(text);
    r.stream(sink, 0);
    if (!r.atEnd())
        throw Error(QCoreApplication::translate(
            "report", "Damaged text template: unexpected text after the last end"));
}

std::unique_ptr<StreamWriter> textWriter(TextForm form, qsizetype sizeHint)
{
    // Always checked, since streamed output is not read back.
    return std::make_unique<TextSink>(form, sizeHint);
}

QByteArray writeText(const Object &object, TextForm form)
{
    // Unchecked; writeTemplate makes up for this by reading the bytes back.
    TextWriter w(form);
    w.object(object, 0);
    return w.out;
}

QByteArray convertStream(const QByteArray &bytes, StreamFormat to, TextForm textForm)
{
    const StreamFormat from = detectFormat(bytes);
    // Text runs about twice the size of binary; reserved pages that stay
    // unused cost no memory.
    const qsizetype hint = from == to                     ? bytes.size() + bytes.size() / 4
                           : to == StreamFormat::Text ? bytes.size() * 3
                                                        : bytes.size();
    std::unique_ptr<StreamWriter> out =
        to == StreamFormat::Binary ? binaryWriter(hint) : textWriter(textForm, hint);
    if (from == StreamFormat::Binary) {
        streamBinary(bytes, *out);
    } else {
        // Binary input is streamed straight through; text input is streamed until a property
        // follows a child object.
        try {
            streamText(bytes, *out);
        } catch (const PropertyAfterChild &) {
            // A property after a child object: only the tree can reorder it.
            const std::unique_ptr<Object> root = readText(bytes);
            return to == StreamFormat::Binary ? writeBinary(*root) : writeText(*root, textForm);
        }
    }
    return out->take();
}

QByteArray writeTemplate(const Object &root, StreamFormat format, TextForm textForm)
{
    const QByteArray bytes =
        format == StreamFormat::Binary ? writeBinary(root) : writeText(root, textForm);
    std::unique_ptr<Object> back;
    try {
        // Read errors are wrapped so the message says the written template would not read back.
        back = format == StreamFormat::Binary ? readBinary(bytes) : readText(bytes);
    } catch (const Error &e) {
        throw Error(
            QCoreApplication::translate("report", "The written template would not read back (%1)")
                .arg(e.message()));
    }
    // The standard text form lets the reader choose kinds, such as Extended for Double or String
    // for a quoted identifier, so only the content is compared; every other form must give back an
    // equal tree.
    const bool same = format == StreamFormat::Text && textForm == TextForm::Standard
                          ? back->sameContent(root)
                          : *back == root;
    if (!same)
        throw Error(QCoreApplication::translate(
            "report", "The written template would not read back to the same layout"));
    return bytes;
}

} // namespace report
