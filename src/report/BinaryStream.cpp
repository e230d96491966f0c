/*
 * Reads and writes the binary template form: the signature "TPF0", the root object, then one extra
 * 0x00. A reader can build the whole Object tree (readBinary) or pass each header, property and
 * end to an ObjectSink as it reads (streamBinary), so no tree has to be held. Writing goes through
 * BinaryWriter, either from a finished tree (writeBinary) or event by event through BinarySink.
 * BinarySink accepts begin, property and end calls only in the order a reader makes them.
 */
#include "report/ObjectSink.h"
#include "report/StreamIO.h"
#include "report/ValueCodec.h"

#include "platform/Error.h"

#include <QCoreApplication>

namespace report {

namespace {

// header checks this limit once per object, and each value is read one level deeper than the
// object that holds it.
constexpr int kMaxDepth = 200; // nesting of objects and values

// The message the reader reports damage with; the offset names the byte where reading stopped.
QString damagedTemplate(qsizetype offset, const QString &what)
{
    return QCoreApplication::translate("report", "Damaged binary template at byte %1: %2")
        .arg(offset)
        .arg(what);
}

// The binary form: "TPF0", then each object as an optional prefix, class
// name, name, properties and children; values are the ValueReader's.
class BinaryReader : ValueReader
{
public:
    explicit BinaryReader(const QByteArray &bytes) : ValueReader(bytes, kMaxDepth, damagedTemplate)
    {}

    std::unique_ptr<Object> readFile()
    {
        signature();
        auto root = readObject(0);
        finish();
        return root;
    }

    void streamFile(ObjectSink &sink)
    {
        signature();
        streamObject(sink, 0);
        finish();
    }

private:
    void signature()
    {
        // The signature is compared before anything is skipped, so a short or foreign file fails
        // here and not on a later byte.
        if (!startsWith("TPF0", 4))
            fail(QCoreApplication::translate("report", "the binary signature TPF0 is missing"));
        skip(4);
    }

    void finish()
    {
        // Template files end with one extra 0x00 byte after the root object;
        // a file without it was cut short like any other.
        if (byte() != 0) {
            // Steps back over the byte just taken, so the reported offset is the stray byte's own.
            unread();
            fail(QCoreApplication::translate("report", "unexpected bytes after the root object"));
        }
        if (remaining() != 0)
            fail(QCoreApplication::translate("report", "unexpected bytes after the root object"));
    }

    void header(Object &o, int depth)
    {
        checkDepth(depth);
        // A first byte whose high nibble is 0xF is a prefix and not the class name's length byte;
        // its low nibble holds the flags.
        if ((peek() & 0xF0) == 0xF0) {
            o.flags = byte() & 0x0F;
            // A bare 0xF0 prefix is recorded so that writing emits it again and gives back the
            // bytes that were read.
            o.emptyPrefix = o.flags == 0;
            if (o.flags & ObjectFlag::ChildPos) {
                o.childPos = value(depth + 1);
                if (!o.childPos.isInteger())
                    fail(QCoreApplication::translate("report",
                                                     "the child position is not an integer"));
            }
        }
        o.className = shortString();
        if (o.className.isEmpty())
            fail(QCoreApplication::translate("report", "an object without a class name"));
        if (!isClassName(o.className))
            fail(QCoreApplication::translate("report", "the class name is not an identifier"));
        // The name is a length byte followed by that many bytes; a length of 0 gives an empty
        // name.
        o.name = ownBytes(byte());
    }

    std::unique_ptr<Object> readObject(int depth)
    {
        auto o = std::make_unique<Object>();
        header(*o, depth);
        properties(o->properties, depth);
        // Children follow the property list and run until a 0x00, which the skip below consumes.
        while (peek() != 0)
            o->appendChild(readObject(depth + 1));
        skip(1);
        return o;
    }

    void streamObject(ObjectSink &sink, int depth)
    {
        {
            // The header lives only in this block, so a sink that kept a pointer to it past begin
            // would hold a dangling pointer.
            Object h;
            header(h, depth);
            sink.begin(h, depth);
        }
        // One Property is reused for every pair, so the sink must copy what it needs before the
        // next pair overwrites it.
        Property p;
        while (peek() != 0) {
            p.name = shortString();
            p.value = value(depth + 1);
            sink.property(p, depth);
        }
        // This skip consumes the property list's 0x00; the one after the loop consumes the
        // children's 0x00 before end is reported.
        skip(1);
        while (peek() != 0)
            streamObject(sink, depth + 1);
        skip(1);
        sink.end(depth);
    }
};

class BinaryWriter : public ValueWriter
{
public:
    void object(const Object &o)
    {
        header(o);
        properties(o.properties);
        for (const auto &c : o.children())
            object(*c);
        // Closes this object's children list, the byte readObject's loop stops on.
        out.append('\0');
    }

    void header(const Object &o)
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
        // The prefix is written whenever there are flags or a bare prefix was read, matching what
        // header accepts.
        if (o.flags || o.emptyPrefix) {
            out.append(char(0xF0 | (o.flags & 0x0F)));
            if (o.flags & ObjectFlag::ChildPos)
                value(o.childPos);
        }
        shortString(o.className);
        shortString(o.name);
    }
};

// The binary form written as a reader hands it on: the property list of the
// object begun last stays open until its first child or its end.
class BinarySink : public StreamWriter
{
public:
    explicit BinarySink(qsizetype sizeHint)
    {
        // Every file starts with the signature, so take() only has to add the final byte.
        m_w.out.reserve(sizeHint);
        m_w.out.append("TPF0", 4);
    }

    void begin(const Object &header, int) override
    {
        // A new object means the previous one has its first child, so that object's property list
        // is closed first.
        closeProperties();
        m_w.header(header);
        m_open = true;
    }
    void property(const Property &p, int) override
    {
        // Once a child has begun or the object has ended, its property list is already closed and
        // cannot be reopened.
        if (!m_open)
            throw PropertyAfterChild();
        m_w.property(p);
    }
    void end(int) override
    {
        // An object with no children still has an open property list; it is closed here before the
        // children's 0x00.
        closeProperties();
        m_w.out.append('\0');
    }
    QByteArray take() override
    {
        // The extra 0x00 that finish() requires after the root object.
        m_w.out.append('\0');
        return m_w.out.take();
    }

private:
    void closeProperties()
    {
        if (m_open)
            m_w.out.append('\0');
        m_open = false;
    }

    BinaryWriter m_w;
    bool m_open = false;
};

} // namespace

std::unique_ptr<Object> readBinary(const QByteArray &bytes)
{
    return BinaryReader(bytes).readFile();
}

void streamBinary(const QByteArray &bytes, ObjectSink &sink)
{
    BinaryReader(bytes).streamFile(sink);
}

std::unique_ptr<StreamWriter> binaryWriter(qsizetype sizeHint)
{
    return std::make_unique<BinarySink>(sizeHint);
}

QByteArray writeBinary(const Object &root)
{
    BinaryWriter w;
    w.out.append("TPF0", 4);
    w.object(root);
    // The extra trailing 0x00 that finish() checks for when the file is read back.
    w.out.append('\0');
    return w.out.take();
}

} // namespace report
