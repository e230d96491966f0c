// Copy and paste through the template's text form: fresh names, kept data
// bindings, one undo step, between reports too.
#include "DesignerTestSupport.h"

#include <QSet>

#include <utility>

using designer::DesignDocument;
using report::BandKind;
using report::Element;
using report::Object;

namespace {

// One paste: the components copied by name, the band they go into, and the names the pasted roots
// must get.
struct PasteCase
{
    const char *name;
    QList<const char *> copied;
    BandKind into;
    // The names the pasted roots get, in order.
    QList<QByteArray> names;
};

TEST(DesignerClipboard, PastedComponentsGetFreshNamesAndKeepTheirBindings)
{
    const PasteCase cases[] = {
        {"a data field into its own band", {"ppDBText1"}, BandKind::Detail, {"ppDBText2"}},
        {"two into another band",
         {"ppDBText1", "ppShape1"},
         BandKind::Header,
         {"ppDBText2", "ppShape2"}},
        {"a region with what it holds", {"ppRegion1"}, BandKind::Footer, {"ppRegion2"}},
    };
    for (const PasteCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case, so the undo count of 1 and the original bytes refer to
        // this paste alone.
        DesignFixture f(testData("clientes.rtm"));
        QList<Object *> originals;
        for (const char *n : c.copied)
            originals << f.element(n);
        // The copy is the template's text form, so the check is that it starts with an object
        // declaration.
        const QByteArray text = DesignDocument::copyText(originals);
        EXPECT_TRUE(text.startsWith("object ")) << text.constData();

        // The offsets 1000 and 500 are added to each root's left and top, as the loop below
        // checks.
        const QList<Object *> pasted = f.doc->paste(f.band(c.into), text, 1000, 500);
        ASSERT_EQ(pasted.size(), c.names.size());
        EXPECT_EQ(f.undo().count(), 1);
        // Pasted roots come back in the order the originals were copied, so index i pairs each
        // copy with its original.
        for (qsizetype i = 0; i < pasted.size(); ++i) {
            const Element copy(pasted[i]), original(originals[i]);
            EXPECT_EQ(copy.object()->name, c.names[i]);
            EXPECT_EQ(copy.band().object(), f.band(c.into));
            EXPECT_EQ(copy.rect().left, original.rect().left + 1000);
            EXPECT_EQ(copy.rect().top, original.rect().top + 500);
            EXPECT_EQ(copy.dataPipeline(), original.dataPipeline());
            EXPECT_EQ(copy.dataField(), original.dataField());
        }
        // Every name in the layout is still unique.
        QSet<QByteArray> names;
        int count = 0;
        // Names are compared in lower case, so a clash that differs only in case also counts;
        // unnamed objects are skipped.
        std::as_const(f.layout().root()).forEach([&](const Object &o) {
            if (!o.name.isEmpty()) {
                names.insert(o.name.toLower());
                ++count;
            }
            return true;
        });
        // Equal counts mean no two named objects share a name.
        EXPECT_EQ(names.size(), count);

        const QByteArray edited = f.bytes();
        f.undo().undo();
        EXPECT_EQ(f.bytes(), f.original);
        f.undo().redo();
        EXPECT_EQ(f.bytes(), edited);
    }
}

TEST(DesignerClipboard, PastesIntoAnotherReportWithTheSameNames)
{
    DesignFixture from(testData("clientes.rtm"));
    const QByteArray text = DesignDocument::copyText({from.element("ppDBText1")});
    DesignFixture to(testData("clientes.rtm"));
    // Deleting the target's ppDBText1 frees that name, so the pasted copy keeps it instead of
    // getting ppDBText2.
    to.doc->deleteElements({to.element("ppDBText1")});
    const QList<Object *> pasted = to.doc->paste(to.band(BandKind::Detail), text);
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted.first()->name, QByteArray("ppDBText1"));
    EXPECT_EQ(Element(pasted.first()).dataField(), QStringLiteral("NOME"));
}

// Text that holds no components pastes nothing and reports through `editFailed` exactly once,
// leaving no step and no change in the bytes.
TEST(DesignerClipboard, TextThatHoldsNoComponentsIsRefused)
{
    DesignFixture f(testData("clientes.rtm"));
    QStringList errors;
    QObject::connect(f.doc.get(), &DesignDocument::editFailed,
                     [&](const QString &m) { errors << m; });
    EXPECT_TRUE(f.doc->paste(f.band(BandKind::Detail), "just some words").isEmpty());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(f.undo().count(), 0);
    EXPECT_EQ(f.bytes(), f.original);
}

} // namespace
