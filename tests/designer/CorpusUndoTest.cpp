// On real templates: a sequence of edits of every kind, undone completely,
// saves the very bytes that were read.
#include "DesignerTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "TestFiles.h"

using report::Element;

namespace {

// Edits of each kind on the first components of the layout's bands.
void editEverything(DesignFixture &f)
{
    // Bands and their elements are collected in layout order. The first three elements may come
    // from different bands.
    designer::DesignDocument &doc = *f.doc;
    std::vector<report::Band> bands;
    std::vector<Element> elements;
    for (const report::Band &b : f.layout().bands()) {
        bands.push_back(b);
        for (const Element &e : b.elements())
            elements.push_back(e);
    }
    // An ASSERT inside a void helper returns only from the helper, not from the test. The caller
    // skips templates with fewer than three elements, so on the templates that reach this point
    // these checks hold.
    ASSERT_FALSE(bands.empty());
    ASSERT_GE(elements.size(), 3u);
    const Element first = elements[0], second = elements[1], third = elements[2];

    // The five moves all pass the gesture id returned here, each moving 500 by 300 µm.
    const int drag = doc.beginGesture();
    for (int i = 0; i < 5; ++i)
        doc.moveElements({first.object(), second.object()}, 500, 300, drag);
    // The third element is widened by 4000 µm (4 mm) through a full rectangle replacement.
    report::UmRect r = third.rect();
    r.width += 4000;
    doc.setElementRect(third.object(), r);
    // The first band is made 5 mm taller.
    doc.setBandHeight(bands.front().object(), bands.front().height() + 5000);
    // One named edit over the first and third elements. It toggles visibility, appends "
    // (editado)" where there is text, flips bold where there is a font, and turns on the top
    // border, so each kind of property setter is exercised.
    doc.editElements({first.object(), third.object()}, QStringLiteral("edit"),
                     [](const Element &e) {
                         e.setVisible(!e.visible());
                         if (e.hasText())
                             e.setText(e.text() + QStringLiteral(" (editado)"));
                         if (e.hasFont()) {
                             report::Font font = e.font();
                             font.bold = !font.bold;
                             e.setFont(font);
                         }
                         report::Border b = e.border();
                         b.visible = true;
                         b.top = true;
                         e.setBorder(b);
                     });
    // A new label and a new data field go into the last band. The field is bound by the pipeline
    // name plTeste, the user name Teste and the field CAMPO.
    doc.addElement(bands.back().object(), report::ElementKind::Label, {1000, 1000, 20000, 4000});
    doc.addDataField(bands.back().object(), {1000, 6000, 20000, 4000},
                     {QStringLiteral("plTeste"), QStringLiteral("Teste")}, QStringLiteral("CAMPO"));
    // Moving to another band is only attempted when the last band differs from the others, that is
    // when the layout has more than one band.
    if (bands.size() > 1)
        doc.moveElementsToBand({second.object()}, bands.back().object(), -2000);
    // The third element is deleted last, after it was resized and edited. Undo therefore has to
    // bring back the edited object before it can unwind the earlier edits to it.
    doc.deleteElements({third.object()});
}

// Fixture that lists the corpus templates once per test and skips the test when there are none.
class DesignerCorpusUndo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_files = corpusTemplates();
        if (m_files.isEmpty())
            GTEST_SKIP() << "no corpus templates under " << testfiles::corpusTemplatesDir().toStdString();
    }
    QStringList m_files;
};

TEST_F(DesignerCorpusUndo, UndoingEverythingSavesTheBytesRead)
{
    // The temporary folder receives the save of each template in turn.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    int edited = 0;
    for (const QString &path : std::as_const(m_files)) {
        SCOPED_TRACE(path.toStdString());
        // Each template gets a fresh fixture, so undo stacks and layouts never carry over between
        // files.
        DesignFixture f(path);
        int count = 0;
        for (const report::Band &b : f.layout().bands())
            count += int(b.elements().size());
        // Fewer than three components would trip editEverything's assertions, so such templates
        // are skipped and not counted.
        if (count < 3)
            continue;
        ++edited;
        editEverything(f);
        // At least seven steps: the resize, band height, edit, new label, new data field and
        // delete are six, and the gesture's moves add at least one more. The move to another band
        // can add an eighth.
        EXPECT_GE(f.undo().count(), 7);
        const QByteArray changed = f.bytes();
        EXPECT_NE(changed, f.original);

        // setIndex(0) undoes everything. The document must then report no changes, so its clean
        // state is tracked through undo.
        f.undo().setIndex(0);
        EXPECT_FALSE(f.doc->isModified());
        // The save goes to the temporary path rather than the corpus file.
        f.report->Template.FileName = tmp.filePath(QStringLiteral("saved.rtm"));
        f.report->Template.SaveToFile();
        const QByteArray saved = testfiles::readFile(f.report->Template.FileName);
        // A binary template must save to the very bytes of its file. A text template is compared
        // with the layout's binary form as read, because the save writes that form and not the
        // text the file held.
        if (path.contains(QLatin1String("/binary/")))
            EXPECT_EQ(saved, testfiles::readFile(path));
        else
            EXPECT_EQ(saved, f.original);

        // Redo all and undo all again: the commands hold up a second time.
        f.undo().setIndex(f.undo().count());
        EXPECT_EQ(f.bytes(), changed);
        f.undo().setIndex(0);
        EXPECT_EQ(f.bytes(), f.original);
    }
    // At least ten templates must actually have been edited, so the test cannot pass on a corpus
    // of small templates.
    EXPECT_GE(edited, 10);
}

} // namespace
