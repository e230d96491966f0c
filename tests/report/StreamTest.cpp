// Reader and writer behaviour on small hand-made streams.
#include "StreamIO.h"

#include "Error.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace report;

namespace {

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(VORN_TEST_DATA_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// One object holding a value of every type the format has.
std::unique_ptr<Object> everyValueType()
{
    auto o = std::make_unique<Object>("TppLabel", "ppLabel1");
    auto add = [&](const char *name, Value v) { o->properties.push_back({name, std::move(v)}); };
    add("I8", Value::integer(-5));
    add("I16", Value::integer(1000));
    add("I32", Value::integer(297000));
    add("I64", Value::integer(Q_INT64_C(5000000000)));
    add("WideInt", Value::integer(7, ValueType::Int32));
    add("Ext", Value::extended(0.75));
    add("Single", Value::single(1.5f));
    add("Double", Value::doubleValue(0.1));
    add("Date", Value::date(45000.25));
    add("Currency", Value::currency(-123456));
    add("Ascii", Value::string(QStringLiteral("it's")));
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
    add("Coll", Value::collection({CollectionItem{Value(), {{"Width", Value::integer(3)}}},
                                   CollectionItem{Value::integer(1), {}}}));
    auto child = std::make_unique<Object>("TppShape", "");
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
    EXPECT_EQ(o->value("Neg").type(), ValueType::Int32);
    EXPECT_EQ(o->value("Joined").toString(), QStringLiteral("AB\r\nline two, it's"));
    EXPECT_EQ(o->value("Joined").type(), ValueType::String);
    EXPECT_EQ(o->value("Accent").toString(), QStringLiteral("MUNIC\u00cdPIO"));
    EXPECT_EQ(o->value("Accent").type(), ValueType::Utf8String);
    EXPECT_EQ(o->value("Pipe").type(), ValueType::Ident);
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
    const auto objects = readTextObjects(text);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]->name, "ppLine1");
    EXPECT_THROW(readText(text), Error); // one object only
}

TEST(Stream, DetectsTheForm)
{
    EXPECT_EQ(detectFormat("TPF0\x09TppReport"), StreamFormat::Binary);
    EXPECT_EQ(detectFormat("\xEF\xBB\xBF  object A: TppReport"), StreamFormat::Text);
    EXPECT_EQ(detectFormat("\r\nINHERITED A: TppReport"), StreamFormat::Text);
    for (const char *bad : {"", "TPF", "objectA: T", "<?xml version", "PK\x03\x04"})
        EXPECT_THROW(detectFormat(bad), Error) << bad;
}

TEST(Stream, DamagedInputEndsInAnError)
{
    const QByteArray good = writeBinary(*everyValueType());
    // Every truncation of a valid stream fails cleanly (the last byte is optional).
    for (qsizetype n = 0; n < good.size() - 1; ++n)
        EXPECT_THROW(readBinary(good.left(n)), Error) << "length " << n;
    EXPECT_NO_THROW(readBinary(good.left(good.size() - 1)));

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
    for (const auto &c : cases)
        EXPECT_THROW(readBinary(c.bytes), Error) << c.what;

    for (const char *text : {"object A: T\n X = (((((", "object A: T\n X = 'abc\nend",
                             "object A: T\n X = 1e99999\nend", "object A: T\n X = {ABC}\nend",
                             "object A: T\n X = Int8(300)\nend", "object A: T\n = 1\nend",
                             "object A: T\n X = 1\n", "object A: T\nend\ngarbage"})
        EXPECT_THROW(readText(text), Error) << text;
    EXPECT_THROW(readText("object A: T\n X = " + QByteArray(100000, '(')), Error);
}
