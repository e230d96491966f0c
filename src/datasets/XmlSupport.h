#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

// Shared plumbing of the two XML dataset readers: input, bounded parsing,
// error messages and the value syntaxes both formats use.
namespace datasets::detail {

constexpr qint64 kMaxFileBytes = qint64(256) << 20;
constexpr int kMaxDepth = 100;
constexpr int kMaxFields = 1000;
// QXmlStreamReader checks an element's attributes for duplicates in time
// quadratic in their number, so elements with more are refused before parsing.
constexpr int kMaxAttributes = 1024;

// What a file's first bytes show, before any XML parsing.
enum class Sniffed {
    Xml,
    Empty,
    BinaryClientDataSet,
    FireDacBinary,
    FpcBinary,
    Json,
    NotXml,
};

// The bytes of one dataset file: a file on disk or bytes in memory.
class Input
{
public:
    static Input fromFile(const QString &fileName);
    static Input fromBytes(const QByteArray &bytes, const QString &name);

    const QString &name() const { return m_name; }
    QIODevice *device() { return m_device.get(); }
    // Up to the first 512 bytes.
    const QByteArray &head() const { return m_head; }
    // The whole content (reads the file again from its start).
    QByteArray readAll();
    Sniffed sniff() const;
    // True when the head starts with a byte-order mark or an XML declaration
    // naming an encoding.
    bool declaresEncoding() const;
    // Rewinds the device for a second parse.
    void rewind();

    [[noreturn]] void fail(const QString &message) const;

private:
    QString m_name;
    QByteArray m_head;
    std::unique_ptr<QIODevice> m_device;
};

// Short description of a sniffed non-XML kind, for error messages.
QString describe(Sniffed kind);

// Passes a device's bytes through, and stops (reporting an error) at the
// first start tag with more than kMaxAttributes attributes.
class AttributeGuard : public QIODevice
{
public:
    explicit AttributeGuard(QIODevice *source);
    bool isSequential() const override { return true; }
    bool tripped() const { return m_tripped; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    enum class State { Text, Open, Bang, Tag, Quoted, EndTag, Comment, CData, Pi, Decl };
    // Bytes of `data` that may be passed on (all, unless the guard trips).
    qint64 scan(const char *data, qint64 size);

    QIODevice *m_source;
    State m_state = State::Text;
    char m_quote = 0;
    int m_matched = 0;
    int m_attributes = 0;
    int m_declDepth = 0;
    bool m_tripped = false;
};

// QXmlStreamReader with depth and size bounds, DTD refusal and errors that
// name the file and line.
class XmlParser
{
public:
    // `notFormat` ("not ... storage") leads every error met before the root
    // element is known. `device` must stay open while the parser lives.
    XmlParser(QIODevice *device, const QString &name, const QString &notFormat);

    QXmlStreamReader &xml() { return m_xml; }
    const QString &fileName() const { return m_name; }
    qint64 line() const { return m_xml.lineNumber(); }

    [[noreturn]] void fail(const QString &message) const;

    // Reads up to the root element and returns its name; refuses document
    // type declarations and anything but markup before the root.
    QString readRoot();
    // Moves to the next child of the current element: true at its start,
    // false at the end of the current element. Skips whitespace, comments
    // and processing instructions; other text fails.
    bool nextChild();
    // Skips the rest of the current element (any content).
    void skipElement();
    // Passes the text content of the current element to `feed`, piece by
    // piece, until `feed` returns false; child elements fail.
    void readText(const std::function<bool(QStringView)> &feed);
    // After the root element: only whitespace, comments and processing
    // instructions may follow.
    void finish();

    QStringView name() const { return m_xml.name(); }
    bool isNamed(QStringView expected) const;

private:
    void readToken();

    AttributeGuard m_guard;
    QXmlStreamReader m_xml;
    QString m_name;
    QString m_notFormat;
    bool m_beforeRoot = true;
    int m_depth = 0;
};

[[noreturn]] void badValue(const XmlParser &parser, QStringView text, const QString &fieldName);

// Value syntaxes. Each returns false when the text does not match.
bool parseInteger(QStringView text, qint64 min, qint64 max, qint64 &out);
bool parseUnsigned64(QStringView text, quint64 &out);
// Decimal number with '.' (or ',' when allowComma) and an optional exponent.
bool parseFloat(QStringView text, bool allowComma, double &out);
// Plain or exponent decimal text; `out` gets it with '.' as separator.
bool parseDecimalText(QStringView text, bool allowComma, QString *out);
// `count` digits at `pos` as a number, or -1.
int digitsAt(QStringView text, qsizetype pos, int count);
// The scalars both formats write alike: integers within [min, max],
// unsigned 64-bit, floats, decimals (kept as text, only when `keepText`) and
// dates as yyyymmdd. Raises badValue when the text does not match.
enum class Scalar { Integer, Unsigned64, Float, Decimal, Date };
struct ScalarRules
{
    qint64 min = 0;
    qint64 max = 0;
    bool allowComma = false;
    bool keepText = true;
};
QVariant convertScalar(Scalar kind, QStringView text, const ScalarRules &rules,
                       const XmlParser &parser, const QString &fieldName);
bool decodeBase64(QStringView text, QByteArray *out);
// `size` (optional) gets the number of bytes, also when `out` is null.
bool decodeHex(QStringView text, QByteArray *out, qsizetype *size = nullptr);

// Hex digits fed in pieces (whitespace allowed between them).
class HexDecoder
{
public:
    explicit HexDecoder(bool keepBytes) : m_keep(keepBytes) {}
    bool feed(QStringView text);
    bool complete() const { return m_high < 0; }

    QByteArray bytes; // when kept
    qsizetype size = 0;

private:
    bool m_keep;
    int m_high = -1;
    char *m_dst = nullptr;
};

} // namespace datasets::detail
