/*
 * Decodes single-byte and UTF-16 text, wraps dataset input and reads XML within fixed limits.
 * Input opens a file or a byte array, refuses anything above kMaxFileBytes and keeps the first 512
 * bytes, so that sniff and declaresEncoding can classify the content without parsing. XmlParser
 * reads the input device through an AttributeGuard, a pass-through QIODevice whose small lexer
 * cuts the stream at a start tag with too many attributes before QXmlStreamReader sees it. The
 * parser expects readRoot first, then nextChild, skipElement and readText, which keep m_depth in
 * step with the nesting, and finish last. The value parsers check each scalar syntax by hand, and
 * mismatches go through badValue, which, like every fail, throws an Error naming the file.
 */
#include "datasets/XmlSupport.h"

#include <QCoreApplication>
#include <QDate>

#include "platform/Error.h"
#include "datasets/TextCodec.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace datasets {

// --- text codecs ------------------------------------------------------------

QString decodeWindows1252(const QByteArray &bytes)
{
    // 0x80..0x9F differ from Latin-1; undefined positions map to themselves.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // Each byte becomes exactly one UTF-16 unit, so the string is allocated at the byte count and
    // filled in place. Bytes outside 0x80..0x9F keep the same code point they have in Latin-1.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        dst[i] = (c >= 0x80 && c < 0xA0) ? QChar(high[c - 0x80]) : QChar(c);
    }
    return out;
}

QString decodeUtf16Le(const QByteArray &bytes)
{
    // Integer division drops an odd trailing byte: for 5 bytes, n is 2 and the fifth byte is
    // ignored.
    const qsizetype n = bytes.size() / 2;
    QString out(n, Qt::Uninitialized);
    QChar *dst = out.data();
    // In each unit the even byte is the low half and the odd byte the high half.
    for (qsizetype i = 0; i < n; ++i)
        dst[i] = QChar(char16_t(uchar(bytes[2 * i]) | uchar(bytes[2 * i + 1]) << 8));
    return out;
}

bool isValidUtf8(const QByteArray &bytes)
{
    // The decoded text is discarded, and only the decoder's error flag decides the result.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

namespace detail {

// --- input ------------------------------------------------------------------

Input Input::fromFile(const QString &fileName)
{
    // Each fail call throws, so the first failing check ends the function, and the size check only
    // runs on a file that opened.
    Input in;
    in.m_name = fileName;
    auto file = std::make_unique<QFile>(fileName);
    if (!file->exists())
        in.fail(QCoreApplication::translate("datasets", "the file does not exist"));
    if (!file->open(QIODevice::ReadOnly))
        in.fail(QCoreApplication::translate("datasets", "cannot open the file (%1)")
                    .arg(file->errorString()));
    if (file->size() > kMaxFileBytes)
        in.fail(QCoreApplication::translate("datasets", "the file is larger than %1 bytes")
                    .arg(kMaxFileBytes));
    // peek leaves the read position at the start, so the parser later reads the file from its
    // first byte even though the head was already taken.
    in.m_head = file->peek(512);
    in.m_device = std::move(file);
    return in;
}

Input Input::fromBytes(const QByteArray &bytes, const QString &name)
{
    Input in;
    in.m_name = name;
    // The size is checked before the bytes go into the buffer, with the same limit and message as
    // fromFile.
    if (bytes.size() > kMaxFileBytes)
        in.fail(QCoreApplication::translate("datasets", "the file is larger than %1 bytes")
                    .arg(kMaxFileBytes));
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    // left(512) returns the whole array when it is shorter, which matches the head that fromFile
    // gets from peek.
    in.m_head = bytes.left(512);
    in.m_device = std::move(buffer);
    return in;
}

QByteArray Input::readAll()
{
    // Seeking to 0 before reading gives the whole content whatever an earlier read consumed.
    // Seeking back afterwards leaves the device ready for a parse from the start.
    m_device->seek(0);
    QByteArray all = m_device->readAll();
    m_device->seek(0);
    return all;
}

void Input::rewind()
{
    m_device->seek(0);
}

void Input::fail(const QString &message) const
{
    // Every message is prefixed with the input's name, and the Error is always thrown, never
    // returned.
    throw Error(QStringLiteral("%1: %2").arg(m_name, message));
}

Sniffed Input::sniff() const
{
    const QByteArray &h = m_head;
    if (h.isEmpty())
        return Sniffed::Empty;
    // Binary signatures are tested first, on exact leading bytes, so a binary file is named by its
    // kind instead of being reported as non-XML.
    if (h.startsWith("\x96\x19\xE0\xBD"))
        return Sniffed::BinaryClientDataSet;
    if (h.startsWith("ADBS"))
        return Sniffed::FireDacBinary;
    if (h.startsWith("BinBufDataSet"))
        return Sniffed::FpcBinary;
    qsizetype i = 0;
    // A UTF-8 byte-order mark is stepped over so the character after it gets checked. UTF-16 marks
    // stop here, because the rest is not single-byte text.
    if (h.startsWith("\xEF\xBB\xBF"))
        i = 3;
    else if (h.startsWith("\xFF\xFE") || h.startsWith("\xFE\xFF"))
        return Sniffed::Xml; // UTF-16: left to the XML parser
    while (i < h.size() && (h[i] == ' ' || h[i] == '\t' || h[i] == '\r' || h[i] == '\n'))
        ++i;
    // Only the head is examined: if its up to 512 bytes are all whitespace, the file counts as not
    // XML even if markup follows later.
    if (i == h.size())
        return Sniffed::NotXml;
    // A leading brace or bracket is taken as JSON without further checks, and only '<' gives Xml.
    if (h[i] == '{' || h[i] == '[')
        return Sniffed::Json;
    if (h[i] != '<')
        return Sniffed::NotXml;
    return Sniffed::Xml;
}

bool Input::declaresEncoding() const
{
    // A byte-order mark fixes the encoding by itself, so it counts as declaring one.
    if (m_head.startsWith("\xEF\xBB\xBF") || m_head.startsWith("\xFF\xFE") ||
        m_head.startsWith("\xFE\xFF"))
        return true;
    if (!m_head.startsWith("<?xml"))
        return false;
    // The search for "encoding" stops at "?>" so the word in later content does not count. Without
    // "?>" in the head, the whole head is searched.
    const qsizetype end = m_head.indexOf("?>");
    return m_head.left(end < 0 ? m_head.size() : end).contains("encoding");
}

QString describe(Sniffed kind)
{
    switch (kind) {
    case Sniffed::Empty:
        return QStringLiteral("the file is empty");
    case Sniffed::BinaryClientDataSet:
        return QStringLiteral("it is a binary client dataset packet");
    case Sniffed::FireDacBinary:
        return QStringLiteral("it is FireDAC binary storage");
    case Sniffed::FpcBinary:
        return QStringLiteral("it is a binary buffered dataset");
    case Sniffed::Json:
        return QStringLiteral("it is JSON");
    case Sniffed::NotXml:
        return QStringLiteral("it is not XML");
    case Sniffed::Xml:
        break;
    }
    // Xml breaks out of the switch and reaches this return, so every enumerator gets a message.
    return QStringLiteral("it is XML");
}

// --- parser -----------------------------------------------------------------

AttributeGuard::AttributeGuard(QIODevice *source) : m_source(source)
{
    // Unbuffered means the reader's requests go straight to readData, so each chunk is scanned
    // once, before the XML reader sees it.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 AttributeGuard::readData(char *data, qint64 maxSize)
{
    // Once tripped, every later read reports an error, so the reader cannot resume past the
    // refused tag.
    if (m_tripped)
        return -1;
    const qint64 n = m_source->read(data, maxSize);
    if (n <= 0)
        return n;
    // On a tag with too many attributes, pass on only what precedes it.
    const qint64 passed = scan(data, n);
    // When the limit is crossed after some bytes of this chunk, those bytes are returned now and
    // the -1 comes on the next call. When nothing precedes it, -1 is returned at once.
    return m_tripped && passed == 0 ? -1 : passed;
}

// A light lexer: enough of XML to find start tags and count their '='
// outside quoted values, skipping comments, CDATA and processing instructions.
// Text, quoted values and CDATA are skipped with memchr.
qint64 AttributeGuard::scan(const char *data, qint64 size)
{
    // The lexer state lives in members, not locals, so a tag, quoted value or comment split
    // between chunks continues where the previous call stopped.
    const char *p = data;
    const char *const end = data + size;
    // skipTo leaves p on the wanted character, or at end when that character is absent, and
    // reports whether it was found.
    auto skipTo = [&](char wanted) {
        const void *hit = std::memchr(p, wanted, size_t(end - p));
        p = hit ? static_cast<const char *>(hit) : end;
        return hit != nullptr;
    };
    while (p < end) {
        switch (m_state) {
        case State::Text:
            if (!skipTo('<'))
                return size;
            // The '<' is consumed here, and the next character decides what kind of markup it
            // opens.
            m_state = State::Open;
            ++p;
            continue;
        case State::Quoted:
            if (!skipTo(m_quote))
                return size;
            m_state = State::Tag;
            ++p;
            continue;
        case State::Comment: // ends with "-->"
        case State::CData: { // ends with "]]>"
            // In a comment x is '-' and in CDATA it is ']'; the section ends with that character
            // twice followed by '>'.
            const char x = m_state == State::Comment ? '-' : ']';
            const char *const from = p;
            const bool found = skipTo('>');
            // Terminator characters right before p, carried across chunks.
            qint64 trailing = 0;
            // Counts at most two terminator characters directly before the '>' (or before the end
            // of the chunk), never looking back past where this step began.
            while (trailing < 2 && p - trailing > from && p[-1 - trailing] == x)
                ++trailing;
            // If the whole scanned stretch was terminator characters, the run continues the one
            // carried from the previous chunk. For example, a chunk ending in "-" stores m_matched
            // 1; a next chunk starting "->" gives trailing 1 over the whole stretch, so run =
            // min(1 + 1, 2) = 2 and the comment ends.
            const int run = trailing == p - from ? int(std::min<qint64>(m_matched + trailing, 2))
                                                 : int(trailing);
            if (!found) {
                m_matched = run;
                return size;
            }
            // A '>' without two terminator characters before it, as in "a->", is ordinary content:
            // the count restarts and scanning stays inside the section.
            m_matched = 0;
            if (run == 2)
                m_state = State::Text;
            ++p;
            continue;
        }
        default:
            break;
        }

        const char c = *p++;
        switch (m_state) {
        case State::Open:
            // Each new tag starts its attribute count at zero, and m_matched is cleared for a
            // processing instruction or comment that may follow.
            m_attributes = 0;
            m_matched = 0;
            m_state = c == '!'   ? State::Bang
                      : c == '?' ? State::Pi
                      : c == '/' ? State::EndTag
                                 : State::Tag;
            break;
        case State::Bang:
            // Only the first character after "<!" is examined: '-' starts a comment, '[' starts
            // CDATA, and anything else is a declaration such as a document type.
            m_state = c == '-' ? State::Comment : c == '[' ? State::CData : State::Decl;
            m_declDepth = 0;
            break;
        case State::Tag:
            if (c == '"' || c == '\'') {
                m_quote = c;
                m_state = State::Quoted;
            } else if (c == '=') {
                // Each '=' outside quotes counts as one attribute. The one that exceeds the limit
                // trips the guard, and only the bytes before it are passed on, so the reader sees
                // a stream that stops inside the tag.
                if (++m_attributes > kMaxAttributes) {
                    m_tripped = true;
                    return p - 1 - data;
                }
            } else if (c == '>') {
                m_state = State::Text;
            }
            break;
        case State::EndTag:
            if (c == '>')
                m_state = State::Text;
            break;
        case State::Pi: // ends with "?>"
            // m_matched records whether the previous character was '?', so "?>" ends the
            // instruction even when it is split across chunks.
            if (c == '>' && m_matched == 1)
                m_state = State::Text;
            else
                m_matched = c == '?' ? 1 : 0;
            break;
        case State::Decl: // <!DOCTYPE ... [ ... ]>
            // Brackets are counted so that a '>' inside a document type's internal subset does not
            // end the declaration.
            if (c == '[')
                ++m_declDepth;
            else if (c == ']')
                --m_declDepth;
            else if (c == '>' && m_declDepth <= 0)
                m_state = State::Text;
            break;
        default:
            break;
        }
    }
    return size;
}

// Members are built in declaration order, and m_guard is declared before m_xml, so the guard is
// constructed and opened before the reader gets it as its device.
XmlParser::XmlParser(QIODevice *device, const QString &name, const QString &notFormat)
    : m_guard(device), m_xml(&m_guard), m_name(name), m_notFormat(notFormat)
{
    // With namespace processing off, names keep their prefixes and are compared as written.
    m_xml.setNamespaceProcessing(false);
}

void XmlParser::fail(const QString &message) const
{
    // Until readRoot has found the root, every error is led by notFormat, so it says the file is
    // not of the expected format.
    const QString text = m_beforeRoot ? m_notFormat + QStringLiteral(": ") + message : message;
    throw Error(QCoreApplication::translate("datasets", "%1: line %2: %3")
                    .arg(m_name)
                    .arg(m_xml.lineNumber())
                    .arg(text));
}

void XmlParser::readToken()
{
    m_xml.readNext();
    if (m_xml.hasError()) {
        // The guard is checked first because the truncated stream it passes on makes the reader
        // report a premature end, which would otherwise be described as truncation.
        if (m_guard.tripped())
            fail(QCoreApplication::translate("datasets", "an element has more than %1 attributes")
                     .arg(kMaxAttributes));
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            fail(QCoreApplication::translate(
                "datasets", "the file ends before the document does (truncated?)"));
        fail(QCoreApplication::translate("datasets", "malformed XML: %1").arg(m_xml.errorString()));
    }
}

bool XmlParser::isNamed(QStringView expected) const
{
    const QStringView n = m_xml.name();
    // The exact comparison runs first, so only a name differing in case takes the case-insensitive
    // path.
    return n == expected || n.compare(expected, Qt::CaseInsensitive) == 0;
}

QString XmlParser::readRoot()
{
    for (;;) {
        readToken();
        switch (m_xml.tokenType()) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        // Any DTD token fails, whether or not it declares entities.
        case QXmlStreamReader::DTD:
            fail(QCoreApplication::translate(
                "datasets", "document type and entity declarations are not allowed"));
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace())
                fail(QCoreApplication::translate("datasets", "text before the root element"));
            break;
        case QXmlStreamReader::StartElement:
            // The root counts as depth 1, and nextChild, skipElement and readText adjust m_depth
            // from there.
            m_depth = 1;
            m_beforeRoot = false;
            return m_xml.name().toString();
        // Any other token, such as the end of the document or an entity reference, means no root
        // element was found.
        default:
            fail(QCoreApplication::translate("datasets", "no root element"));
        }
    }
}

bool XmlParser::nextChild()
{
    for (;;) {
        readToken();
        switch (m_xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            // After a true return the child is the current element, one level deeper. The limit
            // applies to nesting depth, not to the number of elements.
            if (++m_depth > kMaxDepth)
                fail(
                    QCoreApplication::translate("datasets", "elements nested deeper than %1 levels")
                        .arg(kMaxDepth));
            return true;
        case QXmlStreamReader::EndElement:
            // The current element's end has now been consumed, so the caller must not call
            // skipElement for it.
            --m_depth;
            return false;
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace())
                fail(QCoreApplication::translate("datasets", "unexpected text inside <%1>")
                         .arg(m_xml.name()));
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        default:
            fail(QCoreApplication::translate("datasets", "unexpected content"));
        }
    }
}

void XmlParser::skipElement()
{
    // Must be called with the current element already started. It reads until m_depth is one less
    // than now, which is that element's matching end, checking nested starts against kMaxDepth as
    // nextChild does.
    const int target = m_depth - 1;
    while (m_depth > target) {
        readToken();
        switch (m_xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            if (++m_depth > kMaxDepth)
                fail(
                    QCoreApplication::translate("datasets", "elements nested deeper than %1 levels")
                        .arg(kMaxDepth));
            break;
        case QXmlStreamReader::EndElement:
            --m_depth;
            break;
        // Reaching the end of the document before the element closes fails as truncation.
        case QXmlStreamReader::EndDocument:
            fail(QCoreApplication::translate(
                "datasets", "the file ends before the document does (truncated?)"));
        default:
            break;
        }
    }
}

void XmlParser::readText(const std::function<bool(QStringView)> &feed)
{
    // After feed declines a piece, later text is still read and dropped until the element ends, so
    // the parser ends up positioned after the element either way.
    bool accepting = true;
    for (;;) {
        readToken();
        switch (m_xml.tokenType()) {
        case QXmlStreamReader::Characters:
            if (accepting)
                accepting = feed(m_xml.text());
            break;
        case QXmlStreamReader::EndElement:
            --m_depth;
            return;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        // A child element, an entity reference or any other token fails.
        default:
            fail(QCoreApplication::translate("datasets", "unexpected content inside a value"));
        }
    }
}

void badValue(const XmlParser &parser, QStringView text, const QString &fieldName)
{
    // Only the first 40 UTF-16 units of the text are quoted, which keeps messages short for long
    // values.
    parser.fail(QCoreApplication::translate("datasets", "invalid value '%1' for field '%2'")
                    .arg(text.left(40).toString(), fieldName));
}

void XmlParser::finish()
{
    for (;;) {
        readToken();
        switch (m_xml.tokenType()) {
        // The reader reaches EndDocument only after the root element has closed, so returning here
        // means the whole document was read.
        case QXmlStreamReader::EndDocument:
            return;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            break;
        case QXmlStreamReader::Characters:
            if (m_xml.isWhitespace())
                break;
            // Non-whitespace text falls through to the same failure as any other content after the
            // root.
            [[fallthrough]];
        default:
            fail(QCoreApplication::translate("datasets", "content after the root element"));
        }
    }
}

// --- value syntaxes ---------------------------------------------------------

bool parseUnsigned64(QStringView text, quint64 &out)
{
    // An optional '+' is allowed, while '-', whitespace, a bare '+' and empty text all fail.
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'+')
        ++i;
    if (i == text.size())
        return false;
    quint64 v = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        const unsigned d = c - u'0';
        // Before each digit this keeps v * 10 + d within 64 bits. For v = 1844674407370955161, d =
        // 5 passes and yields the maximum; d = 6 fails, because (max - 6) / 10 is
        // 1844674407370955160.
        if (v > (std::numeric_limits<quint64>::max() - d) / 10)
            return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}

bool parseInteger(QStringView text, qint64 min, qint64 max, qint64 &out)
{
    bool negative = false;
    // A leading '-' is stripped before the magnitude is parsed. "-+5" fails, whereas "+5" is
    // accepted by parseUnsigned64.
    if (!text.isEmpty() && text[0] == u'-') {
        negative = true;
        text = text.mid(1);
        if (!text.isEmpty() && text[0] == u'+')
            return false;
    }
    quint64 magnitude;
    if (!parseUnsigned64(text, magnitude))
        return false;
    if (negative) {
        // A negative magnitude may reach 2^63. "-9223372036854775808" maps directly to the minimum
        // qint64, since negating 2^63 as a qint64 would overflow.
        if (magnitude > quint64(std::numeric_limits<qint64>::max()) + 1)
            return false;
        out = magnitude == quint64(std::numeric_limits<qint64>::max()) + 1
                  ? std::numeric_limits<qint64>::min()
                  : -qint64(magnitude);
    } else {
        if (magnitude > quint64(std::numeric_limits<qint64>::max()))
            return false;
        out = qint64(magnitude);
    }
    // The range check comes last, so "-0" gives 0 and is tested against min like any other value.
    return out >= min && out <= max;
}

// Checks [sign] digits [sep digits] [e [sign] digits]; at least one digit in
// the mantissa. Returns the position of the separator or -1.
static bool checkDecimal(QStringView text, bool allowComma, qsizetype *separator)
{
    // The separator may stand first or last, as in ".5" or "5.", but "." alone has no digit and
    // fails. A second separator ends the mantissa and then fails because it is not an exponent.
    qsizetype i = 0;
    *separator = -1;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if ((c == u'.' || (allowComma && c == u',')) && *separator < 0) {
            *separator = i;
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    if (i == text.size())
        return true;
    // Only an exponent may follow the mantissa, and it needs at least one digit, so "1e" and "1e+"
    // fail.
    if (text[i] != u'e' && text[i] != u'E')
        return false;
    ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

bool parseFloat(QStringView text, bool allowComma, double &out)
{
    // The general float format writes these for non-finite values.
    if (text == u"NAN") {
        // Only these exact uppercase spellings are accepted; "+INF" or "nan" go on to checkDecimal
        // and fail there.
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (text == u"INF" || text == u"-INF") {
        out = text[0] == u'-' ? -std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::infinity();
        return true;
    }
    qsizetype separator;
    if (!checkDecimal(text, allowComma, &separator))
        return false;
    bool ok = false;
    if (separator >= 0 && text[separator] == u',') {
        QString copy = text.toString();
        copy[separator] = u'.';
        out = copy.toDouble(&ok);
    } else {
        out = text.toDouble(&ok);
    }
    // Text that matches the syntax but overflows, such as "1e400", is refused instead of becoming
    // infinite.
    return ok && std::isfinite(out);
}

bool parseDecimalText(QStringView text, bool allowComma, QString *out)
{
    qsizetype separator;
    if (!checkDecimal(text, allowComma, &separator))
        return false;
    // With a null out, the text is only validated.
    if (out) {
        *out = text.toString();
        if (separator >= 0)
            (*out)[separator] = u'.';
    }
    return true;
}

QVariant convertScalar(Scalar kind, QStringView text, const ScalarRules &rules,
                       const XmlParser &parser, const QString &fieldName)
{
    // badValue throws, so after bad() no return statement runs with an unparsed value.
    const auto bad = [&] { badValue(parser, text, fieldName); };
    switch (kind) {
    case Scalar::Integer: {
        qint64 v = 0;
        if (!parseInteger(text, rules.min, rules.max, v))
            bad();
        return QVariant(v);
    }
    case Scalar::Unsigned64: {
        quint64 v = 0;
        if (!parseUnsigned64(text, v))
            bad();
        // Values that fit in qint64 are stored as qint64, so only values above its maximum come
        // back as quint64.
        if (v <= quint64(std::numeric_limits<qint64>::max()))
            return QVariant(qint64(v));
        return QVariant(v);
    }
    case Scalar::Float: {
        double v = 0;
        if (!parseFloat(text, rules.allowComma, v))
            bad();
        return QVariant(v);
    }
    case Scalar::Decimal: {
        QString v;
        if (!parseDecimalText(text, rules.allowComma, rules.keepText ? &v : nullptr))
            bad();
        // With keepText false, the text is validated and a null QVariant is returned.
        return rules.keepText ? QVariant(v) : QVariant();
    }
    case Scalar::Date: {
        // digitsAt gives -1 for a missing or non-digit part, which makes the QDate invalid. The
        // length check rejects extra characters, and a month of 13 or a day past the month's end
        // is also invalid.
        const QDate d(digitsAt(text, 0, 4), digitsAt(text, 4, 2), digitsAt(text, 6, 2));
        if (text.size() != 8 || !d.isValid())
            bad();
        return QVariant(d);
    }
    }
    // All five kinds return inside the switch, so this is reached only for a value outside the
    // enumeration.
    return {};
}

int digitsAt(QStringView text, qsizetype pos, int count)
{
    // A negative pos, or pos + count beyond the text, gives -1 without reading anything.
    if (pos < 0 || pos + count > text.size())
        return -1;
    int v = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[pos + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

static inline bool isXmlSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

static inline int base64Value(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

bool decodeBase64(QStringView text, QByteArray *out)
{
    char *dst = nullptr;
    if (out) {
        // Three bytes per four characters, plus three spare, bound the output, because whitespace
        // and padding only lower the count. The array is truncated to the bytes actually written.
        out->resize(text.size() / 4 * 3 + 3);
        dst = out->data();
    }
    qsizetype written = 0;
    quint32 acc = 0;
    int bits = 0;
    int padding = 0;
    qsizetype symbols = 0;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (isXmlSpace(c))
            continue;
        // Padding counts as a symbol for the length check but carries no bits.
        if (c == u'=') {
            ++padding;
            ++symbols;
            continue;
        }
        const int v = base64Value(c);
        // A data symbol after any '=' fails, so padding can only end the text.
        if (v < 0 || padding > 0)
            return false;
        ++symbols;
        // Only the low bits of acc are ever extracted, and bits drops below 8 after each byte, so
        // older bits shifted past 32 do not matter.
        acc = (acc << 6) | quint32(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            if (dst)
                dst[written] = char((acc >> bits) & 0xFF);
            ++written;
        }
    }
    if (out)
        out->truncate(written);
    // Padding must be at most two and must make the symbol count a multiple of four, while
    // unpadded text is accepted. Two data symbols give 12 bits, which is one byte with 4 bits left
    // over and is accepted; a single symbol gives only 6 bits and fails.
    if (padding > 2 || (padding > 0 && symbols % 4 != 0))
        return false;
    // Leftover bits must be a partial group (2 or 3 symbols), never 1.
    return (symbols - padding) % 4 != 1;
}

static inline int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

bool HexDecoder::feed(QStringView text)
{
    // When bytes are kept, room is added for this piece: one byte per two characters, plus one for
    // a digit carried over from the previous piece. m_dst then points to the first new byte.
    if (m_keep) {
        const qsizetype at = bytes.size();
        bytes.resize(at + text.size() / 2 + 1);
        m_dst = bytes.data() + at;
    }
    char *dst = m_dst;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (isXmlSpace(c))
            continue;
        const int v = hexValue(c);
        if (v < 0)
            return false;
        // m_high holds a digit waiting for its partner, across pieces and across whitespace
        // between the two digits of a byte.
        if (m_high < 0) {
            m_high = v;
        } else {
            if (dst)
                *dst++ = char(m_high << 4 | v);
            ++size;
            m_high = -1;
        }
    }
    // The spare room is cut back to the bytes decoded; without keeping, only size counts them.
    if (m_keep)
        bytes.truncate(size);
    return true;
}

bool decodeHex(QStringView text, QByteArray *out, qsizetype *size)
{
    HexDecoder decoder(out != nullptr);
    // complete() is false when an odd digit is left pending, so an odd number of digits fails. out
    // and size are filled even when decoding fails.
    const bool ok = decoder.feed(text) && decoder.complete();
    if (out)
        *out = decoder.bytes;
    if (size)
        *size = decoder.size;
    return ok;
}

} // namespace detail
} // namespace datasets
