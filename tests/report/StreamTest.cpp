// Reader and writer behaviour on small hand-made streams.
#include "report/StreamIO.h"

#include "platform/Error.h"

#include <QFile>

#include <limits>

#include <gtest/gtest.h>

using namespace report;

namespace {

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(VORN_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    // Same helper as in the report tests, but a missing file is reported with its name.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// One object holding a value of every type the format has.
std::unique_ptr<Object> everyValueType()
{
    auto o = std::make_unique<Object>("TppLabel", "ppLabel1");
    auto add = [&](const char *name, Value v) { o->properties.push_back({name, std::move(v)}); };
    // The integer values need one, two, four and eight bytes. WideInt forces Int32 for 7, a value
    // that would fit in one byte, so its type must survive on its own.
    add("I8", Value::integer(-5));
    add("I16", Value::integer(1000));
    add("I32", Value::integer(297000));
    add("I64", Value::integer(Q_INT64_C(5000000000)));
    add("WideInt", Value::integer(7, ValueType::Int32));
    add("Ext", Value::extended(0.75));
    add("Single", Value::single(1.5f));
    add("Double", Value::doubleValue(0.1));
    add("Date", Value::date(45000.25));
    // A currency of -123456 is written in text as -12.3456c, the stored value divided by 10000.
    add("Currency", Value::currency(-123456));
    add("Ascii", Value::string(QStringLiteral("it's")));
    // Three hundred characters is more than a 255-byte string can hold.
    add("Long", Value::string(QString(300, u'x')));
    add("Utf8", Value::string(QStringLiteral("Per\u00edodo")));
    add("Wide", Value::string(QStringLiteral("\u0e17\u0e14")));
    add("WideAscii", Value::string(QStringLiteral("ascii"), ValueType::WString));
    add("Ident", Value::ident("clBlack"));
    add("IdentTrue", Value::ident("True"));
    add("Yes", Value::boolean(true));
    add("No", Value::boolean(false));
    add("Nothing", Value::nil());
    add("Null", Value());
    add("Bin", Value::binary(QByteArray(100, '\x7f')));
    add("Set", Value::set({"fsBold", "fsItalic"}));
    add("EmptySet", Value::set({}));
    add("List",
        Value::list({Value::string(QStringLiteral("a")), Value::integer(1), Value::list({})}));
    // One collection item has a null index and one has index 1, so both the indexed and the
    // unindexed item syntax are exercised.
    add("Coll", Value::collection({CollectionItem{Value(), {{"Width", Value::integer(3)}}},
                                   CollectionItem{Value::integer(1), {}}}));
    auto child = std::make_unique<Object>("TppShape", "");
    // The child has no name and carries Inherited and ChildPos with position 2, which the text
    // writes as "inherited TppShape [2]".
    child->flags = ObjectFlag::Inherited | ObjectFlag::ChildPos;
    child->childPos = Value::integer(2);
    o->appendChild(std::move(child));
    return o;
}

} // namespace

TEST(Stream, EveryValueTypeSurvivesBothForms)
{
    const auto o = everyValueType();
    const QByteArray binary = writeBinary(*o);
    const auto fromBinary = readBinary(binary);
    EXPECT_TRUE(*fromBinary == *o);

    // The text must read back to an equal tree and write the same binary, so every type code has
    // to survive. WideInt, Double, WString and the Ident True are cast; -5 is plain; 237 is the
    // code of í in "Período".
    const QByteArray text = writeText(*o);
    const auto fromText = readText(text);
    EXPECT_TRUE(*fromText == *o) << text.constData();
    EXPECT_EQ(writeBinary(*fromText), binary);

    // Values whose type the plain text would lose are written as casts; the
    // others keep the product's layout.
    for (const char *line :
         {"I8 = -5\r\n", "WideInt = Int32(7)\r\n", "Double = Double(0.1)\r\n",
          "WideAscii = WString('ascii')\r\n", "IdentTrue = Ident('True')\r\n",
          "Currency = -12.3456c\r\n", "Single = 1.5s\r\n", "Ext = 0.750000000000000000\r\n",
          "Utf8 = 'Per'#237'odo'\r\n", "Set = [fsBold, fsItalic]\r\n",
          "object ppLabel1: TppLabel\r\n", "inherited TppShape [2]\r\n"})
        EXPECT_TRUE(text.contains(line)) << line;
}

TEST(Stream, StringsGetTheKindTheProductWrites)
{
    const struct
    {
        QString text;
        ValueType type;
    } cases[] = {
        {QStringLiteral("Arial"), ValueType::String},
        {QString(255, u'a'), ValueType::String},
        {QString(256, u'a'), ValueType::LString},
        {QStringLiteral("Per\u00edodo"), ValueType::Utf8String},
        {QStringLiteral("\u00c0"), ValueType::WString}, // 2 bytes either way
        {QStringLiteral("\u0e23\u0e32\u0e22"), ValueType::WString},
        {QStringLiteral("\u4e2d\u6587"), ValueType::WString},
    };
    for (const auto &c : cases) {
        // Byte counts behind the expected kinds: "Período" is 8 bytes in UTF-8 and 14 in UTF-16.
        // The Thai text is 9 and 6. À is 2 and 2. Plain ASCII up to 255 characters stays String,
        // and 256 characters become LString.
        const Value v = Value::string(c.text);
        EXPECT_EQ(v.type(), c.type) << c.text.toStdString();
        EXPECT_EQ(v.toString(), c.text);
    }
}

TEST(Stream, ReadsTheProductsTextSyntax)
{
    const auto o = readText(fixture("syntax.txt"));
    EXPECT_EQ(o->className, "TppReport");
    EXPECT_EQ(o->name, "");
    EXPECT_EQ(o->value("Hex").toInteger(), 255);
    EXPECT_EQ(o->value("Neg").toInteger(), -40000);
    // -40000 does not fit in 16 bits, so the reader gives it Int32.
    EXPECT_EQ(o->value("Neg").type(), ValueType::Int32);
    EXPECT_EQ(o->value("Joined").toString(), QStringLiteral("AB\r\nline two, it's"));
    EXPECT_EQ(o->value("Joined").type(), ValueType::String);
    EXPECT_EQ(o->value("Accent").toString(), QStringLiteral("MUNIC\u00cdPIO"));
    EXPECT_EQ(o->value("Accent").type(), ValueType::Utf8String);
    EXPECT_EQ(o->value("Pipe").type(), ValueType::Ident);
    // An identifier may contain a dot, as in a form-qualified pipeline name, and keeps its bytes
    // as written.
    EXPECT_EQ(o->value("Pipe").bytes(), "frmX.ppDBPipeline1");
    EXPECT_EQ(o->value("Nothing").type(), ValueType::Nil);
    EXPECT_EQ(o->value("Single").type(), ValueType::Single);
    EXPECT_EQ(o->value("Money").toInteger(), 15000);
    EXPECT_EQ(o->value("When").type(), ValueType::Date);
    EXPECT_EQ(o->value("Weight").toDouble(), 0.75);
    EXPECT_EQ(o->value("Lines.Strings").items().size(), 2u);
    EXPECT_EQ(o->value("Data").bytes(), QByteArray::fromHex("0A0B0C0D"));
    const auto &items = o->value("Columns").collectionItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].index.isNull());
    EXPECT_EQ(items[1].index.toInteger(), 3);
    EXPECT_EQ(items[1].properties.at(0).name, "Width");
    ASSERT_EQ(o->childCount(), 2);
    EXPECT_EQ(o->child(0)->flags, ObjectFlag::Inherited | ObjectFlag::ChildPos);
    EXPECT_EQ(o->child(0)->childPos.toInteger(), 5);
    EXPECT_EQ(o->child(1)->flags, ObjectFlag::Inline);
    EXPECT_EQ(o->child(1)->childCount(), 1);
}

TEST(Stream, ReadsSeveralObjectsForTheClipboard)
{
    const QByteArray text = "object ppLabel1: TppLabel\n  Caption = 'a'\nend\n"
                            "object ppLine1: TppLine\nend\n";
    // readTextObjects accepts several objects one after another, while readText must throw on the
    // same text.
    const auto objects = readTextObjects(text);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]->name, "ppLine1");
    EXPECT_THROW(readText(text), Error); // one object only
}

TEST(Stream, DetectsTheForm)
{
    EXPECT_EQ(detectFormat("TPF0\x09TppReport"), StreamFormat::Binary);
    // A UTF-8 byte order mark and leading spaces are passed over, and the next line shows a
    // leading CR LF and an upper-case keyword are accepted too.
    EXPECT_EQ(detectFormat("\xEF\xBB\xBF  object A: TppReport"), StreamFormat::Text);
    EXPECT_EQ(detectFormat("\r\nINHERITED A: TppReport"), StreamFormat::Text);
    // The empty input, a short signature, a keyword with no space after it, XML and a zip
    // signature must all throw rather than be guessed at.
    for (const char *bad : {"", "TPF", "objectA: T", "<?xml version", "PK\x03\x04"})
        EXPECT_THROW(detectFormat(bad), Error) << bad;
}

TEST(Stream, DamagedInputEndsInAnError)
{
    const QByteArray good = writeBinary(*everyValueType());
    // Every truncation of a valid stream fails cleanly.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_THROW(readBinary(good.left(n)), Error) << "length " << n;
    EXPECT_NO_THROW(readBinary(good));

    // The size 19 is given explicitly because the literal holds a zero byte, which would end it as
    // a C string. Each case appends its own bytes to this header.
    QByteArray header("TPF0\x08TppLabel\x00\x04"
                      "Data",
                      19);
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"huge binary length", header + QByteArray("\x0A\xFF\xFF\xFF\x7F", 5)},
        {"negative length", header + QByteArray("\x0C\x00\x00\x00\x80", 5)},
        {"huge wide string", header + QByteArray("\x12\xFF\xFF\xFF\x3F"
                                                 "ab",
                                                 7)},
        {"unknown type", header + QByteArray("\x30\x00\x00\x00", 4)},
        {"deep lists", header + QByteArray(100000, '\x01')},
        {"bytes after the end", good + "x"},
        {"no class name", QByteArray("TPF0\x00\x00\x00\x00", 8)},
    };
    // Length fields too large or negative, an unknown type, 100000 bytes of nesting, trailing
    // bytes and an empty class must each end in an Error.
    for (const auto &c : cases)
        EXPECT_THROW(readBinary(c.bytes), Error) << c.what;

    // Unclosed parentheses, an unterminated string, an exponent out of range, a brace value, a
    // cast out of range, a missing name, a missing end and trailing text must each be refused.
    for (const char *text : {"object A: T\n X = (((((", "object A: T\n X = 'abc\nend",
                             "object A: T\n X = 1e99999\nend", "object A: T\n X = {ABC}\nend",
                             "object A: T\n X = Int8(300)\nend", "object A: T\n = 1\nend",
                             "object A: T\n X = 1\n", "object A: T\nend\ngarbage"})
        EXPECT_THROW(readText(text), Error) << text;
    // The 100000 open parentheses must end in an Error, not exhaust the stack.
    EXPECT_THROW(readText("object A: T\n X = " + QByteArray(100000, '(')), Error);
}

// A stream that lacks only the file's closing 0x00 was cut short: it is
// refused as truncated, not read as whole.
TEST(Stream, AMissingFinalEndMarkerIsATruncation)
{
    // The bare root's 25 bytes are four for the signature, 1 + 9 for the class, 1 + 7 for the name
    // and three zeros.
    const struct
    {
        const char *what;
        QByteArray whole;
    } cases[] = {
        {"every value type", writeBinary(*everyValueType())},
        {"prefixed child", fixture("empty-prefix.rtm")},
        {"bare root", QByteArray("TPF0\x09TppReport\x07ppRep01\x00\x00\x00", 25)},
    };
    for (const auto &c : cases) {
        ASSERT_NO_THROW(readBinary(c.whole)) << c.what;
        // Only the last byte is removed, so the rest of the stream is intact.
        const QByteArray cut = c.whole.left(c.whole.size() - 1);
        try {
            readBinary(cut);
            ADD_FAILURE() << c.what << ": read as whole";
        } catch (const Error &e) {
            // The message must give the offset where input ran out, equal to the cut length.
            EXPECT_TRUE(e.message().contains(QStringLiteral("at byte %1").arg(cut.size())))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("ends too early")))
                << e.message().toStdString();
        }
        // readStream, which detects the format first, must refuse the cut stream the same way.
        EXPECT_THROW(readStream(cut), Error) << c.what;
    }
}

// A prefix byte without flags (0xF0) is kept: the bytes write back as read.
TEST(Stream, APrefixWithoutFlagsSurvivesTheRoundTrip)
{
    const QByteArray bytes = fixture("empty-prefix.rtm");
    const auto o = readBinary(bytes);
    ASSERT_EQ(o->childCount(), 1);
    // The child has no flags but does have the empty prefix; a clone and writeTemplate must keep
    // it too.
    EXPECT_EQ(o->child(0)->flags, 0);
    EXPECT_TRUE(o->child(0)->emptyPrefix);
    EXPECT_EQ(writeBinary(*o), bytes);
    EXPECT_EQ(writeBinary(*o->clone()), bytes);
    EXPECT_EQ(writeTemplate(*o, StreamFormat::Binary), bytes);

    // The prefix is part of the tree: without it the header differs.
    auto plain = o->clone();
    plain->child(0)->emptyPrefix = false;
    EXPECT_FALSE(*plain == *o);
    // Without the prefix the tree is unequal and the binary is exactly one byte shorter.
    EXPECT_EQ(writeBinary(*plain).size(), bytes.size() - 1);
}

// Class names are identifiers of at most 255 bytes in both forms: the readers
// refuse others and the writers never write them.
TEST(Stream, ClassNamesMustBeIdentifiers)
{
    // A text template whose class name is 'T', 255 bytes 0xFF and "ppLabel".
    try {
        readText(fixture("long-class-name.txt"));
        ADD_FAILURE() << "the class name was accepted";
    } catch (const Error &e) {
        // The fixture puts the bad class name on its second line, and the error must say so.
        EXPECT_TRUE(e.message().contains(QStringLiteral("line 2"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("class name")))
            << e.message().toStdString();
    }

    // 239 is one short of 240, the length whose byte 0xF0 would need a prefix. 256 is over the 255
    // limit. The 0xFF and "T\xFF" names are not UTF-8, and the remaining invalid names have a
    // leading digit, a space, a dot or a quote.
    const struct
    {
        QByteArray name;
        bool valid;
    } cases[] = {
        {"TppLabel", true},
        {"_T1", true},
        {"TR\xC3\xB3tulo", true}, // letters beyond ASCII, as UTF-8
        {QByteArray(239, 'T'), true},
        {QByteArray(256, 'T'), false},
        {"T" + QByteArray(255, '\xFF') + "ppLabel", false},
        {"T\xFF", false}, // not UTF-8
        {"1T", false},
        {"T ppLabel", false},
        {"Unit.TppLabel", false},
        {"TppLabel'", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        EXPECT_EQ(isClassName(c.name), c.valid);
        Object root("TppReport", "ppReport");
        root.appendChild(std::make_unique<Object>(c.name, "ppLabel1"));
        if (c.valid) {
            // Valid names must round-trip through both forms unchanged.
            EXPECT_TRUE(*readBinary(writeBinary(root)) == root);
            EXPECT_TRUE(*readText(writeText(root)) == root);
            continue;
        }
        try {
            writeBinary(root);
            ADD_FAILURE() << "written";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("class name")))
                << e.message().toStdString();
        }
        EXPECT_THROW(writeText(root), Error);
        EXPECT_THROW(writeTemplate(root, StreamFormat::Binary), Error);
        // Only names of at most 255 bytes fit the one-byte length, so only those are built by
        // hand.
        if (c.name.size() <= 255) {
            // The same header in a binary the product could not have written.
            QByteArray bytes("TPF0\x09TppReport\x08ppReport\x00", 24);
            // A length byte and the name follow, then 12 bytes: 1 + 8 for "ppLabel1" and three
            // zeros.
            bytes += char(c.name.size()) + c.name + QByteArray("\x08ppLabel1\x00\x00\x00", 12);
            EXPECT_THROW(readBinary(bytes), Error);
        }
    }
}

// A class name's length byte of 0xF0 or more would read as an object prefix:
// such a name is written only after a prefix.
TEST(Stream, LongClassNamesNeedAPrefix)
{
    Object root("TppReport", "ppReport");
    // A 240-byte name has length byte 0xF0, so without a prefix the writer must refuse it and give
    // the length in the message.
    Object *child = root.appendChild(std::make_unique<Object>(QByteArray(240, 'T'), "x"));
    EXPECT_TRUE(isClassName(child->className));
    try {
        writeBinary(root);
        ADD_FAILURE() << "written";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("240 bytes"))) << e.message().toStdString();
    }
    // An empty prefix with no flags, or the Inline flag with its prefix, both put a prefix byte
    // before the name, and the tree reads back equal.
    for (const auto &[flags, emptyPrefix] : {std::pair{quint8(0), true}, {quint8(Inline), false}}) {
        child->flags = flags;
        child->emptyPrefix = emptyPrefix;
        const QByteArray bytes = writeBinary(root);
        EXPECT_TRUE(*readBinary(bytes) == root);
    }
}

// The standard text form is plain text any reader of the form accepts; only
// type codes the text does not carry change. The exact form casts them.
TEST(Stream, StandardTextFormHasNoCasts)
{
    const auto o = everyValueType();
    const QByteArray standard = writeText(*o, TextForm::Standard);
    for (const char *line :
         {"WideInt = 7\r\n", "Double = 0.100000000000000000\r\n", "WideAscii = 'ascii'\r\n",
          "IdentTrue = 'True'\r\n", "Utf8 = 'Per'#237'odo'\r\n", "Wide = #3607#3604\r\n",
          "I64 = 5000000000\r\n", "Currency = -12.3456c\r\n", "Single = 1.5s\r\n",
          "Date = 45000.25d\r\n", "inherited TppShape [2]\r\n"})
        EXPECT_TRUE(standard.contains(line)) << line << "\n" << standard.constData();
    // No cast names may appear anywhere in the standard form.
    EXPECT_FALSE(standard.contains("Int32(")) << standard.constData();
    EXPECT_FALSE(standard.contains("WString(")) << standard.constData();

    const auto back = readText(standard);
    EXPECT_TRUE(back->sameContent(*o));
    // Read back, the standard text has the same content but a different tree: WideInt returns as
    // Int8 and Double as Extended.
    EXPECT_FALSE(*back == *o);
    EXPECT_EQ(back->find("WideInt")->type(), ValueType::Int8);
    EXPECT_EQ(back->find("Double")->type(), ValueType::Extended);
    EXPECT_EQ(writeTemplate(*o, StreamFormat::Text, TextForm::Standard), standard);
    // writeTemplate must match writeText for both text forms.
    EXPECT_EQ(writeTemplate(*o, StreamFormat::Text, TextForm::Exact), writeText(*o));

    // Values plain text cannot hold at all: only the exact form writes them.
    const Value nan = Value::doubleValue(std::numeric_limits<double>::quiet_NaN());
    const Value badUtf8 = Value::rawString(ValueType::Utf8String, "\xFF\xFE");
    for (const Value &v : {nan, badUtf8}) {
        Object x("TppLabel", "ppLabel1");
        x.properties.push_back({"Odd", v});
        try {
            writeText(x, TextForm::Standard);
            ADD_FAILURE() << "written";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Odd"))) << e.message().toStdString();
        }
        EXPECT_TRUE(*readText(writeText(x, TextForm::Exact)) == x);
    }
}

// A template write reads its bytes back and refuses what would not give the
// same tree.
TEST(Stream, WriteTemplateRefusesWhatWouldNotReadBack)
{
    Object spaced("TppReport", "pp Report"); // a name the text form cannot carry
    // The binary form stores the name with a length byte and accepts a space; the text form
    // refuses it.
    EXPECT_NO_THROW(writeTemplate(spaced, StreamFormat::Binary));
    EXPECT_THROW(writeTemplate(spaced, StreamFormat::Text), Error);

    Object both("TppReport", "ppReport"); // text says inherited or inline, not both
    both.flags = ObjectFlag::Inherited | ObjectFlag::Inline;
    // Inherited and Inline together round-trip in binary but are refused in both text forms.
    EXPECT_TRUE(*readBinary(writeTemplate(both, StreamFormat::Binary)) == both);
    EXPECT_THROW(writeTemplate(both, StreamFormat::Text, TextForm::Exact), Error);
    EXPECT_THROW(writeTemplate(both, StreamFormat::Text, TextForm::Standard), Error);
}

// The one-pass conversion gives the bytes of the tree's writers, from either
// form into either form, and fails where the reader or the writer fails.
TEST(Stream, OnePassConversionGivesTheTreeWritersBytes)
{
    // Each input is tried in every direction; the property-after-child input shows the conversion
    // reorders as the tree writer does.
    const QByteArray binary = writeBinary(*everyValueType());
    const struct
    {
        const char *what;
        QByteArray bytes;
    } inputs[] = {
        {"every value type, binary", binary},
        {"every value type, exact text", writeText(*everyValueType())},
        {"every value type, standard text", writeText(*everyValueType(), TextForm::Standard)},
        {"prefix without flags", fixture("empty-prefix.rtm")},
        {"product text syntax", fixture("syntax.txt")},
        // The text form allows a property after a child; binary puts it before.
        {"property after a child",
         "object R: TppReport\r\n  object C: TppLabel\r\n  end\r\n  Width = 5\r\nend\r\n"},
    };
    for (const auto &in : inputs) {
        SCOPED_TRACE(in.what);
        const auto root = readStream(in.bytes);
        EXPECT_EQ(convertStream(in.bytes, StreamFormat::Binary), writeBinary(*root));
        for (TextForm form : {TextForm::Exact, TextForm::Standard}) {
            QByteArray tree, streamed;
            bool treeFails = false, streamFails = false;
            try {
                tree = writeTemplate(*root, StreamFormat::Text, form);
            } catch (const Error &) {
                treeFails = true;
            }
            try {
                streamed = convertStream(in.bytes, StreamFormat::Text, form);
            } catch (const Error &) {
                streamFails = true;
            }
            // Conversion and tree writer must fail or succeed together; when both fail, both
            // outputs stay empty, so the byte comparison also holds.
            EXPECT_EQ(streamFails, treeFails) << int(form);
            EXPECT_EQ(streamed, tree) << int(form);
        }
    }

    // What the text form cannot carry is refused, not written unreadable.
    Object both("TppReport", "ppReport");
    both.flags = ObjectFlag::Inherited | ObjectFlag::Inline;
    Object spaced("TppReport", "pp Report");
    Object keyword("TppReport", "ppReport");
    keyword.properties.push_back({"End", Value::integer(1)});
    Object setName("TppReport", "ppReport");
    setName.properties.push_back({"Style", Value::set({"fs Bold"})});
    // Each object writes to binary without error, and both the tree writer and the one-pass
    // conversion from that binary must refuse the text form.
    for (const Object *o : {&both, &spaced, &keyword, &setName}) {
        const QByteArray b = writeBinary(*o);
        for (TextForm form : {TextForm::Exact, TextForm::Standard}) {
            EXPECT_THROW(writeTemplate(*o, StreamFormat::Text, form), Error) << o->name.constData();
            EXPECT_THROW(convertStream(b, StreamFormat::Text, form), Error) << o->name.constData();
        }
    }
}

TEST(Stream, OnePassConversionFailsAsTheReaderDoes)
{
    // Returns the error text, or "no error" when f returns normally. Comparing texts requires the
    // conversion to fail with the reader's own message, not just with any Error.
    const auto message = [](auto &&f) {
        try {
            f();
        } catch (const Error &e) {
            return e.message();
        }
        return QStringLiteral("no error");
    };
    const QByteArray good = writeBinary(*everyValueType());
    // Every truncation of a valid binary must fail the conversion to text exactly as readStream
    // fails.
    for (qsizetype n = 0; n < good.size(); ++n) {
        const QByteArray cut = good.left(n);
        const QString expected = message([&] { readStream(cut); });
        ASSERT_NE(expected, QStringLiteral("no error"));
        EXPECT_EQ(message([&] { convertStream(cut, StreamFormat::Text); }), expected) << n;
    }
    // The text inputs add a name starting with a digit and an error after a child; converting each
    // to binary must fail with the reader's message.
    for (const char *text : {"object A: T\n X = (((((", "object A: T\n X = 'abc\nend",
                             "object A: T\n X = 1e99999\nend", "object A: T\n = 1\nend",
                             "object A: T\n X = 1\n", "object A: T\nend\ngarbage",
                             "object 1A: T\nend", "object A: T\n object B: U\n end\n X = (\nend"}) {
        const QString expected = message([&] { readStream(text); });
        ASSERT_NE(expected, QStringLiteral("no error")) << text;
        EXPECT_EQ(message([&] { convertStream(text, StreamFormat::Binary); }), expected) << text;
    }
}
