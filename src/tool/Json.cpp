/*
 * Serialises the tool's Json values to indented text. write recurses through nested members,
 * adding two spaces of indentation per level, and writeString escapes strings byte by byte in
 * their UTF-8 form. insert and append push onto the same member vector and return a reference to
 * the stored value.
 */
#include "tool/Json.h"

#include <QLocale>

#include <cmath>

namespace tool {

namespace {

// Bytes of multibyte UTF-8 sequences are 0x80 or above; they are cast to unsigned char before the
// test, so they are copied unchanged rather than escaped.
void writeString(QByteArray &out, const QString &s)
{
    out += '"';
    for (const char c : s.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += QByteArray("\\u00") +
                       QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
}

void indent(QByteArray &out, int depth)
{
    out += QByteArray(2 * depth, ' ');
}

} // namespace

// A non-finite value leaves m_kind at its Null default.
Json::Json(double d)
{
    // JSON has no NaN or infinities: those become null.
    if (std::isfinite(d)) {
        m_kind = Double;
        m_double = d;
    }
}

Json &Json::append(Json value)
{
    // Array elements carry an empty key; write never prints keys for arrays.
    m_members.emplace_back(QString(), std::move(value));
    return m_members.back().second;
}

Json &Json::insert(const QString &key, Json value)
{
    m_members.emplace_back(key, std::move(value));
    return m_members.back().second;
}

QByteArray Json::toBytes() const
{
    QByteArray out;
    write(out, 0);
    out += '\n';
    return out;
}

// Scalars return early; arrays and objects fall through to the shared layout below. An empty
// container is written as {} or [] on one line. Otherwise each member takes its own line one level
// deeper, with a comma after all but the last. An object {"a": 1} at depth 0 therefore becomes
// "{", a line holding two spaces, "a": 1, then "}".
void Json::write(QByteArray &out, int depth) const
{
    switch (m_kind) {
    case Null:
        out += "null";
        return;
    case Bool:
        out += m_bool ? "true" : "false";
        return;
    case Integer:
        out += QByteArray::number(m_int);
        return;
    case Double:
        // Shortest text that reads back to the same double.
        out += QByteArray::number(m_double, 'g', QLocale::FloatingPointShortest);
        return;
    case String:
        writeString(out, m_string);
        return;
    case Array:
    case Object:
        break;
    }
    const bool isObject = m_kind == Object;
    if (m_members.empty()) {
        out += isObject ? "{}" : "[]";
        return;
    }
    out += isObject ? "{\n" : "[\n";
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        indent(out, depth + 1);
        if (isObject) {
            writeString(out, m_members[i].first);
            out += ": ";
        }
        m_members[i].second.write(out, depth + 1);
        out += i + 1 < m_members.size() ? ",\n" : "\n";
    }
    indent(out, depth);
    out += isObject ? '}' : ']';
}

} // namespace tool
