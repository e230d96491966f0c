#include "report/StreamIO.h"

#include "platform/Error.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace report {

namespace {

constexpr int kMaxDepth = 200; // nesting of objects and values

// Short byte strings (property names, identifiers, class names, short string
// values) repeat throughout a template; sharing one QByteArray per distinct
// value saves most allocations. A direct-mapped cache: a miss only costs the
// allocation that sharing would have saved.
class SharedBytes
{
public:
    static constexpr qsizetype kMaxLength = 24;

    QByteArray get(const char *data, qsizetype size)
    {
        if (size > kMaxLength)
            return QByteArray(data, size);
        quint32 h = 2166136261u;
        for (qsizetype i = 0; i < size; ++i)
            h = (h ^ quint8(data[i])) * 16777619u;
        QByteArray &slot = m_slots[(h ^ h >> 13) & (kSlots - 1)];
        if (slot.size() != size || std::memcmp(slot.constData(), data, std::size_t(size)) != 0)
            slot = QByteArray(data, size);
        return slot;
    }

private:
    static constexpr std::size_t kSlots = 4096;
    std::vector<QByteArray> m_slots = std::vector<QByteArray>(kSlots);
};

class BinaryReader
{
public:
    explicit BinaryReader(const QByteArray &bytes)
        : m_begin(reinterpret_cast<const quint8 *>(bytes.constData())), m_p(m_begin),
          m_end(m_begin + bytes.size())
    {}

    std::unique_ptr<Object> readFile()
    {
        if (remaining() < 4 || std::memcmp(m_p, "TPF0", 4) != 0)
            fail(QCoreApplication::translate("report", "the binary signature TPF0 is missing"));
        m_p += 4;
        auto root = readObject(0);
        // Template files end with one extra 0x00 byte after the root object;
        // a file without it was cut short like any other.
        if (byte() != 0) {
            --m_p;
            fail(QCoreApplication::translate("report", "unexpected bytes after the root object"));
        }
        if (remaining() != 0)
            fail(QCoreApplication::translate("report", "unexpected bytes after the root object"));
        return root;
    }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw Error(QCoreApplication::translate("report", "Damaged binary template at byte %1: %2")
                        .arg(m_p - m_begin)
                        .arg(what));
    }

    qsizetype remaining() const { return m_end - m_p; }

    void need(qsizetype n)
    {
        if (n < 0 || remaining() < n)
            fail(QCoreApplication::translate("report", "the data ends too early"));
    }

    quint8 byte()
    {
        need(1);
        return *m_p++;
    }

    quint8 peek()
    {
        need(1);
        return *m_p;
    }

    template <typename T> T fixed()
    {
        need(sizeof(T));
        T v;
        std::memcpy(&v, m_p, sizeof(T)); // the stream is little endian, as the host
        m_p += sizeof(T);
        return v;
    }

    QByteArray bytes(qsizetype n)
    {
        need(n);
        QByteArray b = m_shared.get(reinterpret_cast<const char *>(m_p), n);
        m_p += n;
        return b;
    }

    QByteArray shortString()
    {
        const quint8 n = byte();
        need(n);
        QByteArray b = m_shared.get(reinterpret_cast<const char *>(m_p), n);
        m_p += n;
        return b;
    }

    qsizetype length32()
    {
        const qint32 n = fixed<qint32>();
        if (n < 0)
            fail(QCoreApplication::translate("report", "negative length"));
        return n;
    }

    void checkDepth(int depth)
    {
        if (depth > kMaxDepth)
            fail(QCoreApplication::translate("report", "nesting too deep"));
    }

    std::unique_ptr<Object> readObject(int depth)
    {
        checkDepth(depth);
        auto o = std::make_unique<Object>();
        if ((peek() & 0xF0) == 0xF0) {
            o->flags = byte() & 0x0F;
            o->emptyPrefix = o->flags == 0;
            if (o->flags & ObjectFlag::ChildPos) {
                o->childPos = readValue(depth + 1);
                if (!o->childPos.isInteger())
                    fail(QCoreApplication::translate("report",
                                                     "the child position is not an integer"));
            }
        }
        o->className = shortString();
        if (o->className.isEmpty())
            fail(QCoreApplication::translate("report", "an object without a class name"));
        if (!isClassName(o->className))
            fail(QCoreApplication::translate("report", "the class name is not an identifier"));
        const quint8 nameLength = byte();
        need(nameLength);
        o->name = QByteArray(reinterpret_cast<const char *>(m_p), nameLength); // mostly unique
        m_p += nameLength;
        readProperties(o->properties, depth);
        while (peek() != 0)
            o->appendChild(readObject(depth + 1));
        ++m_p;
        return o;
    }

    void readProperties(std::vector<Property> &props, int depth)
    {
        std::vector<Property> &scratch = m_scratch[std::size_t(depth)];
        scratch.clear();
        while (peek() != 0) {
            QByteArray name = shortString();
            scratch.push_back({std::move(name), readValue(depth + 1)});
        }
        ++m_p;
        props.reserve(scratch.size());
        std::move(scratch.begin(), scratch.end(), std::back_inserter(props));
    }

    Value readValue(int depth)
    {
        checkDepth(depth);
        const quint8 code = byte();
        switch (ValueType(code)) {
        case ValueType::Null:
            return Value();
        case ValueType::List: {
            std::vector<Value> &scratch = m_listScratch[std::size_t(depth)];
            scratch.clear();
            while (peek() != 0)
                scratch.push_back(readValue(depth + 1));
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
            if (n > remaining() / 2)
                fail(QCoreApplication::translate("report", "the data ends too early"));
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
            for (QByteArray n = shortString(); !n.isEmpty(); n = shortString())
                names.append(n);
            return Value::set(std::move(names));
        }
        case ValueType::Collection: {
            std::vector<CollectionItem> items;
            while (peek() != 0) {
                CollectionItem item;
                const quint8 t = peek();
                if (t == quint8(ValueType::Int8) || t == quint8(ValueType::Int16) ||
                    t == quint8(ValueType::Int32))
                    item.index = readValue(depth + 1);
                if (byte() != quint8(ValueType::List))
                    fail(QCoreApplication::translate(
                        "report", "a collection item does not start with a list"));
                readProperties(item.properties, depth + 1);
                items.push_back(std::move(item));
            }
            ++m_p;
            return Value::collection(std::move(items));
        }
        }
        --m_p;
        fail(QCoreApplication::translate("report", "unknown value type %1").arg(code));
    }

    const quint8 *m_begin;
    const quint8 *m_p;
    const quint8 *m_end;
    SharedBytes m_shared;
    // One scratch list per depth: properties are gathered there and moved
    // into an exactly sized vector.
    std::vector<std::vector<Property>> m_scratch =
        std::vector<std::vector<Property>>(kMaxDepth + 2);
    std::vector<std::vector<Value>> m_listScratch = std::vector<std::vector<Value>>(kMaxDepth + 2);
};

// An output buffer that grows by doubling and is written through a pointer.
class Sink
{
public:
    void append(const char *data, qsizetype n)
    {
        if (m_size + n > m_buffer.size())
            grow(n);
        std::memcpy(m_buffer.data() + m_size, data, std::size_t(n));
        m_size += n;
    }
    void append(const QByteArray &b) { append(b.constData(), b.size()); }
    void append(char c)
    {
        if (m_size + 1 > m_buffer.size())
            grow(1);
        m_buffer.data()[m_size++] = c;
    }
    QByteArray take()
    {
        m_buffer.truncate(m_size);
        return std::move(m_buffer);
    }

private:
    void grow(qsizetype n)
    {
        m_buffer.resize(std::max(m_size + n, std::max<qsizetype>(4096, m_buffer.size() * 2)));
    }

    QByteArray m_buffer;
    qsizetype m_size = 0;
};

class BinaryWriter
{
public:
    Sink out;

    void object(const Object &o)
    {
        if (!isClassName(o.className))
            throw Error(QCoreApplication::translate(
                            "report", "The class name \"%1\" cannot be written to a template: a "
                                      "class name is an identifier of at most 255 bytes")
                            .arg(QString::fromUtf8(o.className.left(40))));
        // Without a prefix the class name's length byte comes first, and a
        // length of 0xF0 or more would read as a prefix.
        if (!o.flags && !o.emptyPrefix && quint8(o.className.size()) >= 0xF0)
            throw Error(QCoreApplication::translate(
                            "report", "The class name %1... cannot be written to a template: "
                                      "without a prefix a class name is shorter than 240 bytes")
                            .arg(QString::fromUtf8(o.className.left(40))));
        if (o.flags || o.emptyPrefix) {
            out.append(char(0xF0 | (o.flags & 0x0F)));
            if (o.flags & ObjectFlag::ChildPos)
                value(o.childPos);
        }
        shortString(o.className);
        shortString(o.name);
        properties(o.properties);
        for (const auto &c : o.children())
            object(*c);
        out.append('\0');
    }

private:
    void shortString(const QByteArray &s)
    {
        if (s.size() > 255)
            throw Error(
                QCoreApplication::translate("report", "The name %1... is longer than 255 bytes")
                    .arg(QString::fromUtf8(s.left(40))));
        out.append(char(s.size()));
        out.append(s);
    }

    template <typename T> void fixed(T v)
    {
        out.append(reinterpret_cast<const char *>(&v), sizeof(T));
    }

    void length32(qsizetype n)
    {
        if (n > 0x7FFFFFFF)
            throw Error(
                QCoreApplication::translate("report", "A value is too large for a template"));
        fixed(qint32(n));
    }

    void properties(const std::vector<Property> &props)
    {
        for (const Property &p : props) {
            if (p.name.isEmpty())
                throw Error(QCoreApplication::translate(
                    "report", "A property without a name cannot be written"));
            shortString(p.name);
            value(p.value);
        }
        out.append('\0');
    }

    void value(const Value &v)
    {
        const ValueType t = v.type();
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
            out.append(v.bytes());
            break;
        case ValueType::String:
            if (v.bytes().size() > 255)
                throw Error(QCoreApplication::translate("report",
                                                        "A short string is longer than 255 bytes"));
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
                    if (!item.index.isInteger() || item.index.type() == ValueType::Int64)
                        throw Error(QCoreApplication::translate(
                            "report", "A collection item's index is not an integer"));
                    value(item.index);
                }
                out.append(char(ValueType::List));
                properties(item.properties);
            }
            out.append('\0');
            break;
        }
    }
};

} // namespace

std::unique_ptr<Object> readBinary(const QByteArray &bytes)
{
    return BinaryReader(bytes).readFile();
}

QByteArray writeBinary(const Object &root)
{
    BinaryWriter w;
    w.out.append("TPF0", 4);
    w.object(root);
    w.out.append('\0');
    return w.out.take();
}

} // namespace report
