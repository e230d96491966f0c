// The kinds table: class names map to kinds and back, over the table and the
// corpus, and the object predicates answer by position in a real tree.
#include "report/Kinds.h"
#include "report/ReportModel.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>
#include "TestFiles.h"

using namespace report;

TEST(Kinds, EveryEntryMapsToItsClassAndBack)
{
    // Duplicate class names are caught here, since findKind could return only one of them.
    QSet<QByteArray> seen;
    for (const Kind &k : kinds()) {
        SCOPED_TRACE(k.className);
        EXPECT_FALSE(seen.contains(k.className)) << "listed twice";
        seen.insert(k.className);
        // Comparing addresses checks that findKind returns the table's own entry, not a copy or
        // another row.
        EXPECT_EQ(findKind(k.className), &k);
        EXPECT_EQ(roleOf(k.className), k.role);
        if (k.role == ObjectRole::Element) {
            // Element kinds must round-trip through the class name both ways, and kindOf must
            // return this same entry.
            EXPECT_EQ(elementKindOfClass(k.className), k.element);
            EXPECT_EQ(elementClassName(k.element), k.className);
            EXPECT_EQ(&kindOf(k.element), &k);
            // Elements need a positive default size; no size is checked for other roles.
            EXPECT_GT(k.defaultWidth, 0);
            EXPECT_GT(k.defaultHeight, 0);
        } else if (k.role == ObjectRole::Band) {
            EXPECT_EQ(bandKindOfClass(k.className), k.band);
            EXPECT_EQ(bandClassName(k.band), k.className);
            EXPECT_EQ(&kindOf(k.band), &k);
        } else {
            // For the remaining roles the class name maps through the role itself, and such
            // classes are neither elements nor bands.
            EXPECT_EQ(roleClassName(k.role), k.className);
            EXPECT_EQ(elementKindOfClass(k.className), ElementKind::Unknown);
            EXPECT_EQ(bandKindOfClass(k.className), BandKind::Unknown);
        }
    }
    EXPECT_EQ(findKind("TmyWidget"), nullptr);
    EXPECT_EQ(elementClassName(ElementKind::Unknown), QByteArray());
    EXPECT_EQ(bandClassName(BandKind::Unknown), QByteArray());
    // Band classes are named per band kind through bandClassName, so roleClassName gives none for
    // the Band role.
    EXPECT_EQ(roleClassName(ObjectRole::Band), QByteArray());
}

// Flags that follow from what a kind is, independent of how the table is written.
TEST(Kinds, FlagsAgreeWithEachOther)
{
    for (const Kind &k : kinds()) {
        SCOPED_TRACE(k.className);
        // Flags belong to elements only; every other kind must have zero.
        if (k.role != ObjectRole::Element) {
            EXPECT_EQ(k.flags, 0u);
            continue;
        }
        // Data awareness must follow the TppDB class prefix exactly, in both directions.
        EXPECT_EQ(isDataAware(k.element), QByteArray(k.className).startsWith("TppDB"));
        // The flags form a chain: RichText implies WrapsText, which implies both PrintsText and
        // Stretchable.
        if (k.has(KindFlag::RichText))
            EXPECT_TRUE(k.has(KindFlag::WrapsText));
        if (k.has(KindFlag::WrapsText))
            EXPECT_TRUE(k.has(KindFlag::PrintsText) && k.has(KindFlag::Stretchable));
        if (k.textProperty)
            EXPECT_FALSE(k.has(KindFlag::DataAware)) << "bound kinds take their text from data";
    }
    EXPECT_TRUE(isStretchable(ElementKind::Region));
    EXPECT_TRUE(isStretchable(ElementKind::SubReport));
    EXPECT_FALSE(isStretchable(ElementKind::Label));
    EXPECT_FALSE(printsText(ElementKind::Unknown));
    EXPECT_FALSE(isDataAware(ElementKind::Unknown));
}

// A new component of every kind is read back as that kind, and its text goes
// to the kind's text property.
TEST(Kinds, NewComponentsKeepTheirKindAndText)
{
    ReportLayout layout = ReportLayout::defaultLayout();
    const Band band = layout.band(BandKind::Detail);
    for (const Kind &k : kinds()) {
        if (k.role != ObjectRole::Element)
            continue;
        SCOPED_TRACE(k.className);
        const Element e = layout.addElement(band, k.element, {0, 0, 1000, 1000});
        // Each new component must read back the kind it was created with.
        EXPECT_EQ(e.kind(), k.element);
        EXPECT_EQ(e.object()->className, QByteArray(k.className));
        // Memo is left out of the text check; for other kinds with a text property, setText must
        // write that property and text() must read it back.
        if (k.textProperty && k.element != ElementKind::Memo) {
            EXPECT_TRUE(e.hasText());
            e.setText(QStringLiteral("abc"));
            EXPECT_EQ(e.object()->value(k.textProperty).toString(), QStringLiteral("abc"));
            EXPECT_EQ(e.text(), QStringLiteral("abc"));
        }
    }
}

TEST(Kinds, PredicatesFollowTheTree)
{
    // VORN_TEST_DATA_DIR is a compile-time path joined to the file name by literal concatenation.
    QFile f(QStringLiteral(VORN_TEST_DATA_DIR "/orders.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const ReportLayout layout = ReportLayout::fromBytes(f.readAll());
    const Object &root = layout.root();

    struct Case
    {
        const char *name;
        bool report, child, band, group, region, subReport, layer, element;
    };
    // Each row gives every predicate's expected answer for one named object; isMainReport is not
    // listed because it follows from report and not child.
    const Case cases[] = {
        // name              report child  band   group  region sub    layer  element
        {"rptOrders", true, false, false, false, false, false, false, false},
        {"ppChildReport1", true, true, false, false, false, false, false, false},
        {"ppHeaderBand1", false, false, true, false, false, false, false, false},
        {"ppGroupFooterBand2", false, false, true, false, false, false, false, false},
        {"ppGroup1", false, false, false, true, false, false, false, false},
        {"ppRegion1", false, false, false, false, true, false, false, true},
        {"ppShape1", false, false, false, false, false, false, false, true},
        {"ppSubReport1", false, false, false, false, false, true, false, true},
        {"ppWidget1", false, false, false, false, false, false, false, true},
        {"ppDesignLayer1", false, false, false, false, false, false, true, false},
    };
    // The Region and SubReport rows show that containers still count as elements, while groups,
    // bands and the design layer do not.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Object *o = root.findByName(c.name);
        // ASSERT ends the test if a named object is missing from orders.txt, before it is
        // dereferenced.
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(isReportObject(*o), c.report);
        EXPECT_EQ(isChildReport(*o), c.child);
        EXPECT_EQ(isMainReport(*o), c.report && !c.child);
        EXPECT_EQ(isBandObject(*o), c.band);
        EXPECT_EQ(isGroup(*o), c.group);
        EXPECT_EQ(isRegion(*o), c.region);
        EXPECT_EQ(isSubReport(*o), c.subReport);
        EXPECT_EQ(isDesignLayer(*o), c.layer);
        EXPECT_EQ(isElementObject(*o), c.element);
    }
    const Object *group = root.findByName("ppGroup1");
    // childOf looks up a child by band kind, role or element kind; a group without a detail band
    // gives nullptr.
    EXPECT_EQ(childOf(*group, BandKind::GroupHeader), root.findByName("ppGroupHeaderBand1"));
    EXPECT_EQ(childOf(*group, BandKind::Detail), nullptr);
    EXPECT_EQ(childOf(root, ObjectRole::Group), group);
    EXPECT_EQ(childOf(*root.findByName("ppSubReport1"), ObjectRole::ChildReport),
              root.findByName("ppChildReport1"));
    EXPECT_EQ(childOf(*root.findByName("ppDetailBand1"), ElementKind::Region),
              root.findByName("ppRegion1"));
}

// Every class the product wrote into the corpus is in the table (and maps
// back to itself), or is a component of an unknown class kept whole.
TEST(Kinds, EveryCorpusClassIsKnownOrAnUnknownComponent)
{
    const QStringList files = testfiles::corpusTemplates();
    if (files.isEmpty())
        GTEST_SKIP() << "no template corpus";
    QSet<QByteArray> known;
    for (const QString &path : files) {
        // Files that fail to read are skipped, so only readable trees are checked.
        std::unique_ptr<Object> root;
        try {
            root = readStream(testfiles::readFile(path));
        } catch (const Error &) {
            continue; // damaged files are the stream tests' business
        }
        root->forEach([&](const Object &o) {
            const Kind *k = findKind(o.className);
            // A class missing from the table is accepted only where an element goes, and must map
            // to the Unknown element kind.
            if (!k) {
                EXPECT_TRUE(isElementObject(o))
                    << o.className.constData() << " in " << path.toStdString();
                EXPECT_EQ(elementKindOfClass(o.className), ElementKind::Unknown);
                return true;
            }
            known.insert(o.className);
            // The stored class name must equal the table's spelling exactly, byte for byte.
            EXPECT_EQ(QByteArray(k->className), o.className);
            if (k->role == ObjectRole::Element)
                EXPECT_TRUE(isElementObject(o)) << o.name.constData();
            // Band and group rows differ: isBandObject must hold for bands and fail for groups.
            if (k->role == ObjectRole::Band || k->role == ObjectRole::Group)
                EXPECT_TRUE(isBandObject(o) == (k->role == ObjectRole::Band));
            return true;
        });
    }
    // The corpus holds the usual classes: a sanity floor, not a count to match.
    EXPECT_TRUE(known.contains("TppReport") && known.contains("TppDBText") &&
                known.contains("TraCodeModule"));
}
