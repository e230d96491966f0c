// The table of what an absent property means: the getters read each class's
// default, the setters store what the product stores (a default it omits is
// removed), new components carry no such default, and no template the
// product wrote stores one.
#include "report/ReportModel.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace report;

namespace {

// Each row: a fresh object of the class reads the default through its getter;
// the setter to another value stores it, the setter back to the default
// removes it (or keeps it, for a property the product always writes).
struct SetterCase
{
    const char *name;
    QByteArray className;
    QByteArray property;
    bool absentReads; // the getter on an object without the property
    std::function<bool(const ConstElement &)> get;
    std::function<void(const Element &, bool)> set;
};

std::vector<SetterCase> setterCases()
{
    auto autoSize = [](const ConstElement &e) { return e.autoSize(); };
    auto setAutoSize = [](const Element &e, bool on) { e.setAutoSize(on); };
    auto visible = [](const ConstElement &e) { return e.visible(); };
    auto setVisible = [](const Element &e, bool on) { e.setVisible(on); };
    auto transparent = [](const ConstElement &e) { return e.transparent(); };
    auto setTransparent = [](const Element &e, bool on) { e.setTransparent(on); };
    return {
        {"a label auto-sizes", "TppLabel", "AutoSize", true, autoSize, setAutoSize},
        {"a data text does not", "TppDBText", "AutoSize", false, autoSize, setAutoSize},
        {"nor a total", "TppDBCalc", "AutoSize", false, autoSize, setAutoSize},
        {"nor a system variable", "TppSystemVariable", "AutoSize", false, autoSize, setAutoSize},
        {"a data bar code does", "TppDBBarCode", "AutoSize", true, autoSize, setAutoSize},
        {"visible", "TppLabel", "Visible", true, visible, setVisible},
        {"transparent", "TppDBText", "Transparent", false, transparent, setTransparent},
        {"word wrap", "TppLabel", "WordWrap", false,
         [](const ConstElement &e) { return e.wordWrap(); },
         [](const Element &e, bool on) { e.setWordWrap(on); }},
        {"stretch", "TppImage", "Stretch", false, [](const ConstElement &e) { return e.stretch(); },
         [](const Element &e, bool on) { e.setStretch(on); }},
        {"right-aligned", "TppLabel", "TextAlignment", false,
         [](const ConstElement &e) { return e.textAlignment() == HAlign::Right; },
         [](const Element &e, bool on) { e.setTextAlignment(on ? HAlign::Right : HAlign::Left); }},
        {"a lower line", "TppLine", "Position", false,
         [](const ConstElement &e) { return e.linePosition() == "lpBottom"; },
         [](const Element &e, bool on) { e.setLinePosition(on ? "lpBottom" : "lpTop"); }},
        {"page number", "TppSystemVariable", "VarType", false,
         [](const ConstElement &e) { return e.varType() == "vtPageNo"; },
         [](const Element &e, bool on) { e.setVarType(on ? "vtPageNo" : "vtDate"); }},
    };
}

} // namespace

TEST(Defaults, SettersStoreOnlyWhatDiffersFromTheClassDefault)
{
    for (const SetterCase &c : setterCases()) {
        SCOPED_TRACE(c.name);
        Object o(c.className, "ppObject1");
        const Element e(&o);
        EXPECT_EQ(c.get(e), c.absentReads) << "absent";

        c.set(e, !c.absentReads);
        EXPECT_EQ(c.get(e), !c.absentReads);
        EXPECT_TRUE(o.has(c.property)) << "a value other than the default is stored";

        c.set(e, c.absentReads);
        EXPECT_EQ(c.get(e), c.absentReads);
        EXPECT_FALSE(o.has(c.property)) << "the default is not stored";
    }
}

TEST(Defaults, ExplicitValuesOverrideTheDefaultAndAStoredDefaultGoesOnEdit)
{
    // A label stores AutoSize = False as the product writes it.
    Object label("TppLabel", "ppLabel1");
    setProperty(label, "AutoSize", Value::boolean(false));
    const Element e(&label);
    EXPECT_FALSE(e.autoSize());
    e.setAutoSize(true);
    EXPECT_FALSE(label.has("AutoSize"));
    EXPECT_TRUE(e.autoSize());

    // Properties the product writes whatever their value stay when set to it.
    Object line("TppLine", "ppLine1");
    Element(&line).setLineWeight(0.75);
    EXPECT_TRUE(line.has("Weight"));
    Element(&line).setFont(Font());
    EXPECT_TRUE(line.has("Font.Name"));

    // The generic setter (the inspector's property grid) follows the table too.
    Object shape("TppShape", "ppShape1");
    Element(&shape).setProperty("Shape", Value::ident("stRoundRect"));
    EXPECT_TRUE(shape.has("Shape"));
    Element(&shape).setProperty("Shape", Value::ident("stRectangle"));
    EXPECT_FALSE(shape.has("Shape"));

    // Page setup: portrait is the default, landscape is stored.
    Object report("TppReport", "ppReport1");
    const PageSetup page(&report);
    page.setLandscape(true);
    EXPECT_EQ(report.value("PrinterSetup.Orientation").bytes(), "poLandscape");
    page.setLandscape(false);
    EXPECT_FALSE(report.has("PrinterSetup.Orientation"));
}

TEST(Defaults, TableRowsAreUniqueAndReadable)
{
    QSet<QByteArray> seen;
    for (const PropertyDefault &d : propertyDefaults()) {
        SCOPED_TRACE(std::string(d.className) + " " + d.property);
        const QByteArray key = QByteArray(d.className) + ' ' + d.property;
        EXPECT_FALSE(seen.contains(key)) << "one row per class and property";
        seen.insert(key);
        const Value *v = propertyDefault(d.className, d.property);
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(v->isNull());
    }
    // A class row wins over the row for every class.
    EXPECT_TRUE(propertyDefault("TppLabel", "AutoSize")->toBool());
    EXPECT_FALSE(propertyDefault("TppDBText", "AutoSize")->toBool());
    EXPECT_EQ(propertyDefault("TppRegion", "Brush.Style")->bytes(), "bsClear");
    EXPECT_EQ(propertyDefault("TppShape", "Brush.Style")->bytes(), "bsSolid");
    EXPECT_EQ(propertyDefault("TppLabel", "NoSuchProperty"), nullptr);
}

TEST(Defaults, NewComponentsCarryNoOmittedDefault)
{
    for (const Kind &k : kinds()) {
        if (k.role != ObjectRole::Element)
            continue;
        SCOPED_TRACE(k.className);
        ReportLayout layout = ReportLayout::defaultLayout("ppReport1");
        const Element e = layout.addElement(layout.band(BandKind::Detail), k.element,
                                            {0, 0, k.defaultWidth, k.defaultHeight});
        for (const Property &p : e.object()->properties)
            EXPECT_FALSE(isOmittedDefault(k.className, p.name, p.value)) << p.name.toStdString();
    }
}

namespace {

QString corpusDir()
{
    const QByteArray env = qgetenv("VORN_CORPUS_DIR");
    return QString::fromLocal8Bit(env.isEmpty() ? QByteArray(VORN_CORPUS_DIR) : env) +
           QStringLiteral("/templates");
}

} // namespace

// The evidence the table rests on: no template the product wrote stores a
// value the table says it omits, and it stores other values of those rows.
TEST(Defaults, CorpusTemplatesNeverStoreAnOmittedDefault)
{
    QStringList files;
    for (const QString &sub : {QStringLiteral("binary"), QStringLiteral("text")}) {
        QDir dir(corpusDir() + u'/' + sub);
        for (const QString &f : dir.entryList({QStringLiteral("*.rtm"), QStringLiteral("*.txt")},
                                              QDir::Files, QDir::Name))
            files << dir.filePath(f);
    }
    if (files.isEmpty())
        GTEST_SKIP() << "no template corpus under " << corpusDir().toStdString();
    int otherValues = 0;
    for (const QString &path : files) {
        SCOPED_TRACE(path.toStdString());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const std::unique_ptr<const Object> root = readStream(f.readAll());
        {
            root->forEach([&](const Object &o) {
                for (const Property &p : o.properties) {
                    EXPECT_FALSE(isOmittedDefault(o.className, p.name, p.value))
                        << o.className.toStdString() << " " << o.name.toStdString() << " "
                        << p.name.toStdString();
                    const Value *d = propertyDefault(o.className, p.name);
                    otherValues += d && !d->sameContent(p.value);
                }
                return true;
            });
        }
    }
    EXPECT_GT(otherValues, 1000);
}
