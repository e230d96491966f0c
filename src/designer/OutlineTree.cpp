/*
 * Mirrors the document's bands and their components as a two-column tree and keeps it in step with
 * the document's change signals, mostly by patching single containers rather than rebuilding.
 * m_items maps each shown object to its node, and every node stores its object pointer, so lookups
 * run both ways. Selection travels in both directions: document to tree in showDocumentSelection,
 * tree to document in pickFromTree. The m_syncing counter is raised around every programmatic
 * change so that neither direction echoes the other. Drops and renames are never applied by the
 * view itself; they become document calls, and the tree follows the resulting signals.
 */
#include "designer/OutlineTree.h"

#include "designer/core/ComponentRegistry.h"
#include "designer/core/DesignDocument.h"
#include "designer/core/PageGeometry.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QSet>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <climits>

namespace designer {

using report::Element;
using report::Object;

namespace {

// Each node keeps its object pointer as a quintptr under ObjectRole in column 0. BandRole marks
// band nodes, whose children come from the band's element list rather than from the object's
// children.
constexpr int ObjectRole = Qt::UserRole + 1;
constexpr int BandRole = Qt::UserRole + 2;

// The components directly in a band or region, in the model's order.
std::vector<Object *> componentsOf(Object *container, bool band)
{
    // A band's components come from report::Band::elements(). Any other container has its children
    // filtered down to element objects.
    std::vector<Object *> out;
    if (band) {
        for (const Element &e : report::Band(container).elements())
            out.push_back(e.object());
        return out;
    }
    for (const Element &e : Element(container).children()) {
        if (report::isElementObject(*e.object()))
            out.push_back(e.object());
    }
    return out;
}

QString kindText(const Element &e)
{
    // Unknown kinds have no registry entry to name them, so the raw class name is shown instead.
    if (e.kind() == report::ElementKind::Unknown)
        return QString::fromLatin1(e.className());
    return componentRegistry().kind(e.kind()).displayName();
}

QString shownName(const Element &e)
{
    // The user-given name is preferred; the internal name is shown only when it is empty.
    const QString user = e.userName();
    return user.isEmpty() ? e.name() : user;
}

} // namespace

OutlineTree::OutlineTree(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({tr("Component"), tr("Kind")});
    // Names first; fitting the columns to their contents would measure every
    // node on each change.
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    header()->setStretchLastSection(true);
    // Column 0 starts 140 px wide and the user may resize it, while the Kind column takes the rest
    // of the row.
    setColumnWidth(0, 140);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    setUniformRowHeights(true);
    setToolTip(tr("Click to select, F2 or double-click to rename"));
    // Components are dragged onto a band, a region or a sub-report; the
    // document moves them and the tree follows.
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // With a copy action the view leaves the dragged rows in place after the drop; with a move
    // action Qt's drag code would remove them itself.
    setDefaultDropAction(Qt::CopyAction);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &OutlineTree::pickFromTree);
    connect(this, &QTreeWidget::itemChanged, this, &OutlineTree::onItemChanged);
}

void OutlineTree::setDocument(DesignDocument *doc)
{
    // All connections from the previous document to this tree are dropped before the new one is
    // wired.
    if (m_doc)
        disconnect(m_doc, nullptr, this, nullptr);
    m_doc = doc;
    if (m_doc) {
        connect(m_doc, &DesignDocument::objectsChanged, this, &OutlineTree::onObjectsChanged);
        connect(m_doc, &DesignDocument::bandsChanged, this, &OutlineTree::onBandsChanged);
        connect(m_doc, &DesignDocument::structureChanged, this,
                [this](const QList<Object *> &removed, const QList<Object *> &inserted) {
                    // Removals are handled before insertions, so stale nodes are deleted before
                    // any container is resynced.
                    if (!removed.isEmpty())
                        onAboutToRemove(removed);
                    if (!inserted.isEmpty())
                        onInserted(inserted);
                });
        connect(m_doc, &DesignDocument::layoutReset, this, &OutlineTree::rebuild);
        connect(m_doc, &DesignDocument::selectionChanged, this,
                &OutlineTree::showDocumentSelection);
    }
    // Also runs for a null document, which leaves the tree empty.
    rebuild();
}

QTreeWidgetItem *OutlineTree::itemFor(const Object *object) const
{
    return m_items.value(object);
}

Object *OutlineTree::objectOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<Object *>(item->data(0, ObjectRole).value<quintptr>()) : nullptr;
}

// Bands and regions accept drops themselves, and dropping onto an ordinary component targets that
// component's parent. A sub-report passes the drop on to a band of its child report. The result is
// null when no target exists.
Object *OutlineTree::dropContainer(const QTreeWidgetItem *item)
{
    Object *o = objectOf(item);
    if (!o)
        return nullptr;
    if (item->data(0, BandRole).toBool() || report::isRegion(*o))
        return o;
    if (report::isSubReport(*o)) {
        // Into the child report's detail band, else its first band.
        Object *child = Element(o).childReport();
        if (!child)
            return nullptr;
        Object *first = nullptr;
        for (const auto &c : child->children()) {
            if (!report::isBandObject(*c))
                continue;
            if (report::bandKindOfClass(c->className) == report::BandKind::Detail)
                return c.get();
            if (!first)
                first = c.get();
        }
        return first;
    }
    return o->parent();
}

bool OutlineTree::moveInto(const QList<Object *> &elements, Object *container)
{
    if (!m_doc || !container || elements.isEmpty())
        return false;
    for (Object *o : elements) {
        // Refuses to move a component into itself or into anything nested inside it, by walking up
        // the target's ancestors.
        for (Object *p = container; p; p = p->parent()) {
            if (p == o)
                return false;
        }
    }
    // Nothing is done when every component already sits in the target.
    if (std::all_of(elements.begin(), elements.end(),
                    [container](Object *o) { return o->parent() == container; }))
        return false;
    // Into a band the components keep their place when it fits, else move
    // up so their lowest bottom meets the band's.
    int dy = 0;
    if (report::isBandObject(*container)) {
        int top = INT_MAX;
        int bottom = INT_MIN;
        for (Object *o : elements) {
            const report::UmRect r = Element(o).rect();
            top = std::min(top, r.top);
            bottom = std::max(bottom, r.bottom());
        }
        const int height = report::Band(container).height();
        // Band 100 high, components spanning 40..130: dy = max(-40, -30) = -30, so the bottom
        // lands at 100. For a span of 10..150: dy = max(-10, -50) = -10, so the top stops at 0 and
        // the bottom still overhangs.
        if (bottom > height)
            dy = std::max(-top, height - bottom);
    }
    // Only bands compute an offset; for regions dy stays 0.
    m_doc->moveElementsToBand(elements, container, dy);
    return true;
}

void OutlineTree::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeWidget::dragMoveEvent(event);
    // A drag is accepted only from this tree, with a non-empty document selection and a valid
    // target under the cursor. The document selection, not the dragged rows, is what gets moved.
    if (event->source() == this && m_doc && !m_doc->selectedElements().isEmpty() &&
        dropContainer(itemAt(event->position().toPoint()))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void OutlineTree::dropEvent(QDropEvent *event)
{
    Object *container = dropContainer(itemAt(event->position().toPoint()));
    if (event->source() != this || !m_doc || !container) {
        event->ignore();
        return;
    }
    // The tree is rebuilt from the document, never moved by the view itself.
    const QList<Object *> moved = m_doc->selectedElements();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The moved components are selected again once the tree has rearranged itself around them.
    if (moveInto(moved, container))
        m_doc->setSelection(moved);
}

void OutlineTree::rebuild()
{
    // Raising m_syncing keeps clear() and the node insertions from firing pickFromTree or
    // onItemChanged.
    ++m_syncing;
    ++m_rebuilds;
    clear();
    m_items.clear();
    if (m_doc) {
        QList<QTreeWidgetItem *> bands;
        for (const report::Band &band : m_doc->layout().bands())
            bands << makeItem(band.object(), true);
        addTopLevelItems(bands);
        for (QTreeWidgetItem *band : std::as_const(bands))
            band->setFirstColumnSpanned(true); // a band's caption has the whole row
        expandAll();
    }
    --m_syncing;
    // Runs after the guard is lowered; inside a nested sync it returns early.
    showDocumentSelection();
}

QTreeWidgetItem *OutlineTree::makeItem(Object *object, bool band)
{
    // Builds the whole subtree recursively and registers each node in m_items. Band nodes can be
    // selected and dropped onto, but cannot be renamed or dragged.
    auto *item = new QTreeWidgetItem;
    item->setData(0, ObjectRole, QVariant::fromValue(quintptr(object)));
    item->setData(0, BandRole, band);
    if (band) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled);
        QFont bold = item->font(0);
        bold.setBold(true);
        item->setFont(0, bold);
    } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable |
                       Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    }
    m_items.insert(object, item);
    updateItem(item);
    QList<QTreeWidgetItem *> children;
    for (Object *child : componentsOf(object, band))
        children << makeItem(child, false);
    item->addChildren(children);
    return item;
}

void OutlineTree::updateItem(QTreeWidgetItem *item)
{
    Object *o = objectOf(item);
    if (item->data(0, BandRole).toBool()) {
        // Band nodes set only column 0, which spans the whole row.
        item->setText(0, bandCaption(report::Band(o)));
        return;
    }
    const Element e(o);
    item->setText(0, shownName(e));
    item->setText(1, kindText(e));
    item->setToolTip(0, e.name());
}

// Reconciles one container's children with the model's order. Trace: children [A,B,C], wanted
// [C,A]. B goes into `taken`. At i=0, C is not child 0, so it is taken out and inserted at 0,
// giving [C,A]. At i=1, A is already child 1.
void OutlineTree::syncChildren(Object *container, QList<QTreeWidgetItem *> *taken)
{
    QTreeWidgetItem *parentItem = m_items.value(container);
    if (!parentItem)
        return;
    const std::vector<Object *> wanted =
        componentsOf(container, parentItem->data(0, BandRole).toBool());
    const QSet<Object *> wantedSet(wanted.begin(), wanted.end());
    // Nodes that left this container go first (their new container takes them).
    for (int i = parentItem->childCount() - 1; i >= 0; --i) {
        if (!wantedSet.contains(objectOf(parentItem->child(i))))
            *taken << parentItem->takeChild(i);
    }
    for (int i = 0; i < int(wanted.size()); ++i) {
        Object *o = wanted[std::size_t(i)];
        QTreeWidgetItem *item = m_items.value(o);
        if (item && parentItem->child(i) == item)
            continue;
        if (!item) {
            item = makeItem(o, false);
        } else if (QTreeWidgetItem *old = item->parent()) {
            old->takeChild(old->indexOfChild(item));
        } else if (int top = indexOfTopLevelItem(item); top >= 0) {
            takeTopLevelItem(top);
        }
        parentItem->insertChild(i, item);
        if (item->childCount())
            item->setExpanded(true);
    }
}

// Nodes that another container's sync picked up again belong to the widget once more. The rest are
// deleted together with their map entries.
void OutlineTree::dropDetached(const QList<QTreeWidgetItem *> &taken)
{
    // Gone where the outline does not reach (no container node took them).
    for (QTreeWidgetItem *item : taken) {
        if (!item->treeWidget()) {
            forget(item);
            delete item;
        }
    }
}

// Removes the map entries for the whole subtree without deleting anything; deleting the root node
// also deletes its children.
void OutlineTree::forget(QTreeWidgetItem *item)
{
    for (int i = 0; i < item->childCount(); ++i)
        forget(item->child(i));
    m_items.remove(objectOf(item));
}

// Every known object gets its texts refreshed. For structural changes to elements, both the
// container shown in the tree and the model's current parent are resynced. Each container is
// synced once, and a container with no node is skipped inside syncChildren.
void OutlineTree::onObjectsChanged(const QList<Object *> &objects, bool structural)
{
    ++m_syncing;
    QList<Object *> containers;
    for (Object *o : objects) {
        QTreeWidgetItem *item = m_items.value(o);
        if (item)
            updateItem(item);
        if (!structural || !report::isElementObject(*o))
            continue;
        // Both the container it left and the one it is in now.
        if (item && item->parent())
            containers << objectOf(item->parent());
        containers << o->parent();
    }
    QSet<Object *> done;
    QList<QTreeWidgetItem *> taken;
    for (Object *c : std::as_const(containers)) {
        if (!done.contains(c)) {
            done.insert(c);
            syncChildren(c, &taken);
        }
    }
    dropDetached(taken);
    --m_syncing;
    if (!containers.isEmpty())
        showDocumentSelection();
}

void OutlineTree::onInserted(const QList<Object *> &elements)
{
    ++m_syncing;
    QSet<Object *> done;
    QList<QTreeWidgetItem *> taken;
    for (Object *o : elements) {
        Object *container = o->parent();
        // Only objects without a node yet are synced, and each container is synced once.
        if (container && !m_items.contains(o) && !done.contains(container)) {
            done.insert(container);
            syncChildren(container, &taken);
        }
    }
    dropDetached(taken);
    --m_syncing;
}

void OutlineTree::onAboutToRemove(const QList<Object *> &elements)
{
    ++m_syncing;
    // The list holds what is inside too: a node may already be gone with its parent.
    for (Object *o : elements) {
        // forget has already cleared the entries of descendants deleted along with their parent,
        // so they look up as null and no node is deleted twice.
        if (QTreeWidgetItem *item = m_items.value(o)) {
            forget(item);
            delete item;
        }
    }
    --m_syncing;
}

void OutlineTree::onBandsChanged()
{
    if (!m_doc)
        return;
    const std::vector<report::Band> bands = m_doc->layout().bands();
    // A rebuild happens whenever the count or order of bands differs from the top-level nodes;
    // otherwise only the captions are refreshed.
    bool same = int(bands.size()) == topLevelItemCount();
    for (int i = 0; same && i < int(bands.size()); ++i)
        same = objectOf(topLevelItem(i)) == bands[std::size_t(i)].object();
    if (!same) {
        rebuild();
        return;
    }
    // Heights changed, or a group's field: the captions may follow.
    ++m_syncing;
    for (int i = 0; i < topLevelItemCount(); ++i)
        updateItem(topLevelItem(i));
    --m_syncing;
}

void OutlineTree::showDocumentSelection()
{
    if (m_syncing)
        return;
    ++m_syncing;
    QItemSelection wanted;
    QTreeWidgetItem *last = nullptr;
    if (m_doc) {
        for (Object *o : m_doc->selection()) {
            if (QTreeWidgetItem *item = m_items.value(o)) {
                const QModelIndex index = indexFromItem(item);
                // Selects the whole row, from column 0 to the last column. Objects without a node
                // are ignored.
                wanted.select(index, index.siblingAtColumn(columnCount() - 1));
                last = item;
            }
        }
    }
    selectionModel()->select(wanted, QItemSelectionModel::ClearAndSelect);
    if (last) {
        // The last selected node becomes current and is scrolled into view without changing the
        // selection.
        selectionModel()->setCurrentIndex(indexFromItem(last), QItemSelectionModel::NoUpdate);
        scrollToItem(last);
    }
    --m_syncing;
}

void OutlineTree::pickFromTree()
{
    if (m_syncing || !m_doc)
        return;
    QSet<Object *> picked;
    const QList<QTreeWidgetItem *> items = selectedItems();
    for (QTreeWidgetItem *item : items)
        picked.insert(objectOf(item));
    // Those already selected keep their order (the first picked leads); the
    // new ones follow in the tree's order.
    QList<Object *> selection;
    for (Object *o : m_doc->selection()) {
        if (picked.remove(o))
            selection << o;
    }
    for (QTreeWidgetItemIterator it(this); *it && !picked.isEmpty(); ++it) {
        Object *o = objectOf(*it);
        if (picked.remove(o))
            selection << o;
    }
    // Keeps the document's selectionChanged from rewriting the tree selection while the user is
    // picking.
    ++m_syncing;
    m_doc->setSelection(selection);
    --m_syncing;
}

bool OutlineTree::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Any edit trigger, even on the Kind column, opens the name editor in column 0.
    return QTreeWidget::edit(index.siblingAtColumn(0), trigger, event);
}

void OutlineTree::onItemChanged(QTreeWidgetItem *item, int column)
{
    // Only user edits of a component's name column are handled.
    if (m_syncing || !m_doc || column != 0 || item->data(0, BandRole).toBool())
        return;
    Object *o = objectOf(item);
    const Element e(o);
    const QString name = item->text(0).trimmed();
    // Renaming to the same user name does nothing, and the text is set back; a blank name is
    // refused, and the shown name returns.
    if (name.isEmpty() || name == e.userName()) {
        // Refused (or nothing to do): the node shows the name again.
        ++m_syncing;
        updateItem(item);
        --m_syncing;
        return;
    }
    m_doc->renameElement(o, name);
}

} // namespace designer
