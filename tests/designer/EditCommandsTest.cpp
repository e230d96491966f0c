// The document's edit commands on a small template: each edit changes the
// model, undo gives back the bytes that were read, redo the edited ones.
#include "DesignerTestSupport.h"
#include "platform/Error.h"

#include <QBuffer>
#include <QImage>

#include <QSet>

#include <algorithm>
#include <functional>

using designer::DesignDocument;
using report::BandKind;
using report::Element;
using report::ElementKind;
using report::UmRect;

namespace {

QString fixturePath()
{
    return testData("clientes.rtm");
}

QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One table entry: a test name, an edit that must make exactly one undo step, and a check of the
// model afterwards. The check runs twice, after the edit and again after redo, so it must read
// only state that the edit leaves behind.
struct EditCase
{
    const char *name;
    std::function<void(DesignFixture &)> edit;
    std::function<void(DesignFixture &)> check;
};

// Google Test uses this overload to print a parameter in failure messages, so a failing case shows
// its name instead of a dump of the struct's bytes.
void PrintTo(const EditCase &c, std::ostream *os)
{
    *os << c.name;
}

// Runs `edit` through the generic inspector command on one element.
std::function<void(DesignFixture &)> inspect(const char *element,
                                             std::function<void(const Element &)> edit)
{
    // Both captures are copies, so the lambda keeps working after this call returns. The element
    // name points at a string literal from the case table.
    return [element, edit](DesignFixture &f) {
        f.doc->editElements({f.element(element)}, QStringLiteral("edit"), edit);
    };
}

// Looks the component up by name each time, so checks that run after undo or redo see the object
// that is in the tree at that moment.
Element el(DesignFixture &f, const char *name)
{
    return Element(f.element(name));
}

// The expected numbers come from the template's own values. For example, "move" shifts ppLabel1 by
// (1000, -500) and expects left 3000 and top 2500, so the label starts at (2000, 3000).
const EditCase kCases[] = {
    {"move",
     [](DesignFixture &f) { f.doc->moveElements({f.element("ppLabel1")}, 1000, -500); },
     [](DesignFixture &f) { EXPECT_EQ(el(f, "ppLabel1").rect(), (UmRect{3000, 2500, 60000, 5027})); }},
    {"move a region moves what it holds",
     [](DesignFixture &f) { f.doc->moveElements({f.element("ppRegion1")}, -5000, 2000); },
     [](DesignFixture &f) {
         // The region moves by (-5000, 2000), so it starts at left 140000. The memo inside it gets
         // the same offset: from (142000, 2000) to (137000, 4000).
         EXPECT_EQ(el(f, "ppRegion1").rect().left, 135000);
         EXPECT_EQ(el(f, "ppMemo1").rect().left, 137000);
         EXPECT_EQ(el(f, "ppMemo1").rect().top, 4000);
     }},
    {"resize",
     [](DesignFixture &f) {
         // The whole rectangle is replaced, and the check reads back exactly the four values that
         // were set.
         f.doc->setElementRect(f.element("ppShape1"), {99000, 500, 35000, 12000});
     },
     [](DesignFixture &f) {
         EXPECT_EQ(el(f, "ppShape1").rect(), (UmRect{99000, 500, 35000, 12000}));
     }},
    {"move into another band",
     [](DesignFixture &f) {
         // The last argument is added to the top. ppDBText1 sits at top 1000 in the detail band,
         // so it lands at 13000 in the header. Its BandType property is rewritten to the header's
         // value, 0.
         f.doc->moveElementsToBand({f.element("ppDBText1")}, f.band(BandKind::Header), 12000);
     },
     [](DesignFixture &f) {
         const Element e = el(f, "ppDBText1");
         EXPECT_EQ(e.band().object(), f.band(BandKind::Header));
         EXPECT_EQ(e.property("BandType").toInteger(), 0);
         EXPECT_EQ(e.rect().top, 13000);
     }},
    {"move a region into another band",
     [](DesignFixture &f) {
         // The memo goes with its region. Its top of 2000 plus the -1000 offset gives 1000, and
         // its BandType becomes the footer's value, 8.
         f.doc->moveElementsToBand({f.element("ppRegion1")}, f.band(BandKind::Footer), -1000);
     },
     [](DesignFixture &f) {
         EXPECT_EQ(el(f, "ppRegion1").band().object(), f.band(BandKind::Footer));
         EXPECT_EQ(el(f, "ppMemo1").property("BandType").toInteger(), 8);
         EXPECT_EQ(el(f, "ppMemo1").rect().top, 1000);
     }},
    {"add a label",
     [](DesignFixture &f) {
         // The footer starts empty, which is why exactly one element is expected. The new label
         // takes the next free name after ppLabel1.
         f.doc->addElement(f.band(BandKind::Footer), ElementKind::Label, {1000, 1000, 20000, 4000});
     },
     [](DesignFixture &f) {
         const std::vector<Element> elements = report::Band(f.band(BandKind::Footer)).elements();
         ASSERT_EQ(elements.size(), 1u);
         EXPECT_EQ(elements[0].kind(), ElementKind::Label);
         EXPECT_EQ(elements[0].name(), QStringLiteral("ppLabel2"));
         EXPECT_EQ(elements[0].property("BandType").toInteger(), 8);
     }},
    {"add a data field",
     [](DesignFixture &f) {
         // The pipeline is given as a pair of strings. The new field is named ppDBText2, after the
         // existing ppDBText1.
         f.doc->addDataField(f.band(BandKind::Detail), {5000, 6000, 30000, 4500},
                             {QStringLiteral("plClientes"), QStringLiteral("plClientes")},
                             QStringLiteral("CIDADE"));
     },
     [](DesignFixture &f) {
         const Element e = f.layout().findElement("ppDBText2");
         ASSERT_TRUE(e);
         EXPECT_EQ(e.dataField(), QStringLiteral("CIDADE"));
         EXPECT_EQ(e.dataPipeline(), QStringLiteral("plClientes"));
         EXPECT_EQ(e.rect(), (UmRect{5000, 6000, 30000, 4500}));
     }},
    {"delete with a region's contents",
     [](DesignFixture &f) {
         // The memo is listed together with its region that holds it; deleting both in one call
         // must still remove each of them.
         f.doc->deleteElements({f.element("ppShape1"), f.element("ppMemo1"), f.element("ppRegion1")});
     },
     [](DesignFixture &f) {
         EXPECT_FALSE(f.layout().findElement("ppShape1"));
         EXPECT_FALSE(f.layout().findElement("ppRegion1"));
         EXPECT_FALSE(f.layout().findElement("ppMemo1"));
     }},
    {"delete a component of an unknown class",
     [](DesignFixture &f) { f.doc->deleteElements({f.element("ppGauge1")}); },
     [](DesignFixture &f) { EXPECT_FALSE(f.layout().findElement("ppGauge1")); }},
    {"move a component of an unknown class",
     [](DesignFixture &f) { f.doc->moveElements({f.element("ppGauge1")}, 2000, 0); },
     [](DesignFixture &f) {
         // ppGauge1 moves from left 85000 to 87000. Its Needle.Color property, which is read only
         // as raw bytes, must still be there unchanged after the move.
         EXPECT_EQ(el(f, "ppGauge1").rect().left, 87000);
         EXPECT_EQ(el(f, "ppGauge1").property("Needle.Color").bytes(), QByteArray("clRed"));
     }},
    {"band height",
     [](DesignFixture &f) { f.doc->setBandHeight(f.band(BandKind::Detail), 30000); },
     [](DesignFixture &f) { EXPECT_EQ(report::Band(f.band(BandKind::Detail)).height(), 30000); }},
    {"text", inspect("ppLabel1", [](const Element &e) { e.setText(QStringLiteral("Clientes ativos")); }),
     [](DesignFixture &f) { EXPECT_EQ(el(f, "ppLabel1").text(), QStringLiteral("Clientes ativos")); }},
    {"memo lines", inspect("ppMemo1", [](const Element &e) { e.setText(QStringLiteral("a\nb\nc")); }),
     [](DesignFixture &f) { EXPECT_EQ(el(f, "ppMemo1").text(), QStringLiteral("a\nb\nc")); }},
    {"font",
     inspect("ppLabel1",
             [](const Element &e) {
                 // Only size, italic and name are set. The check also expects bold, so the label's
                 // original bold setting must survive a font edit.
                 report::Font font = e.font();
                 font.size = 16;
                 font.italic = true;
                 font.name = QStringLiteral("Times New Roman");
                 e.setFont(font);
             }),
     [](DesignFixture &f) {
         const report::Font font = el(f, "ppLabel1").font();
         EXPECT_EQ(font.size, 16);
         EXPECT_TRUE(font.italic && font.bold);
         EXPECT_EQ(font.name, QStringLiteral("Times New Roman"));
     }},
    {"colour and transparency",
     inspect("ppLabel1",
             [](const Element &e) {
                 // The colour is given as a 0xRRGGBB value and read back through rgb() as the same
                 // number.
                 e.setColor(report::TColor::fromRgb(0xFFFF00));
                 e.setTransparent(false);
             }),
     [](DesignFixture &f) {
         EXPECT_EQ(el(f, "ppLabel1").color().rgb(), 0xFFFF00u);
         EXPECT_FALSE(el(f, "ppLabel1").transparent());
     }},
    {"alignment",
     inspect("ppDBText1",
             [](const Element &e) {
                 e.setTextAlignment(report::HAlign::Center);
                 e.setVerticalAlignment(report::VAlign::Bottom);
             }),
     [](DesignFixture &f) {
         EXPECT_EQ(el(f, "ppDBText1").textAlignment(), report::HAlign::Center);
         EXPECT_EQ(el(f, "ppDBText1").verticalAlignment(), report::VAlign::Bottom);
     }},
    {"border",
     inspect("ppDBText1",
             [](const Element &e) {
                 // Starts from the current border and turns on only visible, left and bottom. The
                 // check confirms top stays off and the weight keeps its fraction.
                 report::Border b = e.border();
                 b.visible = b.left = b.bottom = true;
                 b.weight = 1.5;
                 e.setBorder(b);
             }),
     [](DesignFixture &f) {
         const report::Border b = el(f, "ppDBText1").border();
         EXPECT_TRUE(b.visible && b.left && b.bottom && !b.top);
         EXPECT_DOUBLE_EQ(b.weight, 1.5);
     }},
    {"visibility, word wrap and auto size",
     inspect("ppDBText1",
             [](const Element &e) {
                 e.setVisible(false);
                 e.setWordWrap(true);
                 e.setAutoSize(true);
             }),
     [](DesignFixture &f) {
         EXPECT_FALSE(el(f, "ppDBText1").visible());
         EXPECT_TRUE(el(f, "ppDBText1").wordWrap());
         EXPECT_TRUE(el(f, "ppDBText1").autoSize());
     }},
    {"data pipeline and field",
     inspect("ppDBText1",
             [](const Element &e) {
                 e.setDataPipeline(QStringLiteral("plPedidos"), QStringLiteral("Pedidos"));
                 e.setDataField(QStringLiteral("TOTAL"));
             }),
     [](DesignFixture &f) {
         EXPECT_EQ(el(f, "ppDBText1").dataPipeline(), QStringLiteral("plPedidos"));
         EXPECT_EQ(el(f, "ppDBText1").dataPipelineName(), QStringLiteral("Pedidos"));
         EXPECT_EQ(el(f, "ppDBText1").dataField(), QStringLiteral("TOTAL"));
     }},
    {"line, shape and system variable",
     [](DesignFixture &f) {
         // One command covers three components of different kinds. The callback branches on kind,
         // so each component gets only its own setter, and the whole call still counts as one undo
         // step.
         f.doc->editElements({f.element("ppLine1"), f.element("ppShape1"),
                              f.element("ppSystemVariable1")},
                             QStringLiteral("edit"), [](const Element &e) {
                                 if (e.kind() == ElementKind::Line)
                                     e.setLineWeight(2.25);
                                 if (e.kind() == ElementKind::Shape)
                                     e.setShapeType("stEllipse");
                                 if (e.kind() == ElementKind::SystemVariable)
                                     e.setVarType("vtPrintDateTime");
                             });
     },
     [](DesignFixture &f) {
         EXPECT_DOUBLE_EQ(el(f, "ppLine1").lineWeight(), 2.25);
         EXPECT_EQ(el(f, "ppShape1").shapeType(), QByteArray("stEllipse"));
         EXPECT_EQ(el(f, "ppSystemVariable1").varType(), QByteArray("vtPrintDateTime"));
     }},
};

// An empty fixture class; every test in it takes one entry of kCases as its parameter.
class DesignerEditCommand : public ::testing::TestWithParam<EditCase>
{
};

// Compares the serialized bytes, not only the model. Undo must give back exactly the bytes that
// were read and clear the modified flag, and redo must reproduce the edited bytes byte for byte.
TEST_P(DesignerEditCommand, ChangesTheModelAndUndoesToTheBytesRead)
{
    DesignFixture f(fixturePath());
    const EditCase &c = GetParam();
    c.edit(f);
    ASSERT_EQ(f.undo().count(), 1);
    EXPECT_TRUE(f.doc->isModified());
    c.check(f);
    const QByteArray edited = f.bytes();
    EXPECT_NE(edited, f.original);

    f.undo().undo();
    EXPECT_EQ(f.bytes(), f.original);
    EXPECT_FALSE(f.doc->isModified());

    f.undo().redo();
    EXPECT_EQ(f.bytes(), edited);
    c.check(f);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_'.
// For example, "move a region moves what it holds" becomes move_a_region_moves_what_it_holds.
INSTANTIATE_TEST_SUITE_P(Model, DesignerEditCommand, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EditCase> &info) {
                             std::string name;
                             // Casting to unsigned char keeps std::isalnum defined for bytes above
                             // 127.
                             for (const char *p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Adding the image and setting its picture are two separate steps, so the test undoes them one at
// a time. It checks first the state after the add, then the original file.
TEST(DesignerEditCommand, PictureFromAFile)
{
    DesignFixture f(fixturePath());
    report::Object *image =
        f.doc->addElement(f.band(BandKind::Detail), ElementKind::Image, {0, 0, 20000, 10000}).object();
    const QByteArray afterAdd = f.bytes();
    const report::Picture picture = report::Picture::fromFile(pngBytes());
    f.doc->editElements({image}, QStringLiteral("picture"),
                        [&](const Element &e) { e.setPicture(picture); });
    // pngBytes is called a second time here, so the comparison relies on the same image encoding
    // to the same bytes each time.
    EXPECT_EQ(Element(image).picture().imageBytes(), pngBytes());
    f.undo().undo();
    EXPECT_EQ(f.bytes(), afterAdd);
    f.undo().undo();
    EXPECT_EQ(f.bytes(), f.original);
}

// -- one undo step per gesture

TEST(DesignerGesture, ADragIsOneUndoStepAndEndsInAnotherBand)
{
    DesignFixture f(fixturePath());
    report::Object *label = f.element("ppLabel1");
    report::Object *line = f.element("ppLine1");
    // Every move that passes this id merges into one undo step, including the final move into
    // another band.
    const int gesture = f.doc->beginGesture();
    for (int i = 0; i < 20; ++i)
        f.doc->moveElements({label, line}, 250, 1000, gesture);
    f.doc->moveElementsToBand({label, line}, f.band(BandKind::Detail), -21000, gesture);

    EXPECT_EQ(f.undo().count(), 1);
    EXPECT_EQ(Element(label).band().object(), f.band(BandKind::Detail));
    // Twenty moves of (250, 1000) add (5000, 20000), taking the label from (2000, 3000) to left
    // 7000. The band move then subtracts 21000 from the top, leaving 2000.
    EXPECT_EQ(Element(label).rect().left, 7000);
    EXPECT_EQ(Element(label).rect().top, 3000 + 20000 - 21000);
    // Both went on top of the detail band's components, in their order.
    const std::vector<Element> detail = report::Band(f.band(BandKind::Detail)).elements();
    // Moved components are appended after the detail band's existing ones, in the order they were
    // passed.
    EXPECT_EQ(detail[detail.size() - 2].object(), label);
    EXPECT_EQ(detail.back().object(), line);
    const QByteArray edited = f.bytes();

    f.undo().undo();
    EXPECT_EQ(f.bytes(), f.original);
    f.undo().redo();
    EXPECT_EQ(f.bytes(), edited);
}

TEST(DesignerGesture, NudgesMergeAndAReturnToTheStartLeavesNoStep)
{
    DesignFixture f(fixturePath());
    report::Object *shape = f.element("ppShape1");
    // Five nudges of 265 merge into one step. Five nudges of -265 bring the shape back to where it
    // started, so the merged step disappears and the document is no longer modified.
    const int nudges = f.doc->beginGesture();
    for (int i = 0; i < 5; ++i)
        f.doc->moveElements({shape}, 265, 0, nudges);
    EXPECT_EQ(f.undo().count(), 1);
    for (int i = 0; i < 5; ++i)
        f.doc->moveElements({shape}, -265, 0, nudges);
    EXPECT_EQ(f.undo().count(), 0);
    EXPECT_FALSE(f.doc->isModified());
    EXPECT_EQ(f.bytes(), f.original);
}

TEST(DesignerGesture, SeparateGesturesAndUngroupedEditsStaySeparate)
{
    DesignFixture f(fixturePath());
    report::Object *shape = f.element("ppShape1");
    // Each beginGesture call returns a new id, so these two moves do not merge. The two moves
    // without an id below each make a step of their own, giving four in total.
    f.doc->moveElements({shape}, 100, 0, f.doc->beginGesture());
    f.doc->moveElements({shape}, 100, 0, f.doc->beginGesture());
    f.doc->moveElements({shape}, 100, 0);
    f.doc->moveElements({shape}, 100, 0);
    EXPECT_EQ(f.undo().count(), 4);
    // setIndex(0) undoes all four steps at once, which must lead back to the bytes that were read.
    f.undo().setIndex(0);
    EXPECT_EQ(f.bytes(), f.original);
}

TEST(DesignerGesture, AnEditThatChangesNothingLeavesNoStep)
{
    DesignFixture f(fixturePath());
    // Setting the text to its current value changes nothing. Likewise the header band's height is
    // already 20000, so neither call may push an undo step.
    f.doc->editElements({f.element("ppLabel1")}, QStringLiteral("text"),
                        [](const Element &e) { e.setText(e.text()); });
    f.doc->setBandHeight(f.band(BandKind::Header), 20000);
    EXPECT_EQ(f.undo().count(), 0);
    EXPECT_FALSE(f.doc->isModified());
}

TEST(DesignerGesture, ARefusedEditIsReportedAndLeavesNothing)
{
    DesignFixture f(fixturePath());
    QStringList failures;
    QObject::connect(f.doc.get(), &DesignDocument::editFailed,
                     [&](const QString &message) { failures << message; });
    // The label's text is changed before the shape's edit throws. The whole command is rolled back
    // and reported once through editFailed with the exception's message.
    f.doc->editElements({f.element("ppLabel1"), f.element("ppShape1")}, QStringLiteral("edit"),
                        [](const Element &e) {
                            e.setText(QStringLiteral("half done"));
                            if (e.kind() == ElementKind::Shape)
                                throw Error(QStringLiteral("refused"));
                        });
    EXPECT_EQ(failures, QStringList{QStringLiteral("refused")});
    EXPECT_EQ(f.undo().count(), 0);
    EXPECT_EQ(f.bytes(), f.original);
}

// -- selection

TEST(DesignerSelection, FollowsDeletionAndUndoneAdditions)
{
    DesignFixture f(fixturePath());
    report::Object *region = f.element("ppRegion1");
    report::Object *memo = f.element("ppMemo1");
    report::Object *label = f.element("ppLabel1");
    f.doc->setSelection({memo, region, label});
    // The memo lies inside the selected region, so only the region and the label count as roots,
    // in the order they were picked.
    EXPECT_EQ(f.doc->selectionRoots(), (QList<report::Object *>{region, label}));

    int removed = 0;
    // The lambda takes only the first list of the signal, which holds the removed components.
    // Deleting the region and the label removes three, because the memo goes with its region.
    QObject::connect(f.doc.get(), &DesignDocument::structureChanged,
                     [&](const QList<report::Object *> &objects) { removed += int(objects.size()); });
    f.doc->deleteElements(f.doc->selection());
    EXPECT_EQ(removed, 3);
    EXPECT_TRUE(f.doc->selection().isEmpty());
    f.undo().undo();
    EXPECT_EQ(f.bytes(), f.original);

    // Undoing the addition takes the new shape out of the selection and keeps the label.
    const Element added =
        f.doc->addElement(f.band(BandKind::Footer), ElementKind::Shape, {0, 0, 1000, 1000});
    f.doc->setSelection({added.object(), label});
    f.undo().undo();
    EXPECT_EQ(f.doc->selection(), QList<report::Object *>{label});
}

// -- what the views are told

// The components that left or came into the tree, as one signal sent once the
// tree has changed, and which of them were in the tree while it ran.
struct StructureSpy
{
    // Holds one entry per structureChanged signal. Sets make the comparison independent of order.
    QList<QSet<report::Object *>> removed, inserted;
    // An empty removed list is recorded as false. For an empty inserted list, all_of returns true.
    QList<bool> removedInTree, insertedInTree;
    // Counts the objectsChanged signals whose structural flag is set.
    int structural = 0;

    explicit StructureSpy(DesignFixture &f)
    {
        report::Object *root = &f.layout().root();
        const auto inTree = [root](const QList<report::Object *> &objects) {
            return std::all_of(objects.begin(), objects.end(), [root](report::Object *o) {
                // Climbs to the topmost ancestor. An object counts as in the tree only if that
                // ancestor is the layout's root.
                while (o->parent())
                    o = o->parent();
                return o == root;
            });
        };
        QObject::connect(f.doc.get(), &DesignDocument::structureChanged,
                         [=, this](const QList<report::Object *> &r,
                                   const QList<report::Object *> &i) {
                             removed << QSet<report::Object *>(r.begin(), r.end());
                             inserted << QSet<report::Object *>(i.begin(), i.end());
                             removedInTree << (!r.isEmpty() && inTree(r));
                             insertedInTree << inTree(i);
                         });
        QObject::connect(f.doc.get(), &DesignDocument::objectsChanged,
                         [this](const QList<report::Object *> &, bool s) { structural += s; });
    }
};

TEST(DesignerNotification, RemovalAndInsertionAreToldAfterTheTreeChanged)
{
    DesignFixture f(fixturePath());
    report::Object *region = f.element("ppRegion1");
    report::Object *memo = f.element("ppMemo1");
    report::Object *label = f.element("ppLabel1");
    const QSet<report::Object *> all{region, memo, label};
    StructureSpy spy(f);

    f.doc->deleteElements({region, label});
    f.undo().undo();
    f.undo().redo();
    ASSERT_EQ(spy.removed.size(), 3);
    // Delete, undo and redo each send one signal. The memo appears among the removed and inserted
    // components along with its region, although it was never passed to deleteElements.
    EXPECT_EQ(spy.removed, (QList<QSet<report::Object *>>{all, {}, all}));
    EXPECT_EQ(spy.inserted, (QList<QSet<report::Object *>>{{}, all, {}}));
    // False every time: removed components are announced only after they have left the tree.
    // Inserted ones are announced only once they are back in it.
    EXPECT_EQ(spy.removedInTree, (QList<bool>{false, false, false}));
    EXPECT_EQ(spy.insertedInTree, (QList<bool>{true, true, true}));
    EXPECT_EQ(spy.structural, 0) << "nothing else moved";
}

TEST(DesignerNotification, ComponentsGoingWithTheirBandAreTold)
{
    DesignFixture f(fixturePath());
    // The title band is shown and filled before the spy connects, so only the hiding and its undo
    // are recorded.
    f.doc->setBandShown(BandKind::Title, true);
    report::Object *title = f.band(BandKind::Title);
    const Element label = f.doc->addElement(title, ElementKind::Label, {0, 0, 1000, 1000});
    StructureSpy spy(f);
    f.doc->setBandShown(BandKind::Title, false);
    f.undo().undo();
    // Hiding the band reports the label inside it as removed, and undo reports it as inserted
    // again.
    EXPECT_EQ(spy.removed, (QList<QSet<report::Object *>>{{label.object()}, {}}));
    EXPECT_EQ(spy.inserted, (QList<QSet<report::Object *>>{{}, {label.object()}}));
}

TEST(DesignerNotification, ReorderingTellsTheMovedAsStructural)
{
    DesignFixture f(fixturePath());
    report::Object *shape = f.element("ppShape1");
    QList<report::Object *> told;
    QObject::connect(f.doc.get(), &DesignDocument::objectsChanged,
                     [&](const QList<report::Object *> &objects, bool structural) {
                         if (structural)
                             told << objects;
                     });
    StructureSpy spy(f);
    // Bringing the shape to front moves it to its parent's last child. This is reported as a
    // structural objectsChanged only, with no structureChanged signal.
    f.doc->bringToFront({shape});
    EXPECT_TRUE(told.contains(shape));
    EXPECT_TRUE(spy.removed.isEmpty()) << "a reordered component neither left nor came in";
    EXPECT_EQ(shape->parent()->children().back().get(), shape);
}

TEST(DesignerSelection, ToggleAndAddKeepPickingOrder)
{
    DesignFixture f(fixturePath());
    report::Object *a = f.element("ppLabel1");
    report::Object *b = f.element("ppShape1");
    int changes = 0;
    QObject::connect(f.doc.get(), &DesignDocument::selectionChanged, [&] { ++changes; });
    // Toggling b selects it. Adding {a, b} appends only a, because b is already selected, which
    // keeps the picking order b, a.
    f.doc->toggleSelected(b);
    f.doc->addToSelection({a, b});
    EXPECT_EQ(f.doc->selection(), (QList<report::Object *>{b, a}));
    f.doc->toggleSelected(b);
    EXPECT_EQ(f.doc->selection(), QList<report::Object *>{a});
    f.doc->setSelection({a});
    // Toggle, add and toggle each emit selectionChanged. Setting the selection to {a}, which is
    // already the selection, sends none, so the count is 3.
    EXPECT_EQ(changes, 3);
}

} // namespace
