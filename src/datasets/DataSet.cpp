/*
 * Type tables and the in-memory dataset used by the readers. fieldTypeName gives a type's ft
 * identifier, fieldClass sorts types into coarse classes, and fieldTypeText gives a translated
 * label. DataSet keeps field definitions, records, a cursor and an end-of-data flag: setFieldDefs
 * clears the records and so comes before appendRecord, and open must come before first, next or
 * fieldValue, which throw on a closed dataset. displayText renders stored values as text per field
 * type with the float and decimal helpers, and pictureBytes strips an 8-byte header from some
 * blobs.
 */
#include "datasets/DataSet.h"
#include "datasets/FieldClass.h"

#include "platform/Error.h"
#include "datasets/TextCodec.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

namespace datasets {

// Identifiers keep the dataset layer's casing, e.g. ShortInt gives ftShortint; a value outside the
// enum falls past the switch to ftUnknown.
QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown:
        return QStringLiteral("ftUnknown");
    case FieldType::String:
        return QStringLiteral("ftString");
    case FieldType::WideString:
        return QStringLiteral("ftWideString");
    case FieldType::FixedChar:
        return QStringLiteral("ftFixedChar");
    case FieldType::FixedWideChar:
        return QStringLiteral("ftFixedWideChar");
    case FieldType::ShortInt:
        return QStringLiteral("ftShortint");
    case FieldType::Byte:
        return QStringLiteral("ftByte");
    case FieldType::SmallInt:
        return QStringLiteral("ftSmallint");
    case FieldType::Word:
        return QStringLiteral("ftWord");
    case FieldType::Integer:
        return QStringLiteral("ftInteger");
    case FieldType::LongWord:
        return QStringLiteral("ftLongWord");
    case FieldType::LargeInt:
        return QStringLiteral("ftLargeint");
    case FieldType::AutoInc:
        return QStringLiteral("ftAutoInc");
    case FieldType::Boolean:
        return QStringLiteral("ftBoolean");
    case FieldType::Single:
        return QStringLiteral("ftSingle");
    case FieldType::Float:
        return QStringLiteral("ftFloat");
    case FieldType::Extended:
        return QStringLiteral("ftExtended");
    case FieldType::Currency:
        return QStringLiteral("ftCurrency");
    case FieldType::BCD:
        return QStringLiteral("ftBCD");
    case FieldType::FMTBcd:
        return QStringLiteral("ftFMTBcd");
    case FieldType::Date:
        return QStringLiteral("ftDate");
    case FieldType::Time:
        return QStringLiteral("ftTime");
    case FieldType::DateTime:
        return QStringLiteral("ftDateTime");
    case FieldType::TimeStamp:
        return QStringLiteral("ftTimeStamp");
    case FieldType::Memo:
        return QStringLiteral("ftMemo");
    case FieldType::WideMemo:
        return QStringLiteral("ftWideMemo");
    case FieldType::Blob:
        return QStringLiteral("ftBlob");
    case FieldType::Graphic:
        return QStringLiteral("ftGraphic");
    case FieldType::Bytes:
        return QStringLiteral("ftBytes");
    case FieldType::VarBytes:
        return QStringLiteral("ftVarBytes");
    case FieldType::Guid:
        return QStringLiteral("ftGuid");
    case FieldType::DataSet:
        return QStringLiteral("ftDataSet");
    case FieldType::FmtMemo:
        return QStringLiteral("ftFmtMemo");
    case FieldType::ParadoxOle:
        return QStringLiteral("ftParadoxOle");
    case FieldType::DBaseOle:
        return QStringLiteral("ftDBaseOle");
    case FieldType::TypedBinary:
        return QStringLiteral("ftTypedBinary");
    case FieldType::OraBlob:
        return QStringLiteral("ftOraBlob");
    case FieldType::OraClob:
        return QStringLiteral("ftOraClob");
    case FieldType::OraInterval:
        return QStringLiteral("ftOraInterval");
    case FieldType::TimeStampOffset:
        return QStringLiteral("ftTimeStampOffset");
    }
    return QStringLiteral("ftUnknown");
}

// Unknown keeps its own class, and every type not listed, such as Guid, the blob kinds, OraClob,
// DataSet and OraInterval, falls to Other.
FieldClass fieldClass(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::FixedChar:
    case FieldType::FixedWideChar:
        return FieldClass::Text;
    case FieldType::ShortInt:
    case FieldType::Byte:
    case FieldType::SmallInt:
    case FieldType::Word:
    case FieldType::Integer:
    case FieldType::LongWord:
    case FieldType::LargeInt:
    case FieldType::AutoInc:
        return FieldClass::Integer;
    case FieldType::Single:
    case FieldType::Float:
    case FieldType::Extended:
        return FieldClass::Float;
    case FieldType::BCD:
    case FieldType::FMTBcd:
        return FieldClass::Decimal;
    case FieldType::Currency:
        return FieldClass::Currency;
    case FieldType::Boolean:
        return FieldClass::Boolean;
    case FieldType::Date:
        return FieldClass::Date;
    case FieldType::Time:
        return FieldClass::Time;
    case FieldType::DateTime:
    case FieldType::TimeStamp:
    case FieldType::TimeStampOffset:
        return FieldClass::DateTime;
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::FmtMemo:
        return FieldClass::LongText;
    case FieldType::Unknown:
        return FieldClass::Unknown;
    default:
        return FieldClass::Other;
    }
}

// Labels are translated under the FieldType context and several types share one: the seven plain
// integer types all give Integer, while AutoInc gets its own label.
QString fieldTypeText(FieldType type)
{
    switch (type) {
    case FieldType::Unknown:
        return QCoreApplication::translate("FieldType", "Unknown");
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::FixedChar:
    case FieldType::FixedWideChar:
        return QCoreApplication::translate("FieldType", "Text");
    case FieldType::ShortInt:
    case FieldType::Byte:
    case FieldType::SmallInt:
    case FieldType::Word:
    case FieldType::Integer:
    case FieldType::LongWord:
    case FieldType::LargeInt:
        return QCoreApplication::translate("FieldType", "Integer");
    case FieldType::AutoInc:
        return QCoreApplication::translate("FieldType", "Auto-increment");
    case FieldType::Boolean:
        return QCoreApplication::translate("FieldType", "Boolean");
    case FieldType::Single:
    case FieldType::Float:
    case FieldType::Extended:
        return QCoreApplication::translate("FieldType", "Number");
    case FieldType::Currency:
        return QCoreApplication::translate("FieldType", "Currency");
    case FieldType::BCD:
    case FieldType::FMTBcd:
        return QCoreApplication::translate("FieldType", "Decimal");
    case FieldType::Date:
        return QCoreApplication::translate("FieldType", "Date");
    case FieldType::Time:
        return QCoreApplication::translate("FieldType", "Time");
    case FieldType::DateTime:
    case FieldType::TimeStamp:
    case FieldType::TimeStampOffset:
        return QCoreApplication::translate("FieldType", "Date and time");
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::FmtMemo:
    case FieldType::OraClob:
        return QCoreApplication::translate("FieldType", "Long text");
    case FieldType::Blob:
    case FieldType::Bytes:
    case FieldType::VarBytes:
    case FieldType::TypedBinary:
    case FieldType::OraBlob:
    case FieldType::ParadoxOle:
    case FieldType::DBaseOle:
        return QCoreApplication::translate("FieldType", "Binary");
    case FieldType::Graphic:
        return QCoreApplication::translate("FieldType", "Image");
    case FieldType::Guid:
        return QCoreApplication::translate("FieldType", "Identifier (GUID)");
    case FieldType::DataSet:
        return QCoreApplication::translate("FieldType", "Nested table");
    case FieldType::OraInterval:
        return QCoreApplication::translate("FieldType", "Interval");
    }
    return QCoreApplication::translate("FieldType", "Unknown");
}

// Replaces the layout, drops every record and leaves the cursor at end-of-data; m_active is
// untouched, so an open dataset stays open but empty.
void DataSet::setFieldDefs(const QList<FieldDef> &defs)
{
    m_fieldDefs = defs;
    m_records.clear();
    m_cursor = 0;
    m_eof = true;
}

// Linear search ignoring case; the first match wins, and -1 means no field has that name.
int DataSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fieldDefs.size(); ++i) {
        if (m_fieldDefs.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DataSet::appendRecord(Record record)
{
    // Each record is fitted to the field count: a short one is padded with invalid QVariants,
    // which read as NULL, and a long one is cut.
    record.resize(m_fieldDefs.size());
    const bool wasEmpty = m_records.isEmpty();
    m_records.append(std::move(record));
    // Only the first record moves the cursor onto itself and clears end-of-data; later appends
    // leave the cursor where it is.
    if (wasEmpty) {
        m_cursor = 0;
        m_eof = false;
    }
}

// Keeps the field definitions and the open state and drops only the rows.
void DataSet::emptyDataSet()
{
    m_records.clear();
    m_cursor = 0;
    m_eof = true;
}

void DataSet::open()
{
    m_active = true;
    // m_active is set first because first() throws on a closed dataset.
    first();
}

void DataSet::close()
{
    m_active = false;
    m_cursor = 0;
    m_eof = true;
}

static void requireActive(bool active)
{
    if (!active)
        throw Error(QCoreApplication::translate(
            "datasets", "Cannot perform this operation on a closed dataset"));
}

void DataSet::first()
{
    // On an empty dataset the cursor stays at 0 and eof is set at once.
    requireActive(m_active);
    m_cursor = 0;
    m_eof = m_records.isEmpty();
}

// As in the dataset layer, moving past the last record sets the end-of-data
// flag and leaves the last record current.
void DataSet::next()
{
    requireActive(m_active);
    // e.g. with 3 records and the cursor on index 2, next sets eof and the cursor stays on 2.
    if (m_cursor + 1 < m_records.size())
        ++m_cursor;
    else
        m_eof = true;
}

// Never throws: a closed or empty dataset simply reports end of data.
bool DataSet::eof() const
{
    return !m_active || m_eof || m_records.isEmpty();
}

int DataSet::requireField(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw Error(QCoreApplication::translate("datasets", "Field '%1' not found").arg(name));
    return index;
}

QVariant DataSet::fieldValue(const QString &name) const
{
    // The name is checked before the open state, so an unknown field throws not found even on a
    // closed dataset; an open but empty dataset gives an invalid QVariant.
    const int index = requireField(name);
    requireActive(m_active);
    if (m_records.isEmpty())
        return {};
    return m_records.at(m_cursor).value(index);
}

QString DataSet::fieldAsString(const QString &name) const
{
    const int index = requireField(name);
    // The field is looked up here for its definition and again inside fieldValue, so a missing
    // field throws before any value is read.
    return displayText(m_fieldDefs.at(index), fieldValue(name));
}

// --- text rendering -------------------------------------------------------

// Shortest text with at most `precision` significant digits, as the dataset
// layer's general float format writes it.
static QString floatText(double value, int precision)
{
    // NaN, infinities and zero are written directly, since the digit walk below expects a finite
    // non-zero value.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0)
        return QStringLiteral("0");

    // d.ddddde[+-]xx with precision digits, then strip trailing zeros.
    const QByteArray sci = QByteArray::number(value, 'e', precision - 1);
    const int ePos = sci.indexOf('e');
    const int exponent = sci.mid(ePos + 1).toInt();
    QByteArray digits;
    bool negative = false;
    for (int i = 0; i < ePos; ++i) {
        const char c = sci.at(i);
        if (c == '-')
            negative = true;
        else if (c >= '0' && c <= '9')
            digits.append(c);
    }
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);

    QByteArray out;
    if (negative)
        out.append('-');
    // Example with precision 15: 1234.5 gives the digits 12345 and exponent 3, so it prints as
    // 1234.5; 0.000012 has exponent -5 and prints as 0.000012, while 1e-6 has exponent -6 and
    // prints as 1E-6; 1e15 has exponent 15 and prints as 1E15.
    if (exponent >= precision || exponent < -5) {
        out.append(digits.at(0));
        if (digits.size() > 1) {
            out.append('.');
            out.append(digits.mid(1));
        }
        out.append('E');
        out.append(QByteArray::number(exponent));
    } else if (exponent < 0) {
        out.append("0.");
        out.append(QByteArray(-exponent - 1, '0'));
        out.append(digits);
    } else {
        const int intDigits = exponent + 1;
        if (digits.size() <= intDigits) {
            out.append(digits);
            out.append(QByteArray(intDigits - digits.size(), '0'));
        } else {
            out.append(digits.left(intDigits));
            out.append('.');
            out.append(digits.mid(intDigits));
        }
    }
    return QString::fromLatin1(out);
}

// Splits plain decimal text ("-12.340") into sign, integer and fraction
// digits; false when the text is not of that shape.
static bool splitDecimal(QStringView text, bool &negative, QString &intPart, QString &fracPart)
{
    negative = false;
    intPart.clear();
    fracPart.clear();
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool point = false;
    bool any = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // Both a point and a comma count as the decimal separator, but only one separator is
        // allowed.
        if (c == u'.' || c == u',') {
            if (point)
                return false;
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            (point ? fracPart : intPart).append(c);
            any = true;
        } else {
            return false;
        }
    }
    // A sign with no digits, or empty text, is not decimal text.
    return any;
}

// Trims trailing fraction zeros and leading integer zeros, keeping at least one integer digit, and
// drops the sign from zero; e.g. negative with 000 and 000 gives 0, and 012 with 340 gives 12.34.
static QString joinDecimal(bool negative, QString intPart, QString fracPart)
{
    while (fracPart.endsWith(u'0'))
        fracPart.chop(1);
    int lead = 0;
    while (lead < intPart.size() - 1 && intPart.at(lead) == u'0')
        ++lead;
    intPart = intPart.mid(lead);
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    const bool zero = intPart == u"0" && fracPart.isEmpty();
    QString out = (negative && !zero) ? QStringLiteral("-") : QString();
    out += intPart;
    if (!fracPart.isEmpty())
        out += u'.' + fracPart;
    return out;
}

// Decimal text rounded half away from zero to `decimals` places (-1: exact).
static QString decimalText(const QString &text, int decimals)
{
    bool negative;
    QString intPart, fracPart;
    // Text that is not plain decimal, such as exponent form, is parsed as a double, printed with
    // the wanted places (15 for exact), and handled again; text that is not a number comes back
    // unchanged.
    if (!splitDecimal(text, negative, intPart, fracPart)) {
        // Exponent form: go through a double.
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok)
            return text;
        return decimalText(QString::number(v, 'f', decimals < 0 ? 15 : decimals), decimals);
    }
    if (decimals >= 0 && fracPart.size() > decimals) {
        // The magnitude is rounded and the sign kept apart, which gives half away from zero.
        // Example: 2.71828 at 4 places sees 8 at position 4, keeps 7182 and carries to 2.7183;
        // 9.99995 turns every digit to 0, prepends 1 to give 100000, and splits into 10 and 0000,
        // which joinDecimal prints as 10.
        const bool roundUp = fracPart.at(decimals) >= u'5';
        fracPart.truncate(decimals);
        if (roundUp) {
            QString digits = intPart + fracPart;
            int i = digits.size() - 1;
            for (; i >= 0; --i) {
                if (digits[i] == u'9') {
                    digits[i] = u'0';
                } else {
                    digits[i] = QChar(digits[i].unicode() + 1);
                    break;
                }
            }
            if (i < 0)
                digits.prepend(u'1');
            intPart = digits.left(digits.size() - decimals);
            fracPart = digits.right(decimals);
        }
    }
    return joinDecimal(negative, intPart, fracPart);
}

static QString dateText(const QDate &date)
{
    // A fixed day/month/year pattern is used whatever the locale.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

static QString timeText(const QTime &time)
{
    // Milliseconds are not shown.
    return time.toString(QStringLiteral("hh:mm:ss"));
}

QString DataSet::displayText(const FieldDef &def, const QVariant &value)
{
    // A NULL value, held as an invalid QVariant, is shown as empty text.
    if (!value.isValid())
        return {};
    switch (def.type) {
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Single:
        return floatText(value.toDouble(), 7);
    case FieldType::Float:
    case FieldType::Extended:
        return floatText(value.toDouble(), 15);
    case FieldType::Currency:
    case FieldType::BCD:
        // Currency and BCD are rounded to four places, FMTBcd keeps every digit, and all of them
        // lose trailing zeros.
        return decimalText(value.toString(), 4);
    case FieldType::FMTBcd:
        return decimalText(value.toString(), -1);
    case FieldType::Date:
        return dateText(value.toDate());
    case FieldType::Time:
        return timeText(value.toTime());
    case FieldType::DateTime:
    case FieldType::TimeStamp:
    case FieldType::TimeStampOffset: {
        const QDateTime dt = value.toDateTime();
        QString text = dateText(dt.date());
        // The time is shown only when it is not exactly midnight.
        if (dt.time() != QTime(0, 0))
            text += u' ' + timeText(dt.time());
        if (def.type == FieldType::TimeStampOffset) {
            // e.g. an offset of -19800 seconds is -330 minutes and appends -05:30; a UTC value
            // appends +00:00.
            const int offset = dt.offsetFromUtc() / 60;
            text += QStringLiteral(" %1%2:%3")
                        .arg(QChar(offset < 0 ? u'-' : u'+'))
                        .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                        .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
        }
        return text;
    }
    case FieldType::DataSet:
        return QStringLiteral("(DataSet)");
    default:
        break;
    }
    // For types not handled above, bytes are read as Windows-1252 text and doubles use the
    // 15-digit float format.
    if (value.typeId() == QMetaType::QByteArray)
        return decodeWindows1252(value.toByteArray());
    if (value.typeId() == QMetaType::Double)
        return floatText(value.toDouble(), 15);
    return value.toString();
}

QByteArray pictureBytes(const QByteArray &blob)
{
    // A blob under 8 bytes has no room for the header and is returned as it is.
    if (blob.size() < 8)
        return blob;
    const auto *b = reinterpret_cast<const uchar *>(blob.constData());
    const quint16 count = quint16(b[0] | b[1] << 8);
    const quint16 kind = quint16(b[2] | b[3] << 8);
    const quint32 size =
        quint32(b[4]) | quint32(b[5]) << 8 | quint32(b[6]) << 16 | quint32(b[7]) << 24;
    // The header is three little-endian numbers; the blob is cut only when the count is 1, the
    // kind is 0x0100 and the size equals the bytes after the header. e.g. a 108-byte blob starting
    // 01 00 00 01 64 00 00 00 has size 100 and yields its last 100 bytes; any other blob is
    // returned unchanged.
    if (count == 1 && kind == 0x0100 && qint64(size) == qint64(blob.size()) - 8)
        return blob.mid(8);
    return blob;
}

} // namespace datasets
