#pragma once

#include "report/Stream.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>
#include <vector>

// The value encoding of the binary component stream, shared by the template's
// binary form (BinaryStream.cpp) and the program stream of code modules
// (CodeModule.cpp): each adds only its own framing around values.
namespace report {

class ValueReader
{
public:
    // `damaged` words a failure: the byte offset and what is wrong.
    using DamagedMessage = QString (*)(qsizetype offset, const QString &what);

    // Values and objects nest at most `maxDepth` levels.
    ValueReader(const QByteArray &bytes, int maxDepth, DamagedMessage damaged);

    // One value, its type code first; `depth` is its nesting level.
    Value value(int depth);
    // Name and value pairs up to the closing 0x00, appended to `props`.
    void properties(std::vector<Property> &props, int depth);

    [[noreturn]] void fail(const QString &what) const;
    void checkDepth(int depth);

    qsizetype offset() const { return m_p - m_begin; }
    qsizetype remaining() const { return m_end - m_p; }
    bool startsWith(const char *bytes, qsizetype n) const
    {
        return remaining() >= n && std::memcmp(m_p, bytes, std::size_t(n)) == 0;
    }
    void skip(qsizetype n) { m_p += n; }
    void unread() { --m_p; }

    void need(qsizetype n)
    {
        if (n < 0 || remaining() < n)
            failEarlyEnd();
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
    // `n` bytes, shared with earlier equal short ones.
    QByteArray bytes(qsizetype n)
    {
        need(n);
        QByteArray b = m_shared.get(reinterpret_cast<const char *>(m_p), n);
        m_p += n;
        return b;
    }
    // `n` bytes of their own (names that are mostly unique).
    QByteArray ownBytes(qsizetype n)
    {
        need(n);
        QByteArray b(reinterpret_cast<const char *>(m_p), n);
        m_p += n;
        return b;
    }
    // A length byte, then that many bytes.
    QByteArray shortString() { return bytes(byte()); }
    qsizetype length32();

private:
    // Short byte strings (property names, identifiers, class names, short
    // string values) repeat throughout a template; sharing one QByteArray per
    // distinct value saves most allocations. A direct-mapped cache: a miss only
    // costs the allocation that sharing would have saved.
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

    [[noreturn]] void failEarlyEnd() const;

    const quint8 *m_begin;
    const quint8 *m_p;
    const quint8 *m_end;
    int m_maxDepth;
    DamagedMessage m_damaged;
    SharedBytes m_shared;
    // One scratch list per depth: properties and list items are gathered there
    // and moved into an exactly sized vector.
    std::vector<std::vector<Property>> m_scratch;
    std::vector<std::vector<Value>> m_listScratch;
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
    void reserve(qsizetype n)
    {
        if (n > m_buffer.size())
            m_buffer.resize(n);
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

// Writes values as ValueReader reads them. Throws Error for what the encoding
// cannot hold: a short string, name or identifier over 255 bytes, a Null in a
// list, an empty set name, a collection index that is not a small integer.
class ValueWriter
{
public:
    Sink out;

    void value(const Value &v);
    // Each property's name and value, then the closing 0x00.
    void properties(const std::vector<Property> &props);
    // One property's name and value.
    void property(const Property &p);
    // A length byte, then the bytes.
    void shortString(const QByteArray &s);

private:
    template <typename T> void fixed(T v)
    {
        out.append(reinterpret_cast<const char *>(&v), sizeof(T));
    }
    void length32(qsizetype n);
};

} // namespace report
