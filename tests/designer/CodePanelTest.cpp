// The read-only code panel, the layout check on code, and renames that move
// event bindings, in the designer window offscreen.
#include "designer/CodePanel.h"
#include "report/CodeModule.h"
#include "designer/DesignerWindow.h"
#include "designer/LayoutCheckPanel.h"
#include "WindowSession.h"

#include <QDockWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

using report::Object;
using report::Value;

namespace {

// Fixture that adds a code module to the loaded layout on top of the window session. The tests
// call addCode before open(), so the window starts from a layout that already holds both programs,
// and m_original is taken from that layout.
class CodeSession : public WindowSession
{
protected:
    // Label1's text gets a suffix; DBText1's program names something unknown
    // on its third line.
    void addCode()
    {
        // Builds one event-handler record. ProgramName joins component and event, so "Label1" with
        // "OnGetText" gives "Label1OnGetText", the same name the procedure in its source declares.
        // EventID is chosen by the event name: OnPrint gets one value and every other event gets
        // the other.
        auto record = [](const char *component, const char *event, const char *source) {
            return report::ProgramRecord{
                Value::string("TraEventHandler"),
                {{"ProgramName", Value::string(QString::fromLatin1(component) + event)},
                 {"ProgramType", Value::ident("ttProcedure")},
                 {"Source", Value::string(QString::fromLatin1(source))},
                 {"ComponentName", Value::string(component)},
                 {"EventName", Value::string(event)},
                 {"EventID", Value::integer(QByteArray(event) == "OnPrint" ? 32 : 53)}}};
        };
        const QByteArray stream = report::encodeProgramStream(
            {record("Label1", "OnGetText",
                    "procedure Label1OnGetText(var Text: String);\r\nbegin\r\n"
                    "  Text := Text + '!';\r\nend;"),
             record("DBText1", "OnPrint",
                    "procedure DBText1OnPrint;\r\nbegin\r\n  Nada.Visible := False;\r\nend;")});
        // The stream is carried as the ProgramStream property of a TraCodeModule object named
        // raCodeModule1.
        auto module = std::make_unique<Object>("TraCodeModule", "raCodeModule1");
        module->properties.push_back({"ProgramStream", Value::binary(stream)});
        Object &root = m_report->layout().root();
        // Inserting at root.childCount() places the module after every existing child, so it is
        // appended rather than placed among the bands.
        m_report->layout().insertObject(&root, root.childCount(), std::move(module));
        // Re-taken after the insertion, so every later "nothing changed" comparison includes the
        // module instead of the template as it was first read.
        m_original = bytes();
    }

    // Dereferences the panel without a check, so it is only usable once open() has created the
    // window.
    designer::CodePanel &panel() const { return *m_window->codePanel(); }
    // Joins the three columns of a top-level row with '/', for example
    // "ppReport/Label1/OnGetText".
    QString row(int i) const
    {
        const QTreeWidgetItem *item = panel().programs()->topLevelItem(i);
        // Past the last row this returns an empty string, so a missing row fails the comparison
        // instead of dereferencing null.
        return item ? item->text(0) + u'/' + item->text(1) + u'/' + item->text(2) : QString();
    }
};

TEST_F(CodeSession, ListsTheProgramsAndMarksTheLineThatDoesNotCompile)
{
    addCode();
    open();
    // The dock is found by its object name and shown explicitly, then pending events are processed
    // so its show has been handled before the panel is queried.
    auto *dock = m_window->findChild<QDockWidget *>(QStringLiteral("codeDock"));
    ASSERT_TRUE(dock);
    dock->show();
    QCoreApplication::processEvents();
    // One row per program, in stream order. The ASSERT stops the test here, before row(1) and
    // topLevelItem(1) are used.
    ASSERT_EQ(panel().programs()->topLevelItemCount(), 2);
    EXPECT_EQ(row(0), QStringLiteral("ppReport/Label1/OnGetText"));
    EXPECT_EQ(row(1), QStringLiteral("ppReport/DBText1/OnPrint"));
    // Before anything is picked, the listed program compiles: no line is marked (0) and its
    // tooltip is empty.
    EXPECT_TRUE(panel().source()->isReadOnly());
    EXPECT_EQ(panel().markedLine(), 0);
    EXPECT_TRUE(panel().programs()->topLevelItem(0)->toolTip(0).isEmpty());

    panel().programs()->setCurrentItem(panel().programs()->topLevelItem(1));
    EXPECT_TRUE(panel().source()->toPlainText().contains(QStringLiteral("Nada.Visible")));
    EXPECT_EQ(panel().markedLine(), 3);
    EXPECT_TRUE(panel().programs()->topLevelItem(1)->toolTip(0).startsWith(
        QStringLiteral("DBText1.OnPrint: linha 3, coluna ")))
        << panel().programs()->topLevelItem(1)->toolTip(0).toStdString();

    // F7 lists the same error among the findings, pointing at the component.
    designer::LayoutCheckPanel &check = *m_window->checkPanel();
    // Findings are two levels deep: the loop walks the group items and checks each group's
    // children.
    check.runCheck();
    int found = 0;
    for (int i = 0; i < check.topLevelItemCount(); ++i) {
        for (int j = 0; j < check.topLevelItem(i)->childCount(); ++j) {
            const QTreeWidgetItem *item = check.topLevelItem(i)->child(j);
            // A finding is matched by the same "Component.Event" prefix the panel's tooltip uses.
            if (item->text(0).startsWith(QStringLiteral("DBText1.OnPrint"))) {
                ++found;
                // objectOf resolves the finding to the layout component. The program's component
                // name DBText1 leads to element ppDBText1, not to the code module.
                EXPECT_EQ(designer::LayoutCheckPanel::objectOf(item), element("ppDBText1"));
            }
        }
    }
    // Exactly one finding, so the check does not report the same compile error twice.
    EXPECT_EQ(found, 1);
    // Listing, compiling and checking only read. The bytes must equal m_original, which already
    // includes the module.
    EXPECT_EQ(bytes(), m_original) << "looking changes nothing";
}

TEST_F(CodeSession, ARenamedComponentTakesItsEventsAlongAndUndoPutsThemBack)
{
    addCode();
    open();
    // Renaming changes the element's user name, and the code module's ComponentName for that
    // component has to follow it.
    doc().renameElement(element("ppLabel1"), QStringLiteral("Titulo"));
    EXPECT_EQ(report::Element(element("ppLabel1")).userName(), QStringLiteral("Titulo"));
    std::vector<QString> bound;
    // codeModules collects every module under the root. The bindings are gathered as
    // "Component.Event" in program order.
    for (const report::CodeModule &m : report::codeModules(m_report->layout().root()))
        for (const report::Program &p : m.programs)
            bound.push_back(p.componentName + u'.' + p.eventName);
    // Only the renamed component's binding changes; DBText1's binding is left alone.
    EXPECT_EQ(bound, (std::vector<QString>{"Titulo.OnGetText", "DBText1.OnPrint"}));
    // The rename and the binding change together form a single undo step.
    EXPECT_EQ(doc().undoStack()->count(), 1);

    // Undo, redo, then undo again. This checks both that the command restores the exact bytes and
    // that it can be replayed a second time.
    m_window->actions()->undo->trigger();
    EXPECT_EQ(bytes(), m_original);
    m_window->actions()->redo->trigger();
    EXPECT_NE(bytes(), m_original);
    m_window->actions()->undo->trigger();
    EXPECT_EQ(bytes(), m_original);
}

} // namespace
