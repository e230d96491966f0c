/*
 * Runs the layout check on the document's report and lists the findings in a one-column tree, with
 * errors and warnings under bold headings that own their findings. Each finding node keeps the raw
 * address of the object it concerns under a private data role. objectOf reads that address back,
 * and showFinding maps it to something selectable before setting the document selection and
 * scrolling the canvas. setDocument must come before runCheck gives any findings. It connects
 * removals to forget, which blanks and disables findings whose object or an ancestor went away,
 * and it connects a layout reset to emptying the list and the counts.
 */
#include "designer/LayoutCheckPanel.h"

#include "designer/CanvasItems.h"
#include "designer/DesignCanvas.h"
#include "designer/core/DesignDocument.h"
#include "layout/LayoutCheck.h"
#include "designer/core/PageGeometry.h"
#include "reportcomponent/Report.h"

#include <QApplication>
#include <QHeaderView>
#include <QSet>
#include <QStyle>

namespace designer {

using report::Element;
using report::Object;

namespace {

// Findings store their object's address here as a quintptr. Headings and the "No problems found"
// node never set it, so objectOf returns null for them.
constexpr int ObjectRole = Qt::UserRole + 1;

// How a finding names the object: the user name of a component, else what it is.
QString describe(const Object *o)
{
    // A null object gives an empty string. An object with no parent is the report itself, and a
    // group is named by its break.
    if (!o)
        return {};
    if (!o->parent())
        return LayoutCheckPanel::tr("The report");
    if (report::isGroup(*o))
        return LayoutCheckPanel::tr("The group on %1")
            .arg(report::ConstGroup(o).breakName());
    // Only an element with a non-empty user name uses it; every other case falls back to the
    // internal name.
    if (report::isElementObject(*o)) {
        const QString user = report::ConstElement(o).userName();
        if (!user.isEmpty())
            return user;
    }
    return o->nameString();
}

// What a click on a finding selects: the component itself, the sub-report
// holding a component of a child report, a group's header band.
Object *selectable(const Object *finding)
{
    // The findings hold const objects, but the result goes to the document selection, which takes
    // non-const ones.
    auto *o = const_cast<Object *>(finding);
    // Null and the report itself select nothing, so clicking a finding about the whole report does
    // nothing.
    if (!o || !o->parent())
        return nullptr;
    // A group is selected through its header band's object.
    if (report::isGroup(*o))
        return report::Group(o).header().object();
    Object *target = o;
    // The walk goes all the way up, and each child report it meets moves the target to that child
    // report's parent. With nesting, the outermost one wins: a component in child report C, inside
    // child report B, selects B's parent.
    for (Object *p = o; p; p = p->parent()) {
        if (report::isChildReport(*p) && p->parent())
            target = p->parent();
    }
    return target;
}

} // namespace

LayoutCheckPanel::LayoutCheckPanel(DesignCanvas *canvas, QWidget *parent)
    : QTreeWidget(parent), m_canvas(canvas)
{
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setToolTip(tr("Click a finding to select its component"));
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { showFinding(item); });
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { showFinding(item); });
}

void LayoutCheckPanel::setDocument(DesignDocument *doc)
{
    // Every connection from the old document to this panel is dropped, so its signals no longer
    // touch the findings.
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    // Findings from the old document would point at another report's objects.
    clear();
    m_errors = m_warnings = 0;
    if (!m_doc)
        return;
    // Only removals matter here: findings are disabled in place rather than checked again, so the
    // list stays what the last run found.
    connect(m_doc, &DesignDocument::structureChanged, this,
            [this](const QList<Object *> &removed) {
                if (!removed.isEmpty())
                    forget(removed);
            });
    // After a reset the findings are dropped and the counts zeroed; nothing is re-run until
    // runCheck is called.
    connect(m_doc, &DesignDocument::layoutReset, this, [this] {
        clear();
        m_errors = m_warnings = 0;
    });
}

Object *LayoutCheckPanel::objectOf(const QTreeWidgetItem *item)
{
    // Reads back the address stored by runCheck. After forget the role holds an empty QVariant,
    // whose quintptr is 0, so the result is null.
    return item ? reinterpret_cast<Object *>(item->data(0, ObjectRole).value<quintptr>()) : nullptr;
}

void LayoutCheckPanel::runCheck()
{
    // Each run starts empty; the counts cover this run only.
    clear();
    m_errors = m_warnings = 0;
    if (!m_doc)
        return;
    const TppReport &report = m_doc->report();
    const layoutcheck::Result result = layoutcheck::checkReport(report.owner(), report);

    // The node text uses describe, while the tooltip shows the internal name, so a user-named
    // component still shows its component name on hover.
    const auto add = [](QTreeWidgetItem *heading, const Object *o, const QString &text) {
        auto *item = new QTreeWidgetItem(heading, {text});
        item->setData(0, ObjectRole, QVariant::fromValue(quintptr(o)));
        item->setToolTip(0, o ? o->nameString() : QString());
    };
    // The headings are made without a parent so they can be deleted or added as top-level items
    // later. They are not part of the tree before addTopLevelItem.
    auto *errors = new QTreeWidgetItem;
    errors->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxCritical));
    // A reference with a bound pipeline is not a finding; only unbound ones are errors.
    for (const layoutcheck::Reference &r : result.references) {
        if (!r.boundTo)
            add(errors, r.object,
                tr("%1 uses the data pipeline %2, which is not available")
                    .arg(describe(r.object), r.pipeline));
    }
    for (const layoutcheck::MissingField &m : result.missingFields)
        add(errors, m.object,
            tr("%1 shows the field %2, which the data pipeline %3 does not have")
                .arg(describe(m.object), m.field, m.pipeline));

    for (const layoutcheck::ScriptError &e : result.scriptErrors) {
        // A positive line means the error has a position in an event's code. Otherwise the whole
        // code of that report is reported as unreadable.
        if (e.line > 0)
            add(errors, e.object,
                tr("%1.%2 in the code of %3: line %4, column %5: %6")
                    .arg(e.component, e.event, e.report)
                    .arg(e.line)
                    .arg(e.column)
                    .arg(e.message));
        else
            add(errors, e.object, tr("The code of %1 cannot be read: %2").arg(e.report, e.message));
    }

    // userName separates two cases: a clash of user names, naming the component that had it first,
    // and an internal component name used twice.
    for (const layoutcheck::DuplicateName &d : result.duplicateNames)
        add(errors, d.object,
            d.userName ? tr("%1 has the name %2, which %3 already has")
                             .arg(describe(d.object), d.name, d.first)
                       : tr("The component name %1 is used twice (%2)").arg(d.name, d.first));

    auto *warnings = new QTreeWidgetItem;
    warnings->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
    // Band findings and page-width findings both name the element's band through bandCaption.
    for (const layoutcheck::OutOfBounds &w : result.outOfBounds) {
        const report::ConstElement e(w.object);
        add(warnings, w.object,
            w.limit == layoutcheck::OutOfBounds::Band
                ? tr("%1 lies partly outside its band (%2)")
                      .arg(describe(w.object), bandCaption(e.band()))
                : tr("%1 reaches past the printable width of the page (band %2)")
                      .arg(describe(w.object), bandCaption(e.band())));
    }

    // The counts are the headings' child counts, so they equal the number of findings added;
    // errorCount and warningCount return them.
    m_errors = errors->childCount();
    m_warnings = warnings->childCount();
    // With no findings, both headings still belong to no tree, so they are deleted here and the
    // single "No problems found" node is added in their place.
    if (m_errors == 0 && m_warnings == 0) {
        delete errors;
        delete warnings;
        auto *clean = new QTreeWidgetItem(this, {tr("No problems found")});
        clean->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
        return;
    }
    // A heading without findings is deleted rather than shown. With 2 errors and 0 warnings, only
    // "Errors (2)" appears.
    for (auto [heading, count, text] : {std::tuple{errors, m_errors, tr("Errors (%1)")},
                                        std::tuple{warnings, m_warnings, tr("Warnings (%1)")}}) {
        if (count == 0) {
            delete heading;
            continue;
        }
        heading->setText(0, text.arg(count));
        QFont bold = heading->font(0);
        bold.setBold(true);
        heading->setFont(0, bold);
        addTopLevelItem(heading);
        // Expanded so the findings are visible without a further click.
        heading->setExpanded(true);
    }
}

void LayoutCheckPanel::showFinding(QTreeWidgetItem *item)
{
    // Headings, the report itself and findings whose object was forgotten all map to null, so
    // clicking them does nothing.
    Object *target = selectable(objectOf(item));
    if (!m_doc || !target)
        return;
    m_doc->setSelection({target});
    if (m_canvas) {
        // Scrolling happens only when the canvas has an item for the target, keeping a 40-pixel
        // margin around it.
        if (ElementItem *canvasItem = m_canvas->itemFor(target))
            m_canvas->ensureVisible(canvasItem->sceneBoundingRect(), 40, 40);
    }
}

void LayoutCheckPanel::forget(const QList<Object *> &objects)
{
    // Held as a set because every finding walks its whole ancestor chain against it.
    const QSet<Object *> gone(objects.begin(), objects.end());
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *heading = topLevelItem(i);
        // Findings are only one level deep, under a heading; the "No problems found" node has no
        // children and so is skipped.
        for (int j = 0; j < heading->childCount(); ++j) {
            QTreeWidgetItem *item = heading->child(j);
            // A finding inside a deleted sub-report or region goes with it.
            for (const Object *o = objectOf(item); o; o = o->parent()) {
                // The const_cast only adapts the lookup to the set's element type.
                if (gone.contains(const_cast<Object *>(o))) {
                    // Clearing the role makes objectOf return null from now on, so the address is
                    // never followed again; disabling greys the finding out.
                    item->setData(0, ObjectRole, QVariant());
                    item->setDisabled(true);
                    break;
                }
            }
        }
    }
}

} // namespace designer
