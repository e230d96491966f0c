#pragma once

#include "report/Extended.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The in-memory tree of a component stream (the template file's content).
// Nothing is normalised: every value keeps the type code it was read with and
// its exact bytes, so writing the tree back gives the bytes that were read.
namespace report {

// Type codes of the stream's values, as they appear in the binary form.
enum class ValueType : quint8 {
    Null = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6, // 8-bit bytes, length below 256
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LString = 12, // 8-bit bytes, 32-bit length
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WString = 18, // UTF-16LE code units
    Int64 = 19,
    Utf8String = 20,
    Double = 21,
};
constexpr int kLastValueType = 21;

struct Property;
struct CollectionItem;

// One value of any type. Copies share their payload, so copying is cheap;
// equality compares type and exact content.
class Value
{
public:
    Value() = default; // Null

    // Integers: the smallest of Int8/16/32/64 that holds v, as the writer picks.
    static Value integer(qint64 v);
    // An integer with a given integer type; throws Error when v does not fit it.
    static Value integer(qint64 v, ValueType type);
    // Text with the kind the product picks: ASCII as String (LString above 255
    // bytes); otherwise Utf8String when shorter than UTF-16, else WString.
    static Value string(const QString &text);
    // Text in a given string kind; throws Error when the kind cannot hold it.
    static Value string(const QString &text, ValueType type);
    // A string kind with its exact stored bytes (UTF-16LE bytes for WString).
    static Value rawString(ValueType type, QByteArray bytes);
    static Value ident(QByteArray name);
    static Value boolean(bool v) { return Value(v ? ValueType::True : ValueType::False); }
    static Value nil() { return Value(ValueType::Nil); }
    static Value binary(QByteArray bytes);
    static Value set(QByteArrayList names);
    static Value list(std::vector<Value> items);
    static Value collection(std::vector<CollectionItem> items);
    static Value extended(const Extended &x);
    // A float kind with its stored bytes (10 for Extended, 4 for Single, 8 for
    // Double and Date); throws Error for another size.
    static Value rawFloat(ValueType type, QByteArray bytes);
    static Value extended(double v) { return extended(Extended::fromDouble(v)); }
    static Value single(float v);
    static Value doubleValue(double v);
    static Value date(double v);
    // Currency as stored: the amount times 10000.
    static Value currency(qint64 scaled);

    ValueType type() const { return m_type; }
    bool isNull() const { return m_type == ValueType::Null; }
    bool isInteger() const;
    bool isFloat() const; // Extended, Single, Double, Date, Currency
    bool isString() const;
    bool isBoolean() const { return m_type == ValueType::False || m_type == ValueType::True; }

    // The integer of an integer type (the scaled amount for Currency), else 0.
    qint64 toInteger() const { return m_int; }
    // Any number as a double (integers too); 0 for other types.
    double toDouble() const;
    Extended toExtended() const; // valid for Extended only
    bool toBool() const { return m_type == ValueType::True; }
    // Strings decoded (String/LString as Windows-1252), identifiers; else empty.
    QString toString() const;
    // The stored bytes of strings, identifiers, binaries and floats.
    const QByteArray &bytes() const { return m_bytes; }
    const QByteArrayList &setNames() const;
    const std::vector<Value> &items() const;
    const std::vector<CollectionItem> &collectionItems() const;

    // True when a value of this type can hold `v` without loss of text or range
    // (the rule that lets an edited property keep its type code).
    bool canHold(const Value &v) const;
    // `v` converted to this value's type when canHold(v), else `v` itself.
    Value adapted(const Value &v) const;

    bool operator==(const Value &o) const;
    // The same meaning with the type code aside: any integer kinds by value,
    // any string kinds and identifiers by text, any float kinds by value,
    // compound values item by item.
    bool sameContent(const Value &o) const;

private:
    explicit Value(ValueType t) : m_type(t) {}
    struct Compound;

    ValueType m_type = ValueType::Null;
    qint64 m_int = 0;
    QByteArray m_bytes;
    std::shared_ptr<const Compound> m_compound;
};

struct Property
{
    QByteArray name; // dotted, e.g. "Font.Name"
    Value value;
    bool operator==(const Property &) const = default;
};

struct CollectionItem
{
    Value index; // Null when the item has no order value
    std::vector<Property> properties;
    bool operator==(const CollectionItem &) const = default;
};

// Prefix flags of an object header.
enum ObjectFlag : quint8 {
    Inherited = 1,
    ChildPos = 2,
    Inline = 4,
};

// One object of the stream: header, ordered properties, children. Children are
// owned and keep their address while the tree is edited, so views and editors
// can hold pointers to them.
class Object
{
public:
    Object() = default;
    Object(QByteArray className, QByteArray name)
        : className(std::move(className)), name(std::move(name))
    {}
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;

    // Low nibble of the prefix byte (0 without a prefix); flag ChildPos also
    // stores `childPos`. Bits other than the three known ones are kept.
    quint8 flags = 0;
    // The header had a prefix byte although it sets no flag (0xF0); written
    // back so that the bytes stay as read. A prefix is always written when
    // `flags` is not 0.
    bool emptyPrefix = false;
    Value childPos;
    QByteArray className;
    QByteArray name;
    std::vector<Property> properties;

    QString classNameString() const { return QString::fromUtf8(className); }
    QString nameString() const { return QString::fromUtf8(name); }

    // -- properties
    int propertyIndex(QByteArrayView name) const; // -1 when absent
    const Value *find(QByteArrayView name) const;
    bool has(QByteArrayView name) const { return propertyIndex(name) >= 0; }
    Value value(QByteArrayView name) const; // Null when absent

    // -- children
    Object *parent() const { return m_parent; }
    int childCount() const { return int(m_children.size()); }
    Object *child(int i) const { return m_children[std::size_t(i)].get(); }
    const std::vector<std::unique_ptr<Object>> &children() const { return m_children; }
    int indexOfChild(const Object *c) const;
    Object *insertChild(int index, std::unique_ptr<Object> child); // index -1: append
    Object *appendChild(std::unique_ptr<Object> child) { return insertChild(-1, std::move(child)); }
    std::unique_ptr<Object> takeChild(int index);
    Object *findChild(QByteArrayView className) const; // first direct child of a class
    // Depth-first, this object first; stops when `f` returns false.
    bool forEach(const std::function<bool(Object &)> &f);
    bool forEach(const std::function<bool(const Object &)> &f) const;
    // The object of a component name in this subtree (ASCII case ignored).
    Object *findByName(QByteArrayView name);
    const Object *findByName(QByteArrayView name) const;
    int countObjects() const; // this one and every descendant

    // Deep copy without a parent.
    std::unique_ptr<Object> clone() const;
    // Deep comparison of headers, properties and children.
    bool operator==(const Object &o) const;
    // The same tree with type codes aside: integers by value, strings and
    // identifiers by text, floats by value (see sameContent for values).
    bool sameContent(const Object &o) const;

private:
    Object *m_parent = nullptr;
    std::vector<std::unique_ptr<Object>> m_children;
};

// A class name both template forms can hold: an identifier (a letter or '_',
// then letters, digits and '_') of 1 to 255 bytes of UTF-8.
bool isClassName(QByteArrayView name);

// Windows-1252 decoding and encoding (bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map
// to the same code points, as Windows does).
QString fromWindows1252(QByteArrayView bytes);
// nullopt-like: sets *ok to false when a character has no byte.
QByteArray toWindows1252(const QString &text, bool *ok = nullptr);

} // namespace report
