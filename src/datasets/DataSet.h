#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

// In-memory dataset that stands in for the two dataset components: field
// definitions, typed records and a cursor. Widget-free, QtCore only.
namespace datasets {

enum class FieldType {
    Unknown,
    String,     // fixed-width or variable 8-bit string
    WideString, // unicode string
    FixedChar,
    FixedWideChar,
    ShortInt,
    Byte,
    SmallInt,
    Word,
    Integer,
    LongWord,
    LargeInt,
    AutoInc,
    Boolean,
    Single,
    Float,
    Extended,
    Currency,
    BCD,
    FMTBcd,
    Date,
    Time,
    DateTime,
    TimeStamp,
    Memo,
    WideMemo,
    Blob,
    Graphic,
    Bytes,
    VarBytes,
    Guid,
    DataSet, // nested dataset
};

// Name of a field type as the dataset layer spells it ("ftString", ...).
QString fieldTypeName(FieldType type);

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;      // characters or bytes, where the type has one
    int precision = 0; // BCD digits
    int scale = 0;     // BCD decimals
    bool required = false;
    QString subType;   // the storage format's own sub-type text, e.g. "Graphics"
    QList<FieldDef> children; // fields of a nested dataset
};

// Values: QString for strings and memos, qint64 for integers, double for
// floats, QString holding the decimal text for BCD/currency, QDate/QTime/
// QDateTime, bool, QByteArray for blobs (bytes kept exactly); an invalid
// QVariant is NULL.
using Record = QVector<QVariant>;

class DataSet
{
public:
    DataSet() = default;

    const QList<FieldDef> &fieldDefs() const { return m_fieldDefs; }
    // Replaces the definitions and drops every record ("assign field definitions").
    void setFieldDefs(const QList<FieldDef> &defs);
    // Index of a field by name, without regard to letter case; -1 when absent.
    int fieldIndex(const QString &name) const;

    int recordCount() const { return int(m_records.size()); }
    const Record &record(int row) const { return m_records.at(row); }
    void appendRecord(Record record);
    void reserve(int rows) { m_records.reserve(rows); }
    // Deletes all records; the definitions stay.
    void emptyDataSet();

    // Cursor, as the dataset layer offers it.
    void open();
    void close();
    bool active() const { return m_active; }
    void first();
    void next();
    bool eof() const;
    int recNo() const { return m_cursor; }

    // Value of the named field in the current record, as text. Throws Error
    // "Field '%s' not found" when there is no such field.
    QString fieldAsString(const QString &name) const;
    QVariant fieldValue(const QString &name) const;

    // Text of a value the way the dataset layer renders it (AsString).
    static QString displayText(const FieldDef &def, const QVariant &value);

    // Free-form parameters of the storage format (e.g. the packet's PARAMS).
    QList<QPair<QString, QString>> params;

private:
    int requireField(const QString &name) const;

    QList<FieldDef> m_fieldDefs;
    QVector<Record> m_records;
    bool m_active = false;
    int m_cursor = 0;
};

enum class LoadMode {
    Full,          // definitions and records
    StructureOnly, // definitions only; the file is still checked to be of the format
};

// DataSnap data packet, XML form. Throws Error naming the file (and line) when
// the file is not such a packet or is damaged; never accepts FireDAC XML.
DataSet readClientDataSetXml(const QString &fileName, LoadMode mode = LoadMode::Full);
DataSet readClientDataSetXml(const QByteArray &bytes, const QString &nameForErrors,
                             LoadMode mode = LoadMode::Full);

// FireDAC XML storage. Throws Error naming the file when it is not of that format.
DataSet readFireDacXml(const QString &fileName, LoadMode mode = LoadMode::Full);
DataSet readFireDacXml(const QByteArray &bytes, const QString &nameForErrors,
                       LoadMode mode = LoadMode::Full);

} // namespace datasets
