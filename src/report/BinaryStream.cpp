#include "report/StreamIO.h"
#include "report/ValueCodec.h"

#include "platform/Error.h"

#include <QCoreApplication>

namespace report {

namespace {

constexpr int kMaxDepth = 200; // nesting of objects and values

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
        if (!startsWith("TPF0", 4))
            fail(QCoreApplication::translate("report", "the binary signature TPF0 is missing"));
        skip(4);
        auto root = readObject(0);
        // Template files end with one extra 0x00 byte after the root object;
        // a file without it was cut short like any other.
        if (byte() != 0) {
            unread();
            fail(QCoreApplication::translate("report", "unexpected bytes after the root object"));
        }
        if (remaining() != 0)
            fail(QCoreApplication::translate("report", "unexpected bytes after the root object"));
        return root;
    }

private:
    std::unique_ptr<Object> readObject(int depth)
    {
        checkDepth(depth);
        auto o = std::make_unique<Object>();
        if ((peek() & 0xF0) == 0xF0) {
            o->flags = byte() & 0x0F;
            o->emptyPrefix = o->flags == 0;
            if (o->flags & ObjectFlag::ChildPos) {
                o->childPos = value(depth + 1);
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
        o->name = ownBytes(byte());
        properties(o->properties, depth);
        while (peek() != 0)
            o->appendChild(readObject(depth + 1));
        skip(1);
        return o;
    }
};

class BinaryWriter : public ValueWriter
{
public:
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
