#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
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
    // Further types that the two storage formats can declare.
    FmtMemo,
    ParadoxOle,
    DBaseOle,
    TypedBinary,
    OraBlob,
    OraClob,
    OraInterval,
    TimeStampOffset,
};

// Name of a field type as the dataset layer spells it ("ftString", ...).
QString fieldTypeName(FieldType type);
// A field type as a user reads it: a word such as "Text", "Integer" or "Date"
// (translated, context "FieldType"); kinds that differ only in storage share one.
QString fieldTypeText(FieldType type);

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;      // characters or bytes, where the type has one
    int precision = 0; // BCD digits
    int scale = 0;     // BCD decimals
    bool required = false;
    QString subType;          // the storage format's own sub-type text, e.g. "Graphics"
    QList<FieldDef> children; // fields of a nested dataset
    bool readOnly = false;
};

// Values: QString for strings, memos, GUIDs and intervals; qint64 for
// integers (quint64 for an unsigned 64-bit value above the qint64 range);
// double for Single/Float/Extended; QString holding the decimal text ('.'
// separator) for BCD, FMTBcd and Currency; QDate for Date, QTime for Time;
// QDateTime for DateTime/TimeStamp (the stored wall-clock time, in Qt::UTC so
// that no time-zone rule shifts it) and TimeStampOffset (with its offset);
// bool for Boolean; QByteArray for blobs and byte fields (bytes kept exactly,
// picture headers included); a DataSet for a nested dataset. An invalid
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
    // Appends a record, padded with NULLs to the number of fields.
    void appendRecord(Record record);
    void reserve(int rows) { m_records.reserve(rows); }
    // Deletes all records; the definitions stay.
    void emptyDataSet();

    // Cursor, as the dataset layer offers it. first/next on a closed dataset
    // throw Error; a closed or empty dataset is at eof. Moving past the last
    // record turns eof on and leaves the last record current. recNo() is the
    // 0-based row of the current record.
    void open();
    void close();
    bool active() const { return m_active; }
    void first();
    void next();
    bool eof() const;
    int recNo() const { return m_cursor; }

    // Value of the named field in the current record, as text (empty when
    // there is no record). Throws Error "Field '%s' not found" when there is
    // no such field, and Error when the dataset is closed.
    QString fieldAsString(const QString &name) const;
    QVariant fieldValue(const QString &name) const;

    // Text of a value the way the dataset layer renders it (AsString). There
    // is no locale setting, so the separators and date order are fixed:
    // - NULL: empty text.
    // - strings, memos, GUIDs, intervals: the text as stored.
    // - integers, AutoInc: decimal digits with a leading '-' when negative.
    // - Boolean: "True" or "False".
    // - Single (7 digits), Float and Extended (15 digits): the shortest text
    //   with up to that many significant digits, '.' as decimal separator,
    //   no trailing zeros ("2.5", "100", "0.1"); scientific notation
    //   ("1.5E-6", "1E20") when the value is below 0.00001 in magnitude or
    //   has more integer digits than the precision. NaN and infinities give
    //   "NAN", "INF" and "-INF".
    // - Currency and BCD: the decimal rounded half away from zero to 4
    //   decimals, trailing zeros dropped ("12.5", "-3", "0.0001").
    // - FMTBcd: the exact decimal, trailing zeros dropped.
    // - Date "dd/MM/yyyy", Time "hh:mm:ss" (24 h); DateTime and TimeStamp
    //   "dd/MM/yyyy hh:mm:ss", the time left out when it is midnight;
    //   TimeStampOffset adds " +hh:mm". Milliseconds are not shown.
    // - Blobs, pictures, byte fields: one character per byte, read as
    //   Windows-1252 (the raw content, not "(BLOB)").
    // - nested dataset: "(DataSet)".
    static QString displayText(const FieldDef &def, const QVariant &value);

    // Free-form parameters of the storage format (e.g. the packet's PARAMS).
    QList<QPair<QString, QString>> params;

private:
    int requireField(const QString &name) const;

    QList<FieldDef> m_fieldDefs;
    QVector<Record> m_records;
    bool m_active = false;
    int m_cursor = 0; // row of the current record (0-based)
    bool m_eof = true;
};

// The picture inside a Graphics/TypedBinary blob: strips the 8-byte graphic
// header (count 1, type 0x0100, UInt32 size = rest) when present, otherwise
// returns the blob unchanged.
QByteArray pictureBytes(const QByteArray &blob);

enum class LoadMode {
    Full,          // definitions and records
    StructureOnly, // definitions only; the file is still checked to be of the format
};

// Both readers parse the whole file in either mode, so a damaged or truncated
// file fails also when only the structure is asked for; StructureOnly checks
// the values' syntax too but keeps no records. They refuse document type
// declarations, element nesting deeper than 100 levels, more than 1000
// fields, elements with more than 1024 attributes, and files over 256 MiB.

// DataSnap data packet, XML form. Throws Error naming the file (and line) when
// the file is not such a packet or is damaged; never accepts FireDAC XML.
// Change-logged packets yield the current view: rows marked as before-images
// or deleted (RowState bits 1 and 2) are left out.
DataSet readClientDataSetXml(const QString &fileName, LoadMode mode = LoadMode::Full);
DataSet readClientDataSetXml(const QByteArray &bytes, const QString &nameForErrors,
                             LoadMode mode = LoadMode::Full);

// FireDAC XML storage. Throws Error naming the file when it is not of that format.
// Reads the first table; the current view skips deleted rows and takes each
// row's Current values, else its Original ones.
DataSet readFireDacXml(const QString &fileName, LoadMode mode = LoadMode::Full);
DataSet readFireDacXml(const QByteArray &bytes, const QString &nameForErrors,
                       LoadMode mode = LoadMode::Full);

} // namespace datasets

Q_DECLARE_METATYPE(datasets::DataSet)
