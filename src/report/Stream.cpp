/*
 * Holds the typed values and the object tree of a component stream and converts text to and from
 * Windows-1252. A Value stores its payload in one of three places: m_int for integers and
 * Currency, m_bytes for strings, identifiers, binaries and floats, or a shared const Compound for
 * sets, lists and collections. canHold and adapted let an edited value keep an existing type code.
 * operator== compares type codes and exact bytes, while sameContent compares meaning only. Object
 * owns its children through unique_ptr and records a back pointer to its parent.
 */
#include "report/Stream.h"

#include "platform/Error.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace report {

// A Value uses only the member that matches its type. The Compound is immutable once a factory has
// built it, so copies of a Value can share it.
struct Value::Compound
{
    QByteArrayList names;
    std::vector<Value> items;
    std::vector<CollectionItem> collection;
};

namespace {

// Empty fallbacks with static lifetime, so the accessors can return a reference even when the type
// does not match.
const QByteArrayList kNoNames;
const std::vector<Value> kNoItems;
const std::vector<CollectionItem> kNoCollection;

// Windows-1252 code points of bytes 0x80..0x9F.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The empty string counts as ASCII.
bool isAscii(const QString &s)
{
    for (QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Each code unit is written low byte first, so U+00E9 becomes E9 00. A surrogate pair stays two
// separate units.
QByteArray utf16Bytes(const QString &s)
{
    QByteArray b(s.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        b[2 * i] = char(u & 0xFF);
        b[2 * i + 1] = char(u >> 8);
    }
    return b;
}

template <typename T> QByteArray rawBytes(T v)
{
    QByteArray b(sizeof(T), Qt::Uninitialized);
    std::memcpy(b.data(), &v, sizeof(T));
    return b;
}

// On a size mismatch the result is a value-initialised T (zero), not an error.
template <typename T> T fromRaw(const QByteArray &b)
{
    T v{};
    if (b.size() == qsizetype(sizeof(T)))
        std::memcpy(&v, b.constData(), sizeof(T));
    return v;
}

// Every type other than the four integer kinds gives false, so integer(v, ValueType::String)
// throws.
bool intFits(qint64 v, ValueType t)
{
    switch (t) {
    case ValueType::Int8:
        return v >= -128 && v <= 127;
    case ValueType::Int16:
        return v >= -32768 && v <= 32767;
    case ValueType::Int32:
        return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
    case ValueType::Int64:
        return true;
    default:
        return false;
    }
}

} // namespace

// -- Windows-1252

QString fromWindows1252(QByteArrayView bytes)
{
    // Produces one QChar per byte. Only 0x80..0x9F go through the table; every other byte becomes
    // the code point with the same number.
    QString s(bytes.size(), Qt::Uninitialized);
    QChar *out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = std::uint8_t(bytes[i]);
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return s;
}

// A character with no byte is written as '?' and clears *ok. The loop still runs to the end, so
// the result always has one byte per UTF-16 unit.
QByteArray toWindows1252(const QString &text, bool *ok)
{
    QByteArray b(text.size(), Qt::Uninitialized);
    bool good = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        char c = '?';
        // U+0080..U+009F are not passed straight through; they get a byte only if the table lists
        // them.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            c = char(u);
        } else {
            bool found = false;
            for (int k = 0; k < 32; ++k) {
                if (kCp1252High[k] == u) {
                    // A code point found at table index k is written as byte 0x80 + k.
                    c = char(0x80 + k);
                    found = true;
                    break;
                }
            }
            good = good && found;
        }
        b[i] = c;
    }
    if (ok)
        *ok = good;
    return b;
}

// -- Value

Value Value::integer(qint64 v)
{
    // Tries the smallest type first: 100 gives Int8, 300 gives Int16, -129 gives Int16, and
    // 3000000000 falls through to Int64.
    for (ValueType t : {ValueType::Int8, ValueType::Int16, ValueType::Int32}) {
        if (intFits(v, t))
            return integer(v, t);
    }
    return integer(v, ValueType::Int64);
}

Value Value::integer(qint64 v, ValueType type)
{
    if (!intFits(v, type))
        throw Error(
            QCoreApplication::translate("report", "The integer %1 does not fit its value type")
                .arg(v));
    Value r(type);
    r.m_int = v;
    return r;
}

Value Value::string(const QString &text)
{
    // Exactly 255 ASCII characters still give a String; 256 characters give an LString.
    if (isAscii(text))
        return string(text, text.size() > 255 ? ValueType::LString : ValueType::String);
    const QByteArray utf8 = text.toUtf8();
    // Compares the UTF-8 byte count with the UTF-16 byte count. "Descrição" has 9 characters and
    // 11 UTF-8 bytes, and 11 < 18 gives Utf8String. Three-byte UTF-8 characters lose against two
    // bytes each in UTF-16, so they give WString.
    if (utf8.size() < text.size() * 2)
        return rawString(ValueType::Utf8String, utf8);
    return rawString(ValueType::WString, utf16Bytes(text));
}

Value Value::string(const QString &text, ValueType type)
{
    switch (type) {
    case ValueType::String:
    case ValueType::LString: {
        bool ok = false;
        QByteArray b = toWindows1252(text, &ok);
        // Breaking here falls through to the throw below.
        if (!ok || (type == ValueType::String && b.size() > 255))
            break;
        return rawString(type, std::move(b));
    }
    case ValueType::Utf8String:
        return rawString(type, text.toUtf8());
    case ValueType::WString:
        return rawString(type, utf16Bytes(text));
    default:
        break;
    }
    throw Error(
        QCoreApplication::translate("report", "The text \"%1\" does not fit its string type")
            .arg(text.left(40)));
}

Value Value::rawString(ValueType type, QByteArray bytes)
{
    Value r(type);
    r.m_bytes = std::move(bytes);
    return r;
}

Value Value::ident(QByteArray name)
{
    Value r(ValueType::Ident);
    r.m_bytes = std::move(name);
    return r;
}

Value Value::binary(QByteArray bytes)
{
    Value r(ValueType::Binary);
    r.m_bytes = std::move(bytes);
    return r;
}

Value Value::set(QByteArrayList names)
{
    Value r(ValueType::Set);
    auto c = std::make_shared<Compound>();
    c->names = std::move(names);
    r.m_compound = std::move(c);
    return r;
}

Value Value::list(std::vector<Value> items)
{
    Value r(ValueType::List);
    auto c = std::make_shared<Compound>();
    c->items = std::move(items);
    r.m_compound = std::move(c);
    return r;
}

Value Value::collection(std::vector<CollectionItem> items)
{
    Value r(ValueType::Collection);
    auto c = std::make_shared<Compound>();
    c->collection = std::move(items);
    r.m_compound = std::move(c);
    return r;
}

Value Value::extended(const Extended &x)
{
    Value r(ValueType::Extended);
    // Copies exactly the 10 bytes of the Extended.
    r.m_bytes = QByteArray(reinterpret_cast<const char *>(x.bytes.data()), 10);
    return r;
}

Value Value::rawFloat(ValueType type, QByteArray bytes)
{
    // A non-float type gets -1, which no byte count matches, so it always throws. Currency is not
    // listed here either.
    const qsizetype size = type == ValueType::Extended                            ? 10
                           : type == ValueType::Single                            ? 4
                           : type == ValueType::Double || type == ValueType::Date ? 8
                                                                                  : -1;
    if (bytes.size() != size)
        throw Error(QCoreApplication::translate("report", "Wrong size of a float value"));
    Value r(type);
    r.m_bytes = std::move(bytes);
    return r;
}

Value Value::single(float v)
{
    Value r(ValueType::Single);
    r.m_bytes = rawBytes(v);
    return r;
}

Value Value::doubleValue(double v)
{
    Value r(ValueType::Double);
    r.m_bytes = rawBytes(v);
    return r;
}

Value Value::date(double v)
{
    Value r(ValueType::Date);
    r.m_bytes = rawBytes(v);
    return r;
}

// 12.34 is stored as 123400.
Value Value::currency(qint64 scaled)
{
    Value r(ValueType::Currency);
    r.m_int = scaled;
    return r;
}

bool Value::isInteger() const
{
    return m_type == ValueType::Int8 || m_type == ValueType::Int16 || m_type == ValueType::Int32 ||
           m_type == ValueType::Int64;
}

bool Value::isFloat() const
{
    return m_type == ValueType::Extended || m_type == ValueType::Single ||
           m_type == ValueType::Double || m_type == ValueType::Date ||
           m_type == ValueType::Currency;
}

bool Value::isString() const
{
    return m_type == ValueType::String || m_type == ValueType::LString ||
           m_type == ValueType::WString || m_type == ValueType::Utf8String;
}

double Value::toDouble() const
{
    switch (m_type) {
    case ValueType::Extended:
        return toExtended().toDouble();
    case ValueType::Single:
        return fromRaw<float>(m_bytes);
    case ValueType::Double:
    case ValueType::Date:
        return fromRaw<double>(m_bytes);
    case ValueType::Currency:
        // Reverses the scaling: 123400 gives 12.34.
        return double(m_int) / 10000.0;
    default:
        return isInteger() ? double(m_int) : 0.0;
    }
}

Extended Value::toExtended() const
{
    Extended x;
    // A non-Extended value, or one with the wrong byte count, gives a default-constructed
    // Extended.
    if (m_type == ValueType::Extended && m_bytes.size() == 10)
        std::memcpy(x.bytes.data(), m_bytes.constData(), 10);
    return x;
}

QString Value::toString() const
{
    switch (m_type) {
    case ValueType::String:
    case ValueType::LString:
        return fromWindows1252(m_bytes);
    case ValueType::Utf8String:
    case ValueType::Ident:
        return QString::fromUtf8(m_bytes);
    case ValueType::WString:
        // Reinterprets the bytes as UTF-16 units; the halving drops an odd trailing byte.
        return QString(reinterpret_cast<const QChar *>(m_bytes.constData()), m_bytes.size() / 2);
    default:
        return {};
    }
}

const QByteArrayList &Value::setNames() const
{
    return m_compound && m_type == ValueType::Set ? m_compound->names : kNoNames;
}

const std::vector<Value> &Value::items() const
{
    return m_compound && m_type == ValueType::List ? m_compound->items : kNoItems;
}

const std::vector<CollectionItem> &Value::collectionItems() const
{
    return m_compound && m_type == ValueType::Collection ? m_compound->collection : kNoCollection;
}

bool Value::canHold(const Value &v) const
{
    // Integers are checked by range: an Int8 can hold an Int32 of 100 but not one of 200.
    if (isInteger() && v.isInteger())
        return intFits(v.m_int, m_type);
    if (isString() && v.isString()) {
        const QString text = v.toString();
        switch (m_type) {
        case ValueType::String:
            // String and LString accept ASCII text only here, which is stricter than what
            // toWindows1252 can encode. String also needs at most 255 characters.
            return isAscii(text) && text.size() <= 255;
        case ValueType::LString:
            return isAscii(text);
        default:
            return true;
        }
    }
    // Any float kind, Currency included, can take any other; any loss of precision is accepted.
    if (isFloat() && v.isFloat())
        return true;
    return m_type == v.m_type;
}

Value Value::adapted(const Value &v) const
{
    // Returning v unchanged keeps its own type code whenever the conversion would lose something.
    if (m_type == v.m_type || !canHold(v))
        return v;
    if (isInteger())
        return integer(v.m_int, m_type);
    if (isString())
        return string(v.toString(), m_type);
    switch (m_type) {
    case ValueType::Extended:
        return v.m_type == ValueType::Extended ? v : extended(v.toDouble());
    case ValueType::Single:
        return single(float(v.toDouble()));
    case ValueType::Double:
        return doubleValue(v.toDouble());
    case ValueType::Date:
        return date(v.toDouble());
    case ValueType::Currency:
        // Rounds half away from zero: 1.23456 gives 12345.6 + 0.5, truncated to 12346; -1.23456
        // gives -12346.
        return currency(qint64(v.toDouble() * 10000.0 + (v.toDouble() < 0 ? -0.5 : 0.5)));
    default:
        return v;
    }
}

bool Value::operator==(const Value &o) const
{
    if (m_type != o.m_type || m_int != o.m_int || m_bytes != o.m_bytes)
        return false;
    // Copies share one Compound, so a pointer match proves equality without a deep walk.
    if (m_compound == o.m_compound)
        return true;
    if (!m_compound || !o.m_compound)
        return false;
    return m_compound->names == o.m_compound->names && m_compound->items == o.m_compound->items &&
           m_compound->collection == o.m_compound->collection;
}

namespace {

bool sameContent(const std::vector<Property> &a, const std::vector<Property> &b)
{
    // Names and order must match exactly; only the values are compared by content.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || !a[i].value.sameContent(b[i].value))
            return false;
    }
    return true;
}

bool isText(const Value &v)
{
    return v.isString() || v.type() == ValueType::Ident;
}

} // namespace

bool Value::sameContent(const Value &o) const
{
    // Kinds do not matter here: an Int8 of 5 matches an Int64 of 5.
    if (isInteger() && o.isInteger())
        return m_int == o.m_int;
    // An identifier matches a string with the same decoded text, whatever the string kind.
    if (isText(*this) && isText(o))
        return toString() == o.toString();
    if (isFloat() && o.isFloat()) {
        // With the same type the exact bytes decide, so two floats that round to the same double
        // still differ if their bytes differ.
        if (m_type == o.m_type)
            return *this == o;
        const double a = toDouble();
        const double b = o.toDouble();
        // Mixed kinds compare as doubles, with any two NaNs treated as equal.
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    if (m_type != o.m_type)
        return false;
    switch (m_type) {
    case ValueType::List: {
        const std::vector<Value> &a = items();
        const std::vector<Value> &b = o.items();
        // The four-iterator std::equal also requires equal lengths.
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const Value &x, const Value &y) { return x.sameContent(y); });
    }
    case ValueType::Collection: {
        const std::vector<CollectionItem> &a = collectionItems();
        const std::vector<CollectionItem> &b = o.collectionItems();
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const CollectionItem &x, const CollectionItem &y) {
                              // A Null index matches only a Null index. Two non-null indexes match
                              // by content.
                              return x.index.isNull() == y.index.isNull() &&
                                     x.index.sameContent(y.index) &&
                                     report::sameContent(x.properties, y.properties);
                          });
    }
    default:
        return *this == o;
    }
}

bool isClassName(QByteArrayView name)
{
    // The 255-byte limit applies to the UTF-8 bytes, not to characters.
    if (name.isEmpty() || name.size() > 255)
        return false;
    const auto asciiWordChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    // The ASCII fast path rejects only a leading digit: "_x9" passes, "1abc" fails.
    if (std::all_of(name.begin(), name.end(), asciiWordChar))
        return !(name[0] >= '0' && name[0] <= '9');
    // Letters beyond ASCII, as identifiers may hold.
    const QString s = QString::fromUtf8(name);
    // The round trip rejects bytes that are not valid UTF-8, because decoding them would produce
    // different bytes.
    if (s.toUtf8() != name || !(s[0].isLetter() || s[0] == u'_'))
        return false;
    return std::all_of(s.begin(), s.end(),
                       [](QChar c) { return c.isLetterOrNumber() || c == u'_'; });
}

// -- Object

int Object::propertyIndex(QByteArrayView n) const
{
    // Linear search with case-sensitive names, returning the first match.
    for (std::size_t i = 0; i < properties.size(); ++i) {
        if (properties[i].name == n)
            return int(i);
    }
    return -1;
}

const Value *Object::find(QByteArrayView n) const
{
    const int i = propertyIndex(n);
    return i < 0 ? nullptr : &properties[std::size_t(i)].value;
}

Value Object::value(QByteArrayView n) const
{
    const Value *v = find(n);
    return v ? *v : Value();
}

int Object::indexOfChild(const Object *c) const
{
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        // Matches by pointer identity, not by content.
        if (m_children[i].get() == c)
            return int(i);
    }
    return -1;
}

Object *Object::insertChild(int index, std::unique_ptr<Object> child)
{
    Object *raw = child.get();
    // The parent is set before the insertion. An index below 0 or past the end appends.
    raw->m_parent = this;
    if (index < 0 || index > childCount())
        index = childCount();
    m_children.insert(m_children.begin() + index, std::move(child));
    return raw;
}

std::unique_ptr<Object> Object::takeChild(int index)
{
    // index must be in range, because it is not checked. The returned object no longer has a
    // parent.
    std::unique_ptr<Object> c = std::move(m_children[std::size_t(index)]);
    m_children.erase(m_children.begin() + index);
    c->m_parent = nullptr;
    return c;
}

Object *Object::findChild(QByteArrayView cls) const
{
    for (const auto &c : m_children) {
        // Exact, case-sensitive match on the class name; returns the first direct child in order,
        // and grandchildren are not searched.
        if (c->className == cls)
            return c.get();
    }
    return nullptr;
}

bool Object::forEach(const std::function<bool(Object &)> &f)
{
    if (!f(*this))
        return false;
    for (const auto &c : m_children) {
        // A false from any descendant stops the whole walk and is passed up to the first caller.
        if (!c->forEach(f))
            return false;
    }
    return true;
}

bool Object::forEach(const std::function<bool(const Object &)> &f) const
{
    if (!f(*this))
        return false;
    for (const auto &c : m_children) {
        // std::as_const selects the const overload, so the walk never needs mutable access.
        if (!std::as_const(*c).forEach(f))
            return false;
    }
    return true;
}

Object *Object::findByName(QByteArrayView n)
{
    // The const_cast is sound here because this overload is only reachable through a non-const
    // object.
    return const_cast<Object *>(std::as_const(*this).findByName(n));
}

const Object *Object::findByName(QByteArrayView n) const
{
    // An empty name never matches, even an object whose own name is empty.
    if (n.isEmpty())
        return nullptr;
    const Object *found = nullptr;
    forEach([&](const Object &o) {
        // The lengths are checked first so qstrnicmp cannot match a prefix; the search is
        // pre-order, so this object wins over its descendants.
        if (o.name.size() == n.size() && qstrnicmp(o.name.constData(), n.data(), n.size()) == 0) {
            found = &o;
            return false;
        }
        return true;
    });
    return found;
}

int Object::countObjects() const
{
    // Counts this object, so a leaf gives 1.
    int n = 1;
    for (const auto &c : m_children)
        n += c->countObjects();
    return n;
}

std::unique_ptr<Object> Object::clone() const
{
    auto o = std::make_unique<Object>(className, name);
    o->flags = flags;
    o->emptyPrefix = emptyPrefix;
    o->childPos = childPos;
    // Copies the Values, whose compound payloads stay shared with the source tree.
    o->properties = properties;
    o->m_children.reserve(m_children.size());
    for (const auto &c : m_children)
        o->appendChild(c->clone());
    return o;
}

bool Object::operator==(const Object &o) const
{
    // emptyPrefix is compared only when flags is 0, because a nonzero flags value always writes a
    // prefix anyway.
    if (flags != o.flags || (!flags && emptyPrefix != o.emptyPrefix) || !(childPos == o.childPos) ||
        className != o.className || name != o.name || properties != o.properties ||
        m_children.size() != o.m_children.size())
        return false;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (!(*m_children[i] == *o.m_children[i]))
            return false;
    }
    return true;
}

bool Object::sameContent(const Object &o) const
{
    // Unlike operator==, this ignores emptyPrefix and compares childPos and the properties by
    // content.
    if (flags != o.flags || !childPos.sameContent(o.childPos) || className != o.className ||
        name != o.name || !report::sameContent(properties, o.properties) ||
        m_children.size() != o.m_children.size())
        return false;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (!m_children[i]->sameContent(*o.m_children[i]))
            return false;
    }
    return true;
}

} // namespace report
