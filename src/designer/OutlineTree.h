#pragma once

#include "report/ReportModel.h"

#include <QHash>
#include <QPointer>
#include <QTreeWidget>

namespace designer {

class DesignDocument;

// The report's outline: its bands in print order with the components in each
// (regions with what they hold; a sub-report is one node). Picking nodes
// selects in the document and the document's selection shows here. A
// component's user name is renamed in place (F2, double-click) as one undo
// step. The tree follows the document's signals piece by piece; only a
// changed set of bands or a replaced layout builds it anew.
class OutlineTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit OutlineTree(QWidget *parent = nullptr);

    void setDocument(DesignDocument *doc);
    DesignDocument *document() const { return m_doc; }

    // The node of a band or component (null when it has none).
    QTreeWidgetItem *itemFor(const report::Object *object) const;
    static report::Object *objectOf(const QTreeWidgetItem *item);
    // Where components dropped on `item` go: its band or region, a
    // sub-report's detail band, else the container of the component dropped on.
    static report::Object *dropContainer(const QTreeWidgetItem *item);
    // Moves `elements` into `container` as one undo step, into a band where
    // it fits (the drop of a drag); false when there is nothing to move.
    bool moveInto(const QList<report::Object *> &elements, report::Object *container);
    // How often the whole tree was built (for tests and benchmarks).
    int rebuildCount() const { return m_rebuilds; }

protected:
    // Renaming from anywhere on a component's row edits its name.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void rebuild();
    QTreeWidgetItem *makeItem(report::Object *object, bool band);
    void updateItem(QTreeWidgetItem *item);
    // Puts the nodes of `container`'s components in the model's order,
    // creating the missing ones; nodes that left it go to `taken`.
    void syncChildren(report::Object *container, QList<QTreeWidgetItem *> *taken);
    void dropDetached(const QList<QTreeWidgetItem *> &taken);
    void forget(QTreeWidgetItem *item);
    void onObjectsChanged(const QList<report::Object *> &objects, bool structural);
    void onInserted(const QList<report::Object *> &elements);
    void onAboutToRemove(const QList<report::Object *> &elements);
    void onBandsChanged();
    void showDocumentSelection();
    void pickFromTree();
    void onItemChanged(QTreeWidgetItem *item, int column);

    QPointer<DesignDocument> m_doc;
    QHash<const report::Object *, QTreeWidgetItem *> m_items;
    int m_syncing = 0; // > 0 while the tree is changed from the document
    int m_rebuilds = 0;
};

} // namespace designer
