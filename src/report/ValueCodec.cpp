/*
 * Reads and writes the tagged value encoding: each value is a type code byte followed by a
 * payload, and lists, sets, property lists and collections end with a 0x00 byte. ValueReader walks
 * a byte buffer with a cursor, recursing through value and properties with a depth that checkDepth
 * bounds by maxDepth. Every read failure goes through fail, which throws an Error worded by the
 * damaged callback with the current byte offset. ValueWriter appends the same layout to its Sink
 * and throws for values the reader could not read back.
 */
#include "report/ValueCodec.h"

#include "platform/Error.h"

#include <QCoreApplication>

#include <iterator>

namespace report {

// The scratch lists get maxDepth + 2 slots because value indexes its slot with a depth of at most
// maxDepth, and a collection at that depth calls properties with maxDepth + 1.
ValueReader::ValueReader(const QByteArray &bytes, int maxDepth, DamagedMessage damaged)
    : m_begin(reinterpret_cast<const quint8 *>(bytes.constData())), m_p(m_begin),
      m_end(m_begin + bytes.size()), m_maxDepth(maxDepth), m_damaged(damaged),
      m_scratch(std::size_t(maxDepth) + 2), m_listScratch(std::size_t(maxDepth) + 2)
{}

void ValueReader::fail(const QString &what) const
{
    throw Error(m_damaged(offset(), what));
}

void ValueReader::failEarlyEnd() const
{
    fail(QCoreApplication::translate("report", "the data ends too early"));
}

void ValueReader::checkDepth(int depth)
{
    if (depth > m_maxDepth)
        fail(QCoreApplication::translate("report", "nesting too deep"));
}

qsizetype ValueReader::length32()
{
    const qint32 n = fixed<qint32>();
    // The stored length is signed, so a negative count is reported here before any read uses it.
    if (n < 0)
        fail(QCoreApplication::translate("report", "negative length"));
    return n;
}

void ValueReader::properties(std::vector<Property> &props, int depth)
{
    // Each depth has its own scratch slot because the nested value(depth + 1) gathers into the
    // next slot. An object's properties at depth 2 therefore survive while a list at depth 3
    // inside them is read.
    std::vector<Property> &scratch = m_scratch[std::size_t(depth)];
    scratch.clear();
    // A name's length byte is never 0 here, since 0 ends the list, so every name read is
    // non-empty.
    while (peek() != 0) {
        QByteArray name = shortString();
        scratch.push_back({std::move(name), value(depth + 1)});
    }
    // Steps over the closing 0x00 that peek only looked at.
    ++m_p;
    props.reserve(scratch.size());
    // Appends after whatever `props` already holds and leaves the moved-from scratch entries to be
    // cleared on the slot's next use.
    std::move(scratch.begin(), scratch.end(), std::back_inserter(props));
}

Value ValueReader::value(int depth)
{
    checkDepth(depth);
    const quint8 code = byte();
    // Codes that match no case fall out of the switch to the unknown-type failure at the end.
    switch (ValueType(code)) {
    case ValueType::Null:
        return Value();
    case ValueType::List: {
        std::vector<Value> &scratch = m_listScratch[std::size_t(depth)];
        scratch.clear();
        // The closing 0x00 sits where an item's type code would be. The writer refuses Null items.
        while (peek() != 0)
            scratch.push_back(value(depth + 1));
        ++m_p;
        std::vector<Value> items(std::make_move_iterator(scratch.begin()),
                                 std::make_move_iterator(scratch.end()));
        return Value::list(std::move(items));
    }
    case ValueType::Int8:
        return Value::integer(fixed<qint8>(), ValueType::Int8);
    case ValueType::Int16:
        return Value::integer(fixed<qint16>(), ValueType::Int16);
    case ValueType::Int32:
        return Value::integer(fixed<qint32>(), ValueType::Int32);
    case ValueType::Int64:
        return Value::integer(fixed<qint64>(), ValueType::Int64);
    case ValueType::Extended:
        // Extended is kept as its 10 raw bytes rather than converted.
        return Value::rawFloat(ValueType::Extended, bytes(10));
    case ValueType::Single:
        return Value::single(fixed<float>());
    case ValueType::Double:
        return Value::doubleValue(fixed<double>());
    case ValueType::Date:
        return Value::date(fixed<double>());
    case ValueType::Currency:
        return Value::currency(fixed<qint64>());
    case ValueType::String: {
        const quint8 n = byte();
        return Value::rawString(ValueType::String, bytes(n));
    }
    case ValueType::Ident:
        return Value::ident(shortString());
    case ValueType::LString:
    case ValueType::Utf8String: {
        const qsizetype n = length32();
        return Value::rawString(ValueType(code), bytes(n));
    }
    case ValueType::WString: {
        const qsizetype n = length32();
        // Compares against half the remaining bytes before doubling, so n * 2 never reaches past
        // the end. With 6 bytes left, n = 3 reads all 6 and n = 4 fails.
        if (n > remaining() / 2)
            failEarlyEnd();
        return Value::rawString(ValueType::WString, bytes(n * 2));
    }
    case ValueType::Binary:
        return Value::binary(bytes(length32()));
    case ValueType::False:
        return Value::boolean(false);
    case ValueType::True:
        return Value::boolean(true);
    case ValueType::Nil:
        return Value::nil();
    case ValueType::Set: {
        QByteArrayList names;
        // The set ends at a zero length byte, which reads as an empty name. This is why the writer
        // refuses empty set names.
        for (QByteArray n = shortString(); !n.isEmpty(); n = shortString())
            names.append(n);
        return Value::set(std::move(names));
    }
    case ValueType::Collection: {
        std::vector<CollectionItem> items;
        while (peek() != 0) {
            CollectionItem item;
            const quint8 t = peek();
            // An item's index is optional and is recognised only by an Int8, Int16 or Int32 code
            // before the item's List code.
            if (t == quint8(ValueType::Int8) || t == quint8(ValueType::Int16) ||
                t == quint8(ValueType::Int32))
                item.index = value(depth + 1);
            if (byte() != quint8(ValueType::List))
                fail(QCoreApplication::translate("report",
                                                 "a collection item does not start with a list"));
            properties(item.properties, depth + 1);
            items.push_back(std::move(item));
        }
        ++m_p;
        return Value::collection(std::move(items));
    }
    }
    // Steps back onto the type code so the reported offset points at the unknown byte.
    --m_p;
    fail(QCoreApplication::translate("report", "unknown value type %1").arg(code));
}

void ValueWriter::shortString(const QByteArray &s)
{
    // The length must fit in the single length byte.
    if (s.size() > 255)
        throw Error(QCoreApplication::translate("report", "The name %1... is longer than 255 bytes")
                        .arg(QString::fromUtf8(s.left(40))));
    out.append(char(s.size()));
    out.append(s);
}

void ValueWriter::length32(qsizetype n)
{
    // 0x7FFFFFFF is the largest count the signed 32-bit length field holds.
    if (n > 0x7FFFFFFF)
        throw Error(QCoreApplication::translate("report", "A value is too large for a template"));
    fixed(qint32(n));
}

void ValueWriter::properties(const std::vector<Property> &props)
{
    for (const Property &p : props)
        property(p);
    out.append('\0');
}

void ValueWriter::property(const Property &p)
{
    if (p.name.isEmpty())
        throw Error(
            QCoreApplication::translate("report", "A property without a name cannot be written"));
    shortString(p.name);
    value(p.value);
}

void ValueWriter::value(const Value &v)
{
    const ValueType t = v.type();
    // The type code goes first for every type, and the payload, if any, follows.
    out.append(char(t));
    switch (t) {
    case ValueType::Null:
    case ValueType::False:
    case ValueType::True:
    case ValueType::Nil:
        break;
    case ValueType::List:
        for (const Value &item : v.items()) {
            if (item.isNull())
                throw Error(
                    QCoreApplication::translate("report", "A list cannot hold a Null value"));
            value(item);
        }
        out.append('\0');
        break;
    case ValueType::Int8:
        // Integers are cast to the width their type names, matching the fixed-size read for that
        // code.
        fixed(qint8(v.toInteger()));
        break;
    case ValueType::Int16:
        fixed(qint16(v.toInteger()));
        break;
    case ValueType::Int32:
        fixed(qint32(v.toInteger()));
        break;
    case ValueType::Int64:
    case ValueType::Currency:
        fixed(qint64(v.toInteger()));
        break;
    case ValueType::Extended:
    case ValueType::Single:
    case ValueType::Double:
    case ValueType::Date:
        // Written as the value's stored bytes with no length, so they must already have the type's
        // fixed size, which is 10 for Extended.
        out.append(v.bytes());
        break;
    case ValueType::String:
        if (v.bytes().size() > 255)
            throw Error(
                QCoreApplication::translate("report", "A short string is longer than 255 bytes"));
        out.append(char(v.bytes().size()));
        out.append(v.bytes());
        break;
    case ValueType::Ident:
        shortString(v.bytes());
        break;
    case ValueType::LString:
    case ValueType::Utf8String:
    case ValueType::Binary:
        length32(v.bytes().size());
        out.append(v.bytes());
        break;
    case ValueType::WString:
        // The count is in 2-byte units: 6 stored bytes are written as 3.
        length32(v.bytes().size() / 2);
        out.append(v.bytes());
        break;
    case ValueType::Set:
        for (const QByteArray &n : v.setNames()) {
            if (n.isEmpty())
                throw Error(
                    QCoreApplication::translate("report", "A set cannot hold an empty name"));
            shortString(n);
        }
        out.append('\0');
        break;
    case ValueType::Collection:
        for (const CollectionItem &item : v.collectionItems()) {
            if (!item.index.isNull()) {
                // Int64 is refused because the reader only takes an Int8, Int16 or Int32 code as
                // an index.
                if (!item.index.isInteger() || item.index.type() == ValueType::Int64)
                    throw Error(QCoreApplication::translate(
                        "report", "A collection item's index is not an integer"));
                value(item.index);
            }
            // The List code opens the item's properties, which properties closes with 0x00.
            out.append(char(ValueType::List));
            properties(item.properties);
        }
        out.append('\0');
        break;
    }
}

} // namespace report
