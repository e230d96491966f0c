// Reader of the DataSnap data packet in its XML form:
// <DATAPACKET><METADATA><FIELDS><FIELD/>...</FIELDS><PARAMS/></METADATA>
// <ROWDATA><ROW attr="value" .../>...</ROWDATA></DATAPACKET>

#include "datasets/DataSet.h"
#include "platform/Error.h"
#include "datasets/TextCodec.h"
#include "datasets/XmlSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QHash>

#include <limits>
#include <memory>

namespace datasets {

using namespace detail;

namespace {

// Prefix for every error that means the input is not a data packet at all, as opposed to a packet
// with bad contents; readPacket also passes it to each XmlParser it builds.
const QString kNotPacket = QStringLiteral("not a DataSnap XML data packet");

// How a field's value is written in a ROW attribute.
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
    Base64,
    // Nested columns take no value from a ROW attribute; their rows come as child elements of the
    // ROW, and readRow reads them.
    Nested,
};

struct Level;

// How one field's ROW attribute is decoded: min and max hold the range for Integer syntax only (0
// otherwise), and nested holds the child layout only for Nested syntax.
struct Column
{
    QString attrName;
    Syntax syntax = Syntax::Text;
    qint64 min = 0;
    qint64 max = 0;
    std::shared_ptr<Level> nested;
};

// Field layout of one dataset level (the packet, or a nested dataset).
struct Level
{
    // defs and columns are parallel lists, so index i in each describes the same field, and byAttr
    // maps attrName to that index; readField appends to all three together to keep this true.
    QList<FieldDef> defs;
    QVector<Column> columns;
    QHash<QString, int> byAttr;
};

// Result of mapType; min and max are set only for Syntax::Integer and stay 0 for every other
// syntax.
struct TypeInfo
{
    FieldType type;
    Syntax syntax;
    qint64 min = 0;
    qint64 max = 0;
};

constexpr qint64 kI64Min = std::numeric_limits<qint64>::min();
constexpr qint64 kI64Max = std::numeric_limits<qint64>::max();

bool same(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Maps the fieldtype token and SUBTYPE; false for an unknown token.
bool mapType(QStringView token, QStringView sub, TypeInfo &info)
{
    // A SUBTYPE of Autoinc turns any ranged integer token into AutoInc but keeps that token's
    // range, e.g. i4 with Autoinc still allows -2147483648..2147483647.
    auto integer = [&](FieldType type, qint64 min, qint64 max) {
        info = {same(sub, u"Autoinc") ? FieldType::AutoInc : type, Syntax::Integer, min, max};
        return true;
    };
    if (same(token, u"string") || same(token, u"string.uni")) {
        const bool wide = same(token, u"string.uni");
        FieldType type = wide ? FieldType::WideString : FieldType::String;
        if (same(sub, u"FixedChar"))
            type = wide ? FieldType::FixedWideChar : FieldType::FixedChar;
        else if (same(sub, u"Guid"))
            type = FieldType::Guid;
        info = {type, Syntax::Text};
        return true;
    }
    if (same(token, u"i1"))
        return integer(FieldType::ShortInt, -128, 127);
    if (same(token, u"i2"))
        return integer(FieldType::SmallInt, -32768, 32767);
    if (same(token, u"i4"))
        return integer(FieldType::Integer, std::numeric_limits<qint32>::min(),
                       std::numeric_limits<qint32>::max());
    if (same(token, u"i8"))
        return integer(FieldType::LargeInt, kI64Min, kI64Max);
    if (same(token, u"ui1") || same(token, u"byte"))
        return integer(FieldType::Byte, 0, 255);
    if (same(token, u"ui2"))
        return integer(FieldType::Word, 0, 65535);
    if (same(token, u"ui4"))
        return integer(FieldType::LongWord, 0, std::numeric_limits<quint32>::max());
    // ui8 gets no range because the unsigned 64-bit span does not fit in qint64 min and max; the
    // field type is still LargeInt.
    if (same(token, u"ui8")) {
        info = {FieldType::LargeInt, Syntax::Unsigned64};
        return true;
    }
    // r8 with SUBTYPE Money is read with decimal syntax into Currency; any other r8 is read as a
    // float.
    if (same(token, u"r8")) {
        if (same(sub, u"Money"))
            info = {FieldType::Currency, Syntax::Decimal};
        else
            info = {FieldType::Float, Syntax::Float};
        return true;
    }
    if (same(token, u"r4")) {
        info = {FieldType::Single, Syntax::Float};
        return true;
    }
    if (same(token, u"r10")) {
        info = {FieldType::Extended, Syntax::Float};
        return true;
    }
    if (same(token, u"fixed")) {
        info = {FieldType::BCD, Syntax::Decimal};
        return true;
    }
    if (same(token, u"fixedFMT")) {
        info = {FieldType::FMTBcd, Syntax::Decimal};
        return true;
    }
    if (same(token, u"boolean")) {
        info = {FieldType::Boolean, Syntax::Boolean};
        return true;
    }
    if (same(token, u"date")) {
        info = {FieldType::Date, Syntax::Date};
        return true;
    }
    if (same(token, u"time")) {
        info = {FieldType::Time, Syntax::Time};
        return true;
    }
    if (same(token, u"dateTime")) {
        info = {FieldType::DateTime, Syntax::DateTime};
        return true;
    }
    if (same(token, u"SQLdateTime")) {
        info = {FieldType::TimeStamp, Syntax::DateTime};
        return true;
    }
    if (same(token, u"SQLdateTimeOffset")) {
        info = {FieldType::TimeStampOffset, Syntax::DateTimeOffset};
        return true;
    }
    if (same(token, u"bin.hex")) {
        // Memo kinds hold plain text; every other kind base64 bytes.
        if (same(sub, u"Text") || same(sub, u"HMemo"))
            info = {same(sub, u"HMemo") ? FieldType::OraClob : FieldType::Memo, Syntax::Text};
        else if (same(sub, u"WideText"))
            info = {FieldType::WideMemo, Syntax::Text};
        else if (same(sub, u"Formatted"))
            info = {FieldType::FmtMemo, Syntax::Text};
        else if (same(sub, u"Graphics"))
            info = {FieldType::Graphic, Syntax::Base64};
        else if (same(sub, u"TypedBinary"))
            info = {FieldType::TypedBinary, Syntax::Base64};
        else if (same(sub, u"Ole"))
            info = {FieldType::ParadoxOle, Syntax::Base64};
        else if (same(sub, u"dBASEOle"))
            info = {FieldType::DBaseOle, Syntax::Base64};
        else if (same(sub, u"HBinary"))
            info = {FieldType::OraBlob, Syntax::Base64};
        else if (sub.isEmpty())
            info = {FieldType::Bytes, Syntax::Base64};
        else
            info = {FieldType::Blob, Syntax::Base64};
        // Within bin.hex, an empty SUBTYPE gives Bytes, while a non-empty SUBTYPE not listed above
        // falls back to Blob.
        return true;
    }
    if (same(token, u"nested")) {
        info = {FieldType::DataSet, Syntax::Nested};
        return true;
    }
    // info is left untouched here; readField reports the failure with the field name and the
    // token.
    return false;
}

class PacketReader
{
public:
    // m_full is true only for LoadMode::Full; in any other mode every value is still parsed and
    // checked, but no records are stored.
    PacketReader(XmlParser &parser, LoadMode mode) : p(parser), m_full(mode == LoadMode::Full) {}

    DataSet read();

private:
    std::shared_ptr<Level> readFields();
    void readField(Level &level);
    void readParams(DataSet &ds);
    void readRows(const Level &level, DataSet *ds, QStringView rowName);
    void readRow(const Level &level, DataSet *ds);
    QVariant convert(const Column &column, QStringView text, const QString &fieldName);
    int columnFor(const Level &level, QStringView attr, int &guess) const;

    XmlParser &p;
    bool m_full;
};

// DATAPACKET children are walked in order: METADATA must come first and supplies the top Level,
// then at most one ROWDATA is read. Anything before METADATA fails with the not-a-packet prefix,
// and a second METADATA, a second ROWDATA or any other element fails as unexpected.
DataSet PacketReader::read()
{
    const QString root = p.readRoot();
    // The FireDAC root is matched ignoring case only to give a clearer message; the DATAPACKET
    // test below is exact.
    if (same(root, u"FDBS"))
        p.fail(kNotPacket + QCoreApplication::translate("datasets", ": it is FireDAC XML storage"));
    if (root != u"DATAPACKET")
        p.fail(kNotPacket +
               QCoreApplication::translate("datasets", ": the root element is <%1>").arg(root));

    DataSet ds;
    std::shared_ptr<Level> level;
    bool rowsSeen = false;
    while (p.nextChild()) {
        if (p.isNamed(u"METADATA") && !level) {
            while (p.nextChild()) {
                // Only the first FIELDS inside METADATA is read, and later ones are skipped; every
                // PARAMS is read, so repeated PARAMS append to the same list.
                if (p.isNamed(u"FIELDS") && !level)
                    level = readFields();
                else if (p.isNamed(u"PARAMS"))
                    readParams(ds);
                else
                    p.skipElement();
            }
            if (!level)
                p.fail(kNotPacket +
                       QCoreApplication::translate("datasets", ": <METADATA> has no <FIELDS>"));
            // setFieldDefs clears the records, so it has to run before ROWDATA appends any; the
            // loop lets ROWDATA in only once level is set.
            ds.setFieldDefs(level->defs);
        } else if (p.isNamed(u"ROWDATA") && level && !rowsSeen) {
            // Outside Full mode a null dataset is passed, so rows are checked against the layout
            // but then dropped.
            readRows(*level, m_full ? &ds : nullptr, u"ROW");
            rowsSeen = true;
        } else if (!level) {
            p.fail(
                kNotPacket +
                QCoreApplication::translate("datasets", ": <%1> before <METADATA>").arg(p.name()));
        } else {
            p.fail(
                QCoreApplication::translate("datasets", "unexpected element <%1> in <DATAPACKET>")
                    .arg(p.name()));
        }
    }
    if (!level)
        p.fail(kNotPacket + QCoreApplication::translate("datasets", ": no <METADATA>"));
    p.finish();
    return ds;
}

// Builds a fresh Level from the FIELD children and skips any other element; readField calls it
// again for each nested field, so the depth of the layout follows the depth of the XML.
std::shared_ptr<Level> PacketReader::readFields()
{
    auto level = std::make_shared<Level>();
    while (p.nextChild()) {
        if (p.isNamed(u"FIELD"))
            readField(*level);
        else
            p.skipElement();
    }
    return level;
}

void PacketReader::readField(Level &level)
{
    // kMaxFields caps the field count of each level on its own and is checked before each new
    // field is added.
    if (level.defs.size() >= kMaxFields)
        p.fail(QCoreApplication::translate("datasets", "more than %1 fields").arg(kMaxFields));
    QStringView attrName, fieldName, token, sub, width, decimals;
    bool required = false, readOnly = false;
    {
        // Dropped before the next token, which reuses the reader's list.
        const QXmlStreamAttributes attrs = p.xml().attributes();
        for (const QXmlStreamAttribute &a : attrs) {
            const QStringView n = a.name();
            if (same(n, u"attrname"))
                attrName = a.value();
            else if (same(n, u"fieldname"))
                fieldName = a.value();
            else if (same(n, u"fieldtype"))
                token = a.value();
            else if (same(n, u"SUBTYPE"))
                sub = a.value();
            else if (same(n, u"WIDTH"))
                width = a.value();
            else if (same(n, u"DECIMALS"))
                decimals = a.value();
            else if (same(n, u"required"))
                required = same(a.value(), u"true");
            else if (same(n, u"readonly"))
                readOnly = same(a.value(), u"true");
        }
    }
    // attrname is required because it is the key for ROW attributes; fieldname is optional and
    // falls back to attrname.
    if (attrName.isEmpty())
        p.fail(QCoreApplication::translate("datasets", "<FIELD> without attrname"));
    TypeInfo info;
    if (!mapType(token, sub, info))
        p.fail(QCoreApplication::translate("datasets", "field '%1' has the unknown field type '%2'")
                   .arg(attrName, token));

    FieldDef def;
    def.name = fieldName.isEmpty() ? attrName.toString() : fieldName.toString();
    def.type = info.type;
    def.subType = sub.toString();
    def.required = required;
    def.readOnly = readOnly;
    // Empty text gives 0; any other text must be an integer in 0..2147483647, or the read fails
    // naming the field and the attribute.
    auto number = [&](QStringView text, const char *what) {
        qint64 v = 0;
        if (!text.isEmpty() && !parseInteger(text, 0, std::numeric_limits<qint32>::max(), v))
            p.fail(QCoreApplication::translate("datasets", "field '%1' has an invalid %2 '%3'")
                       .arg(def.name, QLatin1String(what), text));
        return int(v);
    };
    const int w = number(width, "WIDTH");
    const int d = number(decimals, "DECIMALS");
    // For the BCD kinds WIDTH is the precision and DECIMALS is both the scale and the size, e.g.
    // WIDTH 18 and DECIMALS 4 give precision 18, scale 4 and size 4.
    if (info.type == FieldType::BCD || info.type == FieldType::FMTBcd) {
        def.precision = w;
        def.scale = d;
        def.size = d;
    } else if (info.type == FieldType::WideString || info.type == FieldType::FixedWideChar) {
        // e.g. a string.uni field with WIDTH 40 gets size 20.
        def.size = w / 2; // WIDTH counts bytes of UTF-16
    } else {
        def.size = w;
    }

    Column column;
    column.attrName = attrName.toString();
    column.syntax = info.syntax;
    column.min = info.min;
    column.max = info.max;
    // Duplicates are rejected two ways: the same attrname matched exactly through the hash, or the
    // same field name ignoring case, so Name and NAME fail even when their attrnames differ.
    if (level.byAttr.contains(column.attrName))
        p.fail(QCoreApplication::translate("datasets", "field '%1' is defined twice")
                   .arg(column.attrName));
    for (const FieldDef &other : std::as_const(level.defs)) {
        if (same(other.name, def.name))
            p.fail(QCoreApplication::translate("datasets", "field '%1' is defined twice")
                       .arg(def.name));
    }

    // Only a nested field reads a child FIELDS, and only the first one; every other child of FIELD
    // is skipped.
    while (p.nextChild()) {
        if (info.type == FieldType::DataSet && p.isNamed(u"FIELDS") && !column.nested)
            column.nested = readFields();
        else
            p.skipElement();
    }
    // def.children copies the nested layout, so the parent's FieldDef also describes the child
    // table.
    if (info.type == FieldType::DataSet) {
        if (!column.nested)
            p.fail(QCoreApplication::translate("datasets", "nested field '%1' has no <FIELDS>")
                       .arg(def.name));
        def.children = column.nested->defs;
    }
    // The index is taken before the appends, so it equals the position the def and the column are
    // about to get.
    level.byAttr.insert(column.attrName, int(level.defs.size()));
    level.defs.append(def);
    level.columns.append(column);
}

// Each attribute of a PARAMS element becomes one name and value pair in ds.params, in document
// order; its child elements are skipped.
void PacketReader::readParams(DataSet &ds)
{
    {
        // Dropped before the next token, which reuses the reader's list.
        const QXmlStreamAttributes attrs = p.xml().attributes();
        for (const QXmlStreamAttribute &a : attrs)
            ds.params.append({a.name().toString(), a.value().toString()});
    }
    p.skipElement();
}

// Returns the field index for an attribute name, or -1. guess is the caller's cursor: for
// attributes A, B, C in field order each one hits guess directly, and an out-of-order attribute
// goes through the hash and moves guess to the index after the one found. Names are compared
// exactly here.
int PacketReader::columnFor(const Level &level, QStringView attr, int &guess) const
{
    // Attributes come in field order; try the next field before the hash.
    if (guess < level.columns.size() && level.columns[guess].attrName == attr)
        return guess++;
    const auto it = level.byAttr.constFind(attr.toString());
    if (it == level.byAttr.constEnd())
        return -1;
    guess = it.value() + 1;
    return it.value();
}

void PacketReader::readRows(const Level &level, DataSet *ds, QStringView rowName)
{
    while (p.nextChild()) {
        // Each child must be named exactly rowName; an element with any other name fails the read
        // instead of being skipped.
        if (p.name() != rowName)
            p.fail(QCoreApplication::translate("datasets", "unexpected element <%1>, expected <%2>")
                       .arg(p.name(), rowName));
        readRow(level, ds);
    }
}

// The ROW's attributes give the scalar values, then its child elements give the nested datasets.
// Values are converted in both modes so bad values always fail, but the record is built and stored
// only when ds is non-null.
void PacketReader::readRow(const Level &level, DataSet *ds)
{
    Record record;
    if (ds) {
        // reserve() first: resize() alone rounds the capacity up.
        record.reserve(level.defs.size());
        record.resize(level.defs.size());
    }
    // Stays 0 when the ROW has no RowState attribute.
    int rowState = 0;
    int guess = 0;
    {
        // Dropped before the next token, which reuses the reader's list.
        const QXmlStreamAttributes attrs = p.xml().attributes();
        for (const QXmlStreamAttribute &a : attrs) {
            const int index = columnFor(level, a.name(), guess);
            if (index < 0) {
                // RowState counts only when no field uses that attrname, because columnFor is
                // tried first.
                if (a.name() == u"RowState") {
                    qint64 state = 0;
                    if (!parseInteger(a.value(), 0, 0xFFFF, state))
                        p.fail(QCoreApplication::translate("datasets", "invalid RowState '%1'")
                                   .arg(a.value()));
                    rowState = int(state);
                }
                continue; // attributes of no field are ignored
            }
            const Column &column = level.columns[index];
            // An attribute for a nested field is ignored, since its rows come from child elements.
            if (column.syntax == Syntax::Nested)
                continue;
            QVariant value = convert(column, a.value(), level.defs[index].name);
            if (ds)
                record[index] = std::move(value);
        }
    }

    // Nested datasets: <attrname><ROWattrname .../>...</attrname>
    while (p.nextChild()) {
        // The cursor starts at 0 for each child element, so only a match on the first column skips
        // the hash lookup.
        int g = 0;
        const int index = columnFor(level, p.name(), g);
        if (index < 0 || level.columns[index].syntax != Syntax::Nested) {
            p.skipElement();
            continue;
        }
        const Column &column = level.columns[index];
        DataSet nested;
        nested.setFieldDefs(column.nested->defs);
        // Nested rows are named ROW followed by the attrname, e.g. attrname Lines gives ROWLines
        // elements.
        const QString rowName = QStringLiteral("ROW") + column.attrName;
        // Without ds the nested rows are checked against the child layout but not stored.
        readRows(*column.nested, ds ? &nested : nullptr, rowName);
        if (ds)
            record[index] = QVariant::fromValue(nested);
    }

    // Before-images (1) and deleted rows (2) are not part of the current view.
    if (ds && (rowState & 3) == 0)
        ds->appendRecord(std::move(record));
}

// Text comes back only in Full mode. For any other syntax empty text is NULL, and text that does
// not parse goes to badValue with the field name.
QVariant PacketReader::convert(const Column &column, QStringView text, const QString &fieldName)
{
    const auto bad = [&] { badValue(p, text, fieldName); };
    if (column.syntax == Syntax::Text)
        return m_full ? QVariant(text.toString()) : QVariant();
    if (text.isEmpty())
        return {}; // hand-made packets write "" for a NULL number

    switch (column.syntax) {
    case Syntax::Integer:
        // The column's range from mapType is passed along, e.g. -128 and 127 for i1.
        return convertScalar(Scalar::Integer, text, {column.min, column.max, true, m_full}, p,
                             fieldName);
    case Syntax::Unsigned64:
        return convertScalar(Scalar::Unsigned64, text, {}, p, fieldName);
    case Syntax::Float:
        return convertScalar(Scalar::Float, text, {0, 0, true, m_full}, p, fieldName);
    case Syntax::Decimal:
        return convertScalar(Scalar::Decimal, text, {0, 0, true, m_full}, p, fieldName);
    case Syntax::Boolean:
        // Only TRUE or FALSE in any case are accepted; any other text, including 1 or 0, is a bad
        // value.
        if (same(text, u"TRUE"))
            return QVariant(true);
        if (same(text, u"FALSE"))
            return QVariant(false);
        bad();
        return {};
    case Syntax::Date:
        return convertScalar(Scalar::Date, text, {}, p, fieldName);
    case Syntax::Time:
    case Syntax::DateTime:
    // Example for time syntax: 10:20:30500 has the 8 characters of hh:nn:ss followed by 3
    // millisecond digits, so it gives 10:20:30.500 and pos ends at 11, the text's length.
    case Syntax::DateTimeOffset: {
        // time: hh:nn:ss[mmm]; dateTime: yyyymmdd[Thh:nn:ss[mmm]]
        QDate date;
        qsizetype pos = 0;
        if (column.syntax != Syntax::Time) {
            // The first eight characters are year, month and day; a combination QDate rejects is a
            // bad value.
            date = QDate(digitsAt(text, 0, 4), digitsAt(text, 4, 2), digitsAt(text, 6, 2));
            if (!date.isValid())
                bad();
            pos = 8;
            // A dateTime of exactly eight characters is that date at midnight; anything longer
            // needs T at position 8.
            if (pos < text.size()) {
                if (text[pos] != u'T')
                    bad();
                ++pos;
            }
        }
        QTime time(0, 0);
        if (pos < text.size() || column.syntax == Syntax::Time) {
            const int h = digitsAt(text, pos, 2), m = digitsAt(text, pos + 3, 2),
                      s = digitsAt(text, pos + 6, 2);
            if (text.size() < pos + 8 || text[pos + 2] != u':' || text[pos + 5] != u':')
                bad();
            pos += 8;
            int ms = 0;
            // Milliseconds are optional and are taken only when three more digits are present.
            if (pos + 3 <= text.size() && digitsAt(text, pos, 3) >= 0) {
                ms = digitsAt(text, pos, 3);
                pos += 3;
            }
            time = QTime(h, m, s, ms);
            if (!time.isValid())
                bad();
        }
        if (column.syntax == Syntax::Time) {
            if (pos != text.size())
                bad();
            return QVariant(time);
        }
        // The suffix is either Z or a sign with hh:mm, hours at most 14; e.g. -05:30 gives
        // (5*60+30)*60*-1 = -19800 seconds. Text with no suffix falls through and is read as UTC.
        if (column.syntax == Syntax::DateTimeOffset && pos < text.size()) {
            // [+-]hh:mm or Z
            int offset = 0;
            if (text.mid(pos) != u"Z") {
                const int h = digitsAt(text, pos + 1, 2), m = digitsAt(text, pos + 4, 2);
                if (text.size() != pos + 6 || (text[pos] != u'+' && text[pos] != u'-') ||
                    text[pos + 3] != u':' || h < 0 || m < 0 || h > 14 || m > 59)
                    bad();
                offset = (h * 60 + m) * 60 * (text[pos] == u'-' ? -1 : 1);
            }
            return QVariant(QDateTime(date, time, Qt::OffsetFromUTC, offset));
        }
        if (pos != text.size())
            bad();
        // dateTime, SQLdateTime and offset values without a suffix all become UTC QDateTime
        // values.
        return QVariant(QDateTime(date, time, Qt::UTC));
    }
    case Syntax::Base64: {
        QByteArray bytes;
        // Outside Full mode no output buffer is passed, so the text is only checked.
        if (!decodeBase64(text, m_full ? &bytes : nullptr))
            bad();
        return m_full ? QVariant(bytes) : QVariant();
    }
    case Syntax::Text:
    case Syntax::Nested:
        break;
    }
    return {};
}

// The input must sniff as XML. The first parse reads it directly; on any Error it is retried once
// as Windows-1252, but only when the input declares no encoding and its bytes are not valid UTF-8,
// and otherwise the error is rethrown. The retry converts the bytes to UTF-8 in memory and runs a
// fresh parser and reader over them.
DataSet readPacket(Input &input, LoadMode mode)
{
    const Sniffed kind = input.sniff();
    if (kind != Sniffed::Xml)
        input.fail(kNotPacket + QStringLiteral(": %1").arg(describe(kind)));
    try {
        XmlParser parser(input.device(), input.name(), kNotPacket);
        return PacketReader(parser, mode).read();
    } catch (const Error &) {
        // Packets saved without an encoding declaration hold ANSI text; when
        // the bytes are not UTF-8, read them again as Windows-1252.
        if (input.declaresEncoding())
            throw;
        const QByteArray bytes = input.readAll();
        if (isValidUtf8(bytes))
            throw;
        QBuffer utf8;
        utf8.setData(decodeWindows1252(bytes).toUtf8());
        utf8.open(QIODevice::ReadOnly);
        XmlParser parser(&utf8, input.name(), kNotPacket);
        return PacketReader(parser, mode).read();
    }
}

} // namespace

// Both entry points wrap their source in an Input; the byte form takes the name that appears in
// its error messages.
DataSet readClientDataSetXml(const QString &fileName, LoadMode mode)
{
    Input input = Input::fromFile(fileName);
    return readPacket(input, mode);
}

DataSet readClientDataSetXml(const QByteArray &bytes, const QString &nameForErrors, LoadMode mode)
{
    Input input = Input::fromBytes(bytes, nameForErrors);
    return readPacket(input, mode);
}

} // namespace datasets
