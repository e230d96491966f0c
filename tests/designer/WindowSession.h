/*
 * Fixture that copies the clientes.rtm test template into a temporary directory, loads it into a
 * TppReport parented to a plain TComponent form, and opens a DesignerWindow on it with scripted
 * dialogs. SetUp runs first; tree() and doc() work only after open() has built the window.
 * treeShape() and modelShape() render the outline widget and the report model in the same
 * bracketed text, so a test can check that the tree mirrors the model. m_original keeps the binary
 * layout as loaded, for comparison with bytes() later.
 */
#pragma once

// A designer window on a copy of the test template, shown offscreen, with
// the outline and the model written as comparable text.
#include "designer/DesignCanvas.h"
#include "designer/DesignerActions.h"
#include "DesignerTestSupport.h"
#include "designer/DesignerWindow.h"
#include "designer/OutlineTree.h"
#include "designer/core/PageGeometry.h"
#include "ScriptedDialogs.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

class WindowSession : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Test mode points the standard locations at test-only folders, so anything the designer
        // writes there stays away from the user's own settings.
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(m_tmp.isValid());
        m_path = m_tmp.filePath(QStringLiteral("clientes.rtm"));
        ASSERT_TRUE(QFile::copy(testData("clientes.rtm"), m_path));
        // The copy may keep a read-only mode from its source; owner read and write let the session
        // save over it.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        m_report = new TppReport(&m_form);
        m_report->setName(QStringLiteral("ppReport"));
        m_report->Template.FileName = m_path;
        m_report->Template.LoadFromFile();
        m_original = bytes();
    }

    designer::DesignerWindow &open()
    {
        // Assigning to the unique_ptr destroys any window an earlier call opened.
        m_window = std::make_unique<designer::DesignerWindow>(m_dialogs);
        m_window->resize(1400, 900);
        m_window->startSession(m_report);
        m_window->show();
        // Waiting for the window to be exposed makes widget geometry real before tests click at
        // computed positions.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        return *m_window;
    }
    designer::OutlineTree &tree() const { return *m_window->outline(); }
    designer::DesignDocument &doc() const { return *m_window->document(); }
    QByteArray bytes() const { return m_report->layout().toBinary(); }
    report::Object *element(const char *name) const
    {
        return m_report->layout().findElement(name).object();
    }
    report::Object *band(report::BandKind kind) const
    {
        return m_report->layout().band(kind).object();
    }

    // The tree as text: "caption[child,child[grandchild]]" per band.
    QString treeShape() const
    {
        // std::function is needed because the lambda calls itself; a band "Title" with children A
        // and B, where B holds C, gives "Title[A,B[C]]".
        const std::function<QString(QTreeWidgetItem *)> node = [&](QTreeWidgetItem *item) {
            QString s = item->text(0);
            if (item->childCount()) {
                QStringList children;
                for (int i = 0; i < item->childCount(); ++i)
                    children << node(item->child(i));
                s += u'[' + children.join(u',') + u']';
            }
            return s;
        };
        QStringList bands;
        for (int i = 0; i < tree().topLevelItemCount(); ++i)
            bands << node(tree().topLevelItem(i));
        return bands.join(u' ');
    }
    // The same read from the model.
    QString modelShape() const
    {
        const std::function<QString(const report::Element &)> node = [&](const report::Element &e) {
            // Uses the user name, falling back to the internal name when it is empty, and enters
            // only regions, which matches how the tree nests.
            QString s = e.userName().isEmpty() ? e.name() : e.userName();
            QStringList children;
            if (e.kind() == report::ElementKind::Region) {
                for (const report::Element &c : e.children())
                    children << node(c);
            }
            if (!children.isEmpty())
                s += u'[' + children.join(u',') + u']';
            return s;
        };
        QStringList bands;
        for (const report::Band &b : m_report->layout().bands()) {
            QString s = designer::bandCaption(b);
            QStringList children;
            for (const report::Element &e : b.elements())
                children << node(e);
            if (!children.isEmpty())
                s += u'[' + children.join(u',') + u']';
            bands << s;
        }
        return bands.join(u' ');
    }
    void click(QTreeWidgetItem *item, Qt::KeyboardModifiers modifiers = {})
    {
        // Scrolling first puts the item in view, so visualItemRect gives a point inside the
        // viewport.
        tree().scrollToItem(item);
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, modifiers,
                          tree().visualItemRect(item).center());
    }

    ScriptedDialogs m_dialogs;
    TComponent m_form;
    TppReport *m_report = nullptr;
    QTemporaryDir m_tmp;
    QString m_path;
    QByteArray m_original;
    // Members are destroyed in reverse order, so the window goes while m_form still holds the
    // report and m_dialogs still exists.
    std::unique_ptr<designer::DesignerWindow> m_window; // goes before the report
};
