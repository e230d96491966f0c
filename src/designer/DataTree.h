#pragma once

#include "designer/core/DesignDocument.h"

#include <QTreeWidget>

#include <vector>

class TppDBPipeline;
class TppReport;

namespace designer {

// A pipeline the report can reach, as the designer offers it.
struct PipelineChoice
{
    PipelineRef ref;
    TppDBPipeline *pipeline = nullptr;
};

// Every visible pipeline the report can reach (its own, its form's, the
// other forms'), named the way a component refers to it.
std::vector<PipelineChoice> pipelineChoices(const TppReport &report);

// The data tree: pipelines with their fields. Fields dragged onto a band
// (several when several are selected) become data-bound texts there, each
// with its caption label; Enter on them does the same at the selected band's
// first free place.
class DataTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DataTree(QWidget *parent = nullptr);
    void setPipelines(const std::vector<PipelineChoice> &pipelines);
    // The drag payload of a field item (empty for pipeline items).
    static QByteArray payload(const QTreeWidgetItem *item);
    // The payload of several items: their fields' payloads, one after the
    // other, in tree order.
    static QByteArray payload(const QList<QTreeWidgetItem *> &items);
    // The fields a payload names; none when it is damaged.
    static QList<DataFieldRef> fieldsOf(const QByteArray &payload);

signals:
    // Enter on fields: they go into the page as a drop puts them.
    void fieldsChosen(const QList<DataFieldRef> &fields);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
};

} // namespace designer
