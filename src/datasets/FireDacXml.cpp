// Reader of FireDAC's XML storage:
// <FDBS><Manager><TableList><Table><ColumnList><Column/>...</ColumnList>
// <RowList><Row><Original a="..."><BLOB><![CDATA[hex]]></BLOB></Original></Row>
// ...</RowList></Table></TableList></Manager></FDBS>

#include "datasets/DataSet.h"
#include "platform/Error.h"
#include "datasets/TextCodec.h"
#include "datasets/XmlSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>

#include <limits>

namespace datasets {

using namespace detail;

namespace {

// Prefix for every "wrong format" error in this reader. The root check and readStorage append the
// specific reason after it.
const QString kNotStorage = QStringLiteral("not FireDAC XML storage");

// How a column's value is stored in a row.
enum class Syntax {
    Text,
    Integer,
    Unsigned64,
    Float,
    Decimal,
    Boolean,
    Date,
    Time,
    DateTime,
    DateTimeOffset,
    // Child elements holding hex bytes:
    BlobBytes,
    BlobAnsi,
    BlobUtf16,
};

// Reading state for one column. m_columns holds these in file order, so index i matches field
// definition i. min and max bound only Syntax::Integer values.
struct Column
{
    QString encodedName;
    Syntax syntax = Syntax::Text;
    qint64 min = 0;
    qint64 max = 0;
};

// Result of mapType: the field type to declare and how its values are stored. min and max are set
// only by the bounded integer entries of the table.
struct TypeInfo
{
    FieldType type;
    Syntax syntax;
    qint64 min = 0;
    qint64 max = 0;
};

// Bounds of the Int64 entry. They let the shared integer conversion accept the whole qint64 range.
constexpr qint64 kI64Min = std::numeric_limits<qint64>::min();
constexpr qint64 kI64Max = std::numeric_limits<qint64>::max();

// Element names, attribute names, DataType names and the True/False texts are all compared without
// regard to case. So "true" and "TRUE" both match.
bool same(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isBlob(Syntax s)
{
    // readValues uses this to route each column. Blob syntaxes are read from child elements of
    // <Original>/<Current>; every other syntax is read from attributes.
    return s == Syntax::BlobBytes || s == Syntax::BlobAnsi || s == Syntax::BlobUtf16;
}

// DataType names as FireDAC writes them (its enumeration without "dt").
bool mapType(QStringView name, bool fixedLen, bool autoInc, TypeInfo &info)
{
    // Pairs a DataType name with its field type, value syntax and, for bounded integers, their
    // range.
    struct Entry
    {
        const char16_t *name;
        TypeInfo info;
    };
    static const Entry table[] = {
        {u"Boolean", {FieldType::Boolean, Syntax::Boolean}},
        {u"SByte", {FieldType::ShortInt, Syntax::Integer, -128, 127}},
        {u"Int16", {FieldType::SmallInt, Syntax::Integer, -32768, 32767}},
        {u"Int32",
         {FieldType::Integer, Syntax::Integer, std::numeric_limits<qint32>::min(),
          std::numeric_limits<qint32>::max()}},
        {u"Int64", {FieldType::LargeInt, Syntax::Integer, kI64Min, kI64Max}},
        {u"Byte", {FieldType::Byte, Syntax::Integer, 0, 255}},
        {u"UInt16", {FieldType::Word, Syntax::Integer, 0, 65535}},
        {u"UInt32", {FieldType::LongWord, Syntax::Integer, 0, std::numeric_limits<quint32>::max()}},
        {u"UInt64", {FieldType::LargeInt, Syntax::Unsigned64}},
        {u"Single", {FieldType::Single, Syntax::Float}},
        {u"Double", {FieldType::Float, Syntax::Float}},
        {u"Extended", {FieldType::Extended, Syntax::Float}},
        {u"Currency", {FieldType::Currency, Syntax::Decimal}},
        {u"BCD", {FieldType::BCD, Syntax::Decimal}},
        {u"FmtBCD", {FieldType::FMTBcd, Syntax::Decimal}},
        {u"DateTime", {FieldType::DateTime, Syntax::DateTime}},
        {u"Time", {FieldType::Time, Syntax::Time}},
        {u"Date", {FieldType::Date, Syntax::Date}},
        {u"DateTimeStamp", {FieldType::TimeStamp, Syntax::DateTime}},
        {u"DateTimeStampOff", {FieldType::TimeStampOffset, Syntax::DateTimeOffset}},
        {u"TimeIntervalFull", {FieldType::OraInterval, Syntax::Text}},
        {u"TimeIntervalYM", {FieldType::OraInterval, Syntax::Text}},
        {u"TimeIntervalDS", {FieldType::OraInterval, Syntax::Text}},
        {u"AnsiString", {FieldType::String, Syntax::Text}},
        {u"WideString", {FieldType::WideString, Syntax::Text}},
        {u"ByteString", {FieldType::VarBytes, Syntax::BlobBytes}},
        {u"Blob", {FieldType::Blob, Syntax::BlobBytes}},
        {u"Memo", {FieldType::Memo, Syntax::BlobAnsi}},
        {u"WideMemo", {FieldType::WideMemo, Syntax::BlobUtf16}},
        {u"XML", {FieldType::WideMemo, Syntax::BlobUtf16}},
        {u"HBlob", {FieldType::OraBlob, Syntax::BlobBytes}},
        {u"HMemo", {FieldType::OraClob, Syntax::BlobAnsi}},
        {u"WideHMemo", {FieldType::WideMemo, Syntax::BlobUtf16}},
        {u"HBFile", {FieldType::Blob, Syntax::BlobBytes}},
        {u"GUID", {FieldType::Guid, Syntax::Text}},
    };
    // This is a linear scan of the table. FixedLen changes AnsiString, WideString and ByteString
    // into their fixed forms. AutoInc changes an integer-syntax type to AutoInc only when FixedLen
    // has not already applied. For example, Int32 with AutoInc="True" becomes AutoInc but keeps
    // the Int32 bounds. UInt64 has Unsigned64 syntax, so it stays LargeInt even with AutoInc.
    for (const Entry &e : table) {
        if (same(name, QStringView(e.name))) {
            info = e.info;
            if (fixedLen && info.type == FieldType::String)
                info.type = FieldType::FixedChar;
            else if (fixedLen && info.type == FieldType::WideString)
                info.type = FieldType::FixedWideChar;
            else if (fixedLen && info.type == FieldType::VarBytes)
                info.type = FieldType::Bytes;
            else if (autoInc && info.syntax == Syntax::Integer)
                info.type = FieldType::AutoInc;
            return true;
        }
    }
    // Unknown or missing names return false and leave info as it was. readColumn then fails the
    // column.
    return false;
}

// Row attribute and element names: characters that may not stand in an XML
// name become _0xHHHH_.
QString encodeName(const QString &name)
{
    // Works on UTF-16 code units. Letters, '_' and ':' are kept anywhere; digits, '.' and '-' are
    // kept only after the first unit. For example, "2nd Name" gives "_0x0032_nd_0x0020_Name",
    // because the leading digit and the space are encoded. Non-ASCII letters are encoded as well.
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter =
            (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u':';
        const bool other = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
        // toUpper() upper-cases the hex digits but also the 'x'. The replace turns "_0X" back into
        // "_0x".
        if (letter || (i > 0 && other))
            out.append(QChar(c));
        else
            out.append(QStringLiteral("_0x%1_")
                           .arg(uint(c), 4, 16, QLatin1Char('0'))
                           .toUpper()
                           .replace(QStringLiteral("_0X"), QStringLiteral("_0x")));
    }
    return out;
}

// A reader used once over one parser. read() walks the document. readColumns fills m_columns and
// m_byName, and only after that can readRows convert rows. With m_full false, values are still
// parsed and checked, but nothing is stored.
class StorageReader
{
public:
    StorageReader(XmlParser &parser, LoadMode mode) : p(parser), m_full(mode == LoadMode::Full) {}

    DataSet read();

private:
    void readTable(DataSet &ds);
    void readColumns(DataSet &ds);
    void readColumn(QList<FieldDef> &defs);
    void readRows(DataSet &ds);
    void readRow(DataSet &ds);
    bool readValues(const DataSet &ds, Record &record);
    QVariant convert(const Column &column, QStringView text, const QString &fieldName);
    QVariant readBlob(const Column &column, const QString &fieldName);
    int columnFor(QStringView name, int &guess) const;

    // Borrowed; the parser must outlive this reader.
    XmlParser &p;
    bool m_full;
    QVector<Column> m_columns;
    // Maps an encoded column name to its index. The lookup is exact and case-sensitive, unlike the
    // duplicate-name check in readColumn.
    QHash<QString, int> m_byName;
    // Set by the first <ColumnList>. Later column lists are skipped, and rows are refused until it
    // is set.
    bool m_haveColumns = false;
};

DataSet StorageReader::read()
{
    // The exact "DATAPACKET" test comes first so that a DataSnap packet gets its own message. Any
    // other root that is not FDBS, in any case, fails next.
    const QString root = p.readRoot();
    if (root == u"DATAPACKET")
        p.fail(kNotStorage +
               QCoreApplication::translate("datasets", ": it is a DataSnap XML data packet"));
    if (!same(root, u"FDBS"))
        p.fail(kNotStorage +
               QCoreApplication::translate("datasets", ": the root element is <%1>").arg(root));

    DataSet ds;
    bool haveTable = false;
    // Only the first Manager, TableList and Table path is read. Once haveTable is set, every later
    // Manager, TableList and Table element is skipped whole. A file with several tables therefore
    // yields just the first.
    while (p.nextChild()) {
        if (!p.isNamed(u"Manager") || haveTable) {
            p.skipElement();
            continue;
        }
        while (p.nextChild()) {
            if (!p.isNamed(u"TableList") || haveTable) {
                p.skipElement();
                continue;
            }
            while (p.nextChild()) {
                if (p.isNamed(u"Table") && !haveTable) {
                    readTable(ds);
                    haveTable = true;
                } else {
                    p.skipElement();
                }
            }
        }
    }
    if (!haveTable)
        p.fail(kNotStorage +
               QCoreApplication::translate("datasets", ": no <Manager>/<TableList>/<Table>"));
    p.finish();
    return ds;
}

void StorageReader::readTable(DataSet &ds)
{
    // Children may come in any order, except that row lists must follow the column list. Every
    // RowList and TableRowList found is read, and their rows are appended in turn.
    while (p.nextChild()) {
        if (p.isNamed(u"ColumnList") && !m_haveColumns) {
            readColumns(ds);
        } else if (p.isNamed(u"RowList") || p.isNamed(u"TableRowList")) {
            if (!m_haveColumns)
                p.fail(QCoreApplication::translate("datasets", "rows before the <ColumnList>"));
            readRows(ds);
        } else {
            p.skipElement();
        }
    }
    // A table without columns fails even when it has no rows.
    if (!m_haveColumns)
        p.fail(QCoreApplication::translate(
            "datasets", "the table has no <ColumnList> (saved without its structure)"));
}

void StorageReader::readColumns(DataSet &ds)
{
    // All definitions are collected before one setFieldDefs call. That call drops records, but
    // none exist yet because rows cannot precede columns.
    QList<FieldDef> defs;
    while (p.nextChild()) {
        if (p.isNamed(u"Column"))
            readColumn(defs);
        else
            p.skipElement();
    }
    ds.setFieldDefs(defs);
    m_haveColumns = true;
}

void StorageReader::readColumn(QList<FieldDef> &defs)
{
    // Checked before each column is added, so defs never grows beyond kMaxFields.
    if (defs.size() >= kMaxFields)
        p.fail(QCoreApplication::translate("datasets", "more than %1 columns").arg(kMaxFields));
    QStringView name, dataType, size, precision, scale;
    bool allowNull = false, fixedLen = false, autoInc = false, readOnly = false;
    {
        // Dropped before the next token, which reuses the reader's list.
        const QXmlStreamAttributes attrs = p.xml().attributes();
        for (const QXmlStreamAttribute &a : attrs) {
            const QStringView n = a.name();
            // A flag becomes true only for the value "True", in any case. Any other value, such as
            // "1", gives false. If an attribute is repeated, its last value wins.
            const bool yes = same(a.value(), u"True");
            if (same(n, u"Name"))
                name = a.value();
            else if (same(n, u"DataType"))
                dataType = a.value();
            else if (same(n, u"Size"))
                size = a.value();
            else if (same(n, u"Precision"))
                precision = a.value();
            else if (same(n, u"Scale"))
                scale = a.value();
            else if (same(n, u"AllowNull"))
                allowNull = yes;
            else if (same(n, u"FixedLen"))
                fixedLen = yes;
            else if (same(n, u"AutoInc"))
                autoInc = yes;
            else if (same(n, u"ReadOnly"))
                readOnly = yes;
        }
    }
    // A missing or empty Name fails the column.
    if (name.isEmpty())
        p.fail(QCoreApplication::translate("datasets", "<Column> without Name"));
    TypeInfo info;
    if (!mapType(dataType, fixedLen, autoInc, info))
        p.fail(QCoreApplication::translate("datasets",
                                           "column '%1' has the unsupported data type '%2'")
                   .arg(name, dataType));

    FieldDef def;
    def.name = name.toString();
    def.type = info.type;
    // A column that has no AllowNull attribute is therefore required.
    def.required = !allowNull;
    def.readOnly = readOnly;
    // These three DataTypes map onto types that other DataTypes also produce: XML and WideHMemo to
    // WideMemo, HBFile to Blob. The original name is kept as subType so they can still be told
    // apart.
    if (same(dataType, u"XML") || same(dataType, u"WideHMemo") || same(dataType, u"HBFile"))
        def.subType = dataType.toString();
    // Empty text gives 0. Any other text is passed to parseInteger with the bounds 0 and the
    // qint32 maximum; if it is rejected, the column fails.
    auto number = [&](QStringView text, const char *what) {
        qint64 v = 0;
        if (!text.isEmpty() && !parseInteger(text, 0, std::numeric_limits<qint32>::max(), v))
            p.fail(QCoreApplication::translate("datasets", "column '%1' has an invalid %2 '%3'")
                       .arg(def.name, QLatin1String(what), text));
        return int(v);
    };
    def.size = number(size, "Size");
    def.precision = number(precision, "Precision");
    def.scale = number(scale, "Scale");
    // For BCD and FMTBcd the size becomes the scale, whatever Size said. For example, Precision 18
    // and Scale 4 give size 4.
    if (info.type == FieldType::BCD || info.type == FieldType::FMTBcd)
        def.size = def.scale;
    // Names that differ only in letter case count as duplicates.
    for (const FieldDef &other : std::as_const(defs)) {
        if (same(other.name, def.name))
            p.fail(QCoreApplication::translate("datasets", "column '%1' is defined twice")
                       .arg(def.name));
    }
    // Everything inside <Column> is ignored; only its attributes matter.
    p.skipElement();

    Column column;
    column.encodedName = encodeName(def.name);
    column.syntax = info.syntax;
    column.min = info.min;
    column.max = info.max;
    // The index is taken before the append, so it equals the new column's position.
    m_byName.insert(column.encodedName, int(defs.size()));
    m_columns.append(column);
    defs.append(def);
}

// Rows usually list attributes in column order. So the column at guess is tried first with an
// exact compare, and only on a miss is the hash used; guess then moves to just after the match.
// Example: with columns A, B, C and attributes A then C, A hits at 0 and guess becomes 1. C misses
// against B, the hash gives 2, and guess becomes 3. Returns -1 for an unknown name.
int StorageReader::columnFor(QStringView name, int &guess) const
{
    if (guess < m_columns.size() && m_columns[guess].encodedName == name)
        return guess++;
    const auto it = m_byName.constFind(name.toString());
    if (it == m_byName.constEnd())
        return -1;
    guess = it.value() + 1;
    return it.value();
}

// Unlike other lists, any child that is not <Row> fails the read instead of being skipped.
void StorageReader::readRows(DataSet &ds)
{
    while (p.nextChild()) {
        if (!p.isNamed(u"Row"))
            p.fail(
                QCoreApplication::translate("datasets", "unexpected element <%1> in the row list")
                    .arg(p.name()));
        readRow(ds);
    }
}

void StorageReader::readRow(DataSet &ds)
{
    // Becomes true for RowState "Deleted" or "Detached", in any case. Any other state keeps the
    // row.
    bool deleted = false;
    {
        // Dropped before the next token, which reuses the reader's list.
        const QXmlStreamAttributes attrs = p.xml().attributes();
        for (const QXmlStreamAttribute &a : attrs) {
            if (same(a.name(), u"RowState"))
                deleted = same(a.value(), u"Deleted") || same(a.value(), u"Detached");
        }
    }
    Record original, current;
    bool haveOriginal = false, haveCurrent = false;
    // Only the first <Original> and the first <Current> are read. Deleted rows are read too, so
    // their values are still checked.
    while (p.nextChild()) {
        if (p.isNamed(u"Original") && !haveOriginal)
            haveOriginal = readValues(ds, original);
        else if (p.isNamed(u"Current") && !haveCurrent)
            haveCurrent = readValues(ds, current);
        else
            p.skipElement(); // Proposed values, Exception
    }
    // Current replaces Original whole; the two are not merged. A column absent from <Current>
    // stays NULL even when <Original> gives it a value.
    if (!m_full || deleted || !(haveOriginal || haveCurrent))
        return;
    ds.appendRecord(haveCurrent ? std::move(current) : std::move(original));
}

bool StorageReader::readValues(const DataSet &ds, Record &record)
{
    const QList<FieldDef> &defs = ds.fieldDefs();
    // In StructureOnly mode the record stays empty, and each converted value is discarded after it
    // has been checked.
    if (m_full) {
        // reserve() first: resize() alone rounds the capacity up.
        record.reserve(defs.size());
        record.resize(defs.size());
    }
    // Restarted for each record, so the in-order fast path in columnFor applies from the first
    // column.
    int guess = 0;
    {
        // Dropped before the next token, which reuses the reader's list.
        const QXmlStreamAttributes attrs = p.xml().attributes();
        for (const QXmlStreamAttribute &a : attrs) {
            const int index = columnFor(a.name(), guess);
            // Attributes that name a blob column are ignored as well.
            if (index < 0 || isBlob(m_columns[index].syntax))
                continue; // attributes of no column are ignored
            QVariant value = convert(m_columns[index], a.value(), defs[index].name);
            if (m_full)
                record[index] = std::move(value);
        }
    }
    // Blob columns: child elements with the bytes in hex.
    while (p.nextChild()) {
        // Starts at 0 for each element, so columnFor's fast path matches only the first column.
        // Other blob columns are found through the hash. Unknown and non-blob elements are
        // skipped.
        int g = 0;
        const int index = columnFor(p.name(), g);
        if (index < 0 || !isBlob(m_columns[index].syntax)) {
            p.skipElement();
            continue;
        }
        QVariant value = readBlob(m_columns[index], defs[index].name);
        if (m_full)
            record[index] = std::move(value);
    }
    // Always true. readRow uses the result only to mark <Original> or <Current> as seen.
    return true;
}

QVariant StorageReader::convert(const Column &column, QStringView text, const QString &fieldName)
{
    // Reports the whole attribute text as the bad value for this field.
    const auto bad = [&] { badValue(p, text, fieldName); };
    switch (column.syntax) {
    case Syntax::Text:
        // Text is stored exactly as written, but only in Full mode.
        return m_full ? QVariant(text.toString()) : QVariant();
    case Syntax::Integer:
        return convertScalar(Scalar::Integer, text, {column.min, column.max, false, m_full}, p,
                             fieldName);
    case Syntax::Unsigned64:
        return convertScalar(Scalar::Unsigned64, text, {}, p, fieldName);
    case Syntax::Float:
        return convertScalar(Scalar::Float, text, {0, 0, false, m_full}, p, fieldName);
    case Syntax::Decimal:
        return convertScalar(Scalar::Decimal, text, {0, 0, false, m_full}, p, fieldName);
    // Only "True" and "False", in any case, are accepted. Values such as "1" or "yes" are bad.
    case Syntax::Boolean:
        if (same(text, u"True"))
            return QVariant(true);
        if (same(text, u"False"))
            return QVariant(false);
        bad();
        return {};
    case Syntax::Date:
        return convertScalar(Scalar::Date, text, {}, p, fieldName);
    // Exactly six digits, hhnnss. For example, "143005" gives 14:30:05. A wrong length or an
    // impossible time is bad.
    case Syntax::Time: {
        const QTime t(digitsAt(text, 0, 2), digitsAt(text, 2, 2), digitsAt(text, 4, 2));
        if (text.size() != 6 || !t.isValid())
            bad();
        return QVariant(t);
    }
    case Syntax::DateTime:
    // The date is eight digits (year, month, day). If position 8 holds a digit, the time follows
    // without the 'T'. When the time is absent it is midnight.
    case Syntax::DateTimeOffset: {
        // yyyymmdd[[T]hhnnss][offset]; stream versions before 9 omit the T.
        const QDate date(digitsAt(text, 0, 4), digitsAt(text, 4, 2), digitsAt(text, 6, 2));
        if (!date.isValid())
            bad();
        qsizetype pos = 8;
        QTime time(0, 0);
        if (pos < text.size() && (text[pos] == u'T' || text[pos].isDigit())) {
            if (text[pos] == u'T')
                ++pos;
            time = QTime(digitsAt(text, pos, 2), digitsAt(text, pos + 2, 2),
                         digitsAt(text, pos + 4, 2));
            if (!time.isValid())
                bad();
            pos += 6;
        }
        // After the time, "Z" means offset 0. Otherwise the offset is a sign, two hour digits, an
        // optional ':' and two minute digits. "+05:30" is six characters, so colon is 3 and the
        // minutes are read after it. That gives h 5, m 30 and offset (5*60+30)*60 = 19800 seconds.
        // "-0530" gives -19800. Hours above 14 or minutes above 59 are bad.
        if (column.syntax == Syntax::DateTimeOffset && pos < text.size()) {
            int offset = 0;
            if (text.mid(pos) != u"Z") {
                const qsizetype colon = text.size() == pos + 6 ? 3 : 0;
                const int h = digitsAt(text, pos + 1, 2),
                          m = digitsAt(text, pos + 1 + 2 + (colon ? 1 : 0), 2);
                if ((text.size() != pos + 5 && text.size() != pos + 6) ||
                    (text[pos] != u'+' && text[pos] != u'-') || (colon && text[pos + 3] != u':') ||
                    h < 0 || m < 0 || h > 14 || m > 59)
                    bad();
                offset = (h * 60 + m) * 60 * (text[pos] == u'-' ? -1 : 1);
            }
            return QVariant(QDateTime(date, time, Qt::OffsetFromUTC, offset));
        }
        // With no offset part, any text left after the date and time is bad. A DateTimeOffset with
        // no offset text is stored as UTC.
        if (pos != text.size())
            bad();
        return QVariant(QDateTime(date, time, Qt::UTC));
    }
    // readValues never sends blob columns here; they are read by readBlob.
    case Syntax::BlobBytes:
    case Syntax::BlobAnsi:
    case Syntax::BlobUtf16:
        break;
    }
    return {};
}

// The element's text may arrive in several pieces, such as text and CDATA, and each piece is fed
// to the decoder. For the first piece it rejects, up to 40 trimmed characters are kept for the
// message.
QVariant StorageReader::readBlob(const Column &column, const QString &fieldName)
{
    HexDecoder hex(m_full);
    QString badText;
    p.readText([&](QStringView piece) {
        if (hex.feed(piece))
            return true;
        badText = piece.trimmed().left(40).toString();
        return false;
    });
    if (!badText.isEmpty())
        badValue(p, badText, fieldName);
    if (!hex.complete())
        badValue(p, QStringLiteral("(an odd number of hex digits)"), fieldName);
    // UTF-16 needs whole 2-byte units. For example, hex "41004200" gives "AB", but three bytes
    // would fail.
    if (column.syntax == Syntax::BlobUtf16 && hex.size % 2 != 0)
        badValue(p, QStringLiteral("(an odd number of bytes of UTF-16)"), fieldName);
    if (!m_full)
        return {};
    // Memo and HMemo bytes are read as Windows-1252. WideMemo, XML and WideHMemo bytes are read as
    // UTF-16 little-endian. All other blobs keep their raw bytes.
    if (column.syntax == Syntax::BlobAnsi)
        return QVariant(decodeWindows1252(hex.bytes));
    if (column.syntax == Syntax::BlobUtf16)
        return QVariant(decodeUtf16Le(hex.bytes));
    return QVariant(hex.bytes);
}

DataSet readStorage(Input &input, LoadMode mode)
{
    // Non-XML input is refused with a description of what it looks like, before any XML parsing
    // starts.
    const Sniffed kind = input.sniff();
    if (kind != Sniffed::Xml)
        input.fail(kNotStorage + QStringLiteral(": %1").arg(describe(kind)));
    XmlParser parser(input.device(), input.name(), kNotStorage);
    return StorageReader(parser, mode).read();
}

} // namespace

// Both overloads wrap their source in an Input and share readStorage. This one reads from a file.
DataSet readFireDacXml(const QString &fileName, LoadMode mode)
{
    Input input = Input::fromFile(fileName);
    return readStorage(input, mode);
}

// Reads bytes already in memory; nameForErrors stands in for the file name in messages.
DataSet readFireDacXml(const QByteArray &bytes, const QString &nameForErrors, LoadMode mode)
{
    Input input = Input::fromBytes(bytes, nameForErrors);
    return readStorage(input, mode);
}

} // namespace datasets
