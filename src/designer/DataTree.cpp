/*
 * Lists each reachable pipeline with its fields and turns selected field items into a text payload
 * of three lines per field: component name, user name, field name. The same payload carries drags
 * (through mimeData, under kDataFieldMimeType) and the Enter key (parsed back by fieldsOf and
 * emitted as fieldsChosen). DesignCanvas::dropEvent reads that payload with the same three-line
 * rule. pipelineChoices supplies the names the tree shows and writes into the payload.
 */
#include "designer/DataTree.h"

#include "designer/DesignCanvas.h"
#include "component/Pipeline.h"
#include "reportcomponent/Report.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>
#include <utility>

namespace designer {

namespace {

// Stored on column 0 of field items only; pipeline rows carry none, and a null FieldRole is how
// payload tells them apart.
enum Role { ComponentRole = Qt::UserRole + 1, UserNameRole, FieldRole };

} // namespace

std::vector<PipelineChoice> pipelineChoices(const TppReport &report)
{
    std::vector<PipelineChoice> out;
    const TComponent *form = report.owner();
    for (const ReachablePipeline &r : reachablePipelines(report.templatePipelines(), form)) {
        PipelineChoice c;
        c.pipeline = r.pipeline;
        // A pipeline is local when it has no owner name or belongs to the report's own form;
        // otherwise its name is qualified, e.g. owner "Form2" and pipeline "Customers" give
        // "Form2.Customers".
        const bool local = r.ownerName.isEmpty() || (form && r.ownerName == form->name());
        c.ref.componentName = local ? r.pipeline->name() : r.ownerName + u'.' + r.pipeline->name();
        c.ref.userName = r.pipeline->userName();
        out.push_back(c);
    }
    return out;
}

DataTree::DataTree(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({tr("Field"), tr("Type")});
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
}

void DataTree::setPipelines(const std::vector<PipelineChoice> &pipelines)
{
    clear();
    for (const PipelineChoice &c : pipelines) {
        auto *top = new QTreeWidgetItem(this, {c.ref.userName});
        top->setToolTip(0, c.ref.componentName);
        // Pipeline rows are enabled only, so they can be neither selected nor dragged; only their
        // fields can.
        top->setFlags(Qt::ItemIsEnabled);
        QFont bold = top->font(0);
        bold.setBold(true);
        top->setFont(0, bold);
        for (const datasets::FieldDef &f : c.pipeline->fields()) {
            auto *item = new QTreeWidgetItem(top, {f.name, datasets::fieldTypeText(f.type)});
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
            item->setData(0, ComponentRole, c.ref.componentName);
            item->setData(0, UserNameRole, c.ref.userName);
            item->setData(0, FieldRole, f.name);
            item->setToolTip(0, tr("Drag onto a band, or press Enter, to add a data text for %1 with its label (Alt: without)").arg(f.name));
        }
    }
    // With at most three pipelines everything is expanded; with more, the rows stay collapsed.
    if (topLevelItemCount() <= 3)
        expandAll();
}

QByteArray DataTree::payload(const QTreeWidgetItem *item)
{
    // Pipeline rows and a null item give an empty payload, which callers treat as "no field".
    if (!item || item->data(0, FieldRole).isNull())
        return {};
    return QStringList{item->data(0, ComponentRole).toString(),
                       item->data(0, UserNameRole).toString(), item->data(0, FieldRole).toString()}
        .join(u'\n')
        .toUtf8();
}

QByteArray DataTree::payload(const QList<QTreeWidgetItem *> &items)
{
    // Sorting by (pipeline row, child row) makes the payload follow tree order whatever order the
    // items were selected in; a pipeline row gets child -1, so it sorts ahead of its own fields.
    QList<QTreeWidgetItem *> ordered = items;
    const auto rowOf = [](QTreeWidgetItem *item) {
        QTreeWidgetItem *top = item->parent() ? item->parent() : item;
        // An item not in any tree counts as row 0.
        const int topRow = top->treeWidget() ? top->treeWidget()->indexOfTopLevelItem(top) : 0;
        return std::pair(topRow, item->parent() ? item->parent()->indexOfChild(item) : -1);
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
                         return rowOf(a) < rowOf(b);
                     });
    QByteArrayList parts;
    for (const QTreeWidgetItem *item : std::as_const(ordered)) {
        const QByteArray one = payload(item);
        if (!one.isEmpty())
            parts << one;
    }
    // Joining with the same newline keeps the result a multiple of three lines, e.g. two fields
    // give six lines.
    return parts.join('\n');
}

QList<DataFieldRef> DataTree::fieldsOf(const QByteArray &payload)
{
    const QStringList parts = QString::fromUtf8(payload).split(u'\n');
    QList<DataFieldRef> fields;
    // Splitting an empty payload yields one empty part, so emptiness is checked separately; any
    // count that is not a multiple of three (e.g. four lines) yields no fields at all.
    if (payload.isEmpty() || parts.size() % 3 != 0)
        return fields;
    for (qsizetype i = 0; i + 2 < parts.size(); i += 3)
        fields.push_back({{parts[i], parts[i + 1]}, parts[i + 2]});
    return fields;
}

void DataTree::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only a bare Enter is handled here (the keypad flag is ignored); Enter with Alt, Ctrl or
    // Shift and every other key take the default path.
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    QList<QTreeWidgetItem *> items = selectedItems();
    // With nothing selected, the current item stands in for the selection.
    if (items.isEmpty() && currentItem())
        items << currentItem();
    const QList<DataFieldRef> fields = fieldsOf(payload(items));
    if (fields.isEmpty()) {
        // A pipeline's row opens or closes.
        if (QTreeWidgetItem *item = currentItem(); item && item->childCount())
            item->setExpanded(!item->isExpanded());
        // The key is consumed even when the current row is not a pipeline row and nothing changes.
        event->accept();
        return;
    }
    emit fieldsChosen(fields);
    event->accept();
}

QStringList DataTree::mimeTypes() const
{
    return {QString::fromLatin1(kDataFieldMimeType)};
}

QMimeData *DataTree::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    const QByteArray fields = payload(items);
    // Returning null when no field is among the items means a drag of only pipeline rows carries
    // no data.
    if (fields.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(kDataFieldMimeType), fields);
    QStringList names;
    for (const QTreeWidgetItem *item : items) {
        if (!item->data(0, FieldRole).isNull())
            names << item->data(0, FieldRole).toString();
    }
    // Plain text, the field names separated by spaces, is also attached for drop targets that only
    // read text.
    data->setText(names.join(u' '));
    return data;
}

} // namespace designer
