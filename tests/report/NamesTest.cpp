// Names of new and pasted components (component and user name, the next free
// number across the report and its child reports), names used twice, and the
// face new text takes.
#include "report/Names.h"
#include "report/ReportModel.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// A report with a label in a child report and `extra` objects in its detail band.
ReportLayout layoutWith(const QByteArray &extra)
{
    // The extra objects land in ppDetailBand1 ahead of the sub-report, so they belong to the main
    // report, while ppLabel1 with user name 'Label1' sits only in the child report's own detail
    // band.
    return ReportLayout::fromBytes("object ppReport1: TppReport\n"
                                   "  object ppDetailBand1: TppDetailBand\n" +
                                   extra +
                                   "    object ppSubReport1: TppSubReport\n"
                                   "      UserName = 'SubReport1'\n"
                                   "      object ppChildReport1: TppChildReport\n"
                                   "        object ppDetailBand2: TppDetailBand\n"
                                   "          object ppLabel1: TppLabel\n"
                                   "            UserName = 'Label1'\n"
                                   "          end\n"
                                   "        end\n"
                                   "      end\n"
                                   "    end\n"
                                   "  end\n"
                                   "end\n");
}

// Builds one TppLabel block indented to sit directly in the detail band; the font defaults to
// Arial 10, so a case names the face only when it matters.
QByteArray label(const char *name, const char *userName, const char *font = "Arial",
                 int size = 10)
{
    return QByteArray("    object ") + name + ": TppLabel\n      UserName = '" + userName +
           "'\n      Font.Name = '" + font + "'\n      Font.Size = " + QByteArray::number(size) +
           "\n    end\n";
}

// The child report's ppLabel1/'Label1' always counts, so the first free number is 2; each later
// case takes 2, either as a component name (ppLabel2 'Titulo') or as a user name ('Label2' or
// 'LABEL2' on ppLabel7), and the new label's name and user name then share 3.
TEST(Names, NewComponentsTakeTheNextNumberFreeForNameAndUserName)
{
    const struct
    {
        const char *name;
        QByteArray extra;
        const char *component;
        const char *user;
    } cases[] = {
        {"only the child report's label", {}, "ppLabel2", "Label2"},
        {"a renamed label holds Label2", label("ppLabel2", "Titulo"), "ppLabel3", "Label3"},
        {"another label is called Label2", label("ppLabel7", "Label2"), "ppLabel3", "Label3"},
        {"user names compared without case", label("ppLabel7", "LABEL2"), "ppLabel3", "Label3"},
    };
    // Each case builds its own layout, so a label added in one case takes no number in the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReportLayout layout = layoutWith(c.extra);
        const Element e =
            layout.addElement(layout.band(BandKind::Detail), ElementKind::Label, {0, 0, 1000, 1000});
        EXPECT_EQ(e.name(), QString::fromLatin1(c.component));
        EXPECT_EQ(e.userName(), QString::fromLatin1(c.user));
        // After the add, no component or user name may appear twice anywhere under the root, child
        // report included.
        EXPECT_TRUE(duplicateNames(layout.root()).empty());
    }
}

// Each paste goes into a layout holding ppLabel3 'Total' and the child's ppLabel1 'Label1': a
// copied ppLabel1 becomes ppLabel2 and its default user name follows to Label2; 'Total' is taken
// and becomes Total1; ppLabel5 is free and kept, but Label1 is taken and moves on to Label2.
TEST(Names, PastedComponentsGetFreeUserNames)
{
    const struct
    {
        const char *name;
        QByteArray copied;
        const char *component;
        const char *user;
    } cases[] = {
        {"a default name follows the new component name", label("ppLabel1", "Label1"), "ppLabel2",
         "Label2"},
        {"a chosen name gets the next free number", label("ppLabel1", "Total"), "ppLabel2",
         "Total1"},
        {"a free component name with a used user name: its stem counts on", label("ppLabel5", "Label1"), "ppLabel5",
         "Label2"},
        {"names free in the template stay", label("ppLabel5", "Titulo"), "ppLabel5", "Titulo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReportLayout layout = layoutWith(label("ppLabel3", "Total"));
        const std::vector<Element> pasted =
            layout.pasteElements(layout.band(BandKind::Detail).object(), c.copied);
        // ASSERT ends the case before pasted[0] is read if the paste gave some other count.
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_EQ(pasted[0].name(), QString::fromLatin1(c.component));
        EXPECT_EQ(pasted[0].userName(), QString::fromLatin1(c.user));
        EXPECT_TRUE(duplicateNames(layout.root()).empty());
    }
}

// Letter case is ignored: 'label1' clashes with the child's 'Label1', and PPLABEL1 with ppLabel1.
// In the last case ppLabel2 is held twice and Label1 three times, giving one name report and two
// user name reports, one for each holder after the first.
TEST(Names, NamesUsedTwiceAreFoundAcrossChildReports)
{
    const struct
    {
        const char *name;
        QByteArray extra;
        QStringList found; // name, then "user" for a user name
    } cases[] = {
        {"all unique", label("ppLabel2", "Label2"), {}},
        {"a user name in the child report", label("ppLabel2", "label1"), {"Label1 user"}},
        {"a component name", label("PPLABEL1", "Label2"), {"ppLabel1 name"}},
        {"both, twice",
         label("ppLabel2", "Label1") + label("ppLabel2", "Label1"),
         {"ppLabel2 name", "Label1 user", "Label1 user"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ReportLayout layout = layoutWith(c.extra);
        QStringList found;
        for (const DuplicateName &d : duplicateNames(layout.root())) {
            found << d.name + (d.userName ? QStringLiteral(" user") : QStringLiteral(" name"));
            // Each report must point at two different objects, and first may not be null.
            EXPECT_NE(d.first, d.object);
            ASSERT_NE(d.first, nullptr);
        }
        EXPECT_EQ(found, c.found);
    }
}

// The face is a name and size pair: two Verdana 8 labels outweigh one Arial 12; with Tahoma 9 and
// Arial 12 once each, Tahoma wins as it comes first in the template; with no fonted text, Arial 10
// is used.
TEST(Names, NewTextTakesTheReportsPrevailingFace)
{
    const struct
    {
        const char *name;
        QByteArray extra;
        const char *font;
        int size;
    } cases[] = {
        {"no text with a font: the kind's own", {}, "Arial", 10},
        {"most labels are Verdana 8",
         label("ppLabel2", "Label2", "Verdana", 8) + label("ppLabel3", "Label3", "Verdana", 8) +
             label("ppLabel4", "Label4", "Arial", 12),
         "Verdana", 8},
        {"a tie goes to the first met",
         label("ppLabel2", "Label2", "Tahoma", 9) + label("ppLabel3", "Label3", "Arial", 12),
         "Tahoma", 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ReportLayout layout = layoutWith(c.extra);
        // The three kinds go into one layout in turn, so later ones are chosen with the earlier
        // additions present; each must still show the case's face and no bold.
        for (ElementKind kind : {ElementKind::Label, ElementKind::DBText, ElementKind::Memo}) {
            const Element e =
                layout.addElement(layout.band(BandKind::Detail), kind, {0, 0, 1000, 1000});
            EXPECT_EQ(e.font().name, QString::fromLatin1(c.font));
            EXPECT_EQ(e.font().size, c.size);
            EXPECT_FALSE(e.font().bold);
        }
    }
    // A shape has no font to take.
    ReportLayout layout = layoutWith(label("ppLabel2", "Label2", "Verdana", 8));
    const Element shape =
        layout.addElement(layout.band(BandKind::Detail), ElementKind::Shape, {0, 0, 1000, 1000});
    // Although Verdana 8 prevails in this layout, a shape gets no font at all.
    EXPECT_FALSE(shape.hasFont());
}

} // namespace
