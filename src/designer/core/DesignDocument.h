#pragma once

#include "designer/core/Arrange.h"
#include "report/ReportModel.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TppReport;

namespace designer {

struct PageSettings;
struct Snapshot;

// A pipeline as the data tree offers it: what a data-bound component stores.
struct PipelineRef
{
    QString componentName; // DataPipeline, "Form.Pipeline" for another form's
    QString userName;      // DataPipelineName
};

// A field of a pipeline, as the data tree drags it.
struct DataFieldRef
{
    PipelineRef pipeline;
    QString field;
};

// The report being designed: the one way the designer changes the report
// model. Every change snapshots what it may touch, runs, and becomes one undo
// step holding the difference (a refused change is rolled back and reported);
// views observe the signals. "Modified" is the stack's clean state. The
// selection lives here, so canvas and inspector always agree.
class DesignDocument : public QObject
{
    Q_OBJECT
public:
    explicit DesignDocument(TppReport &report, QObject *parent = nullptr);
    ~DesignDocument() override;

    TppReport &report() const { return m_report; }
    report::ReportLayout &layout() const;
    QUndoStack *undoStack() { return &m_undoStack; }

    bool isModified() const { return !m_undoStack.isClean(); }
    // The current state is the saved one.
    void setSaved() { m_undoStack.setClean(); }
    // The report's layout was replaced (a template was opened): undo history
    // and selection refer to the old one and are dropped.
    void reset();

    // -- selection: elements, in the order they were picked
    const QList<report::Object *> &selection() const { return m_selection; }
    bool isSelected(const report::Object *o) const
    {
        return m_selected.contains(const_cast<report::Object *>(o));
    }
    void setSelection(const QList<report::Object *> &objects);
    void addToSelection(const QList<report::Object *> &objects);
    void toggleSelected(report::Object *object);
    void clearSelection() { setSelection({}); }
    // The selection without the elements that sit inside another selected one.
    QList<report::Object *> selectionRoots() const;
    // The selection's roots that are components (not a band or the report).
    QList<report::Object *> selectedElements() const;

    // -- locked components: the mouse, the keys and the arranging tools leave
    // them in place (the inspector still edits them). Held for the design
    // run; the template has no place for it.
    bool isLocked(const report::Object *element) const;
    void setLocked(const QList<report::Object *> &elements, bool locked);
    // Components of the list that may be moved (neither they nor a region
    // holding them is locked).
    QList<report::Object *> unlocked(const QList<report::Object *> &elements) const;

    // -- edits; commands with the same gesture (nonzero) merge into one step
    int beginGesture() { return ++m_lastGesture; }

    void moveElements(const QList<report::Object *> &elements, int dx, int dy, int gesture = 0);
    void setElementRect(report::Object *element, const report::UmRect &rect, int gesture = 0);
    // Moves elements into `band`, shifting them (and what they hold) by `dy`
    // so they keep their place on the page.
    void moveElementsToBand(const QList<report::Object *> &elements, report::Object *band, int dy,
                            int gesture = 0);
    void setBandHeight(report::Object *band, int height, int gesture = 0);
    // Runs `edit` on each element in one undoable step (inspector, toolbars).
    void editElements(const QList<report::Object *> &elements, const QString &text,
                      const std::function<void(const report::Element &)> &edit, int gesture = 0);

    // Gives an element a new user name in one undoable step; the event
    // bindings of the template's code follow it. A name another component
    // has is refused (editFailed).
    void renameElement(report::Object *element, const QString &name);

    report::Element addElement(report::Object *band, report::ElementKind kind,
                               const report::UmRect &rect);
    // A component of `kind` in its default size at the band's first free
    // place (below the others when none, the band growing for it).
    report::Element insertElement(report::Object *band, report::ElementKind kind);
    // A sub-report with its child report (a detail band) reading `pipeline`,
    // at the band's first free place; a stretching or section one as wide as
    // the page's printable width.
    enum class SubReportStyle { Fixed, Stretching, Section };
    report::Element insertSubReport(report::Object *band, SubReportStyle style,
                                    const PipelineRef &pipeline);
    // A data-bound text on `pipeline` and `field`.
    report::Element addDataField(report::Object *band, const report::UmRect &rect,
                                 const PipelineRef &pipeline, const QString &field);
    // Data-bound texts for `fields` side by side in `band` from `at` (its
    // top-left, band-relative; none: the band's first free place), each after
    // a caption label with the field's name unless `withLabels` is false, in
    // one undoable step. Returns what was added (labels and fields, in page
    // order); none when refused.
    QList<report::Object *> addDataFields(report::Object *band, std::optional<QPoint> at,
                                          const QList<DataFieldRef> &fields, bool withLabels);
    void deleteElements(const QList<report::Object *> &elements);

    // -- clipboard: the template's own text form of the components
    static QByteArray copyText(const QList<report::Object *> &elements);
    // Adds the components of `text` to `container` (a band or region), moved
    // by (dx, dy), with fresh names; their data bindings stay and are bound.
    // In a band they stay whole inside it, and it grows for them (one step).
    // Returns the pasted components; none when the text holds none.
    QList<report::Object *> paste(report::Object *container, const QByteArray &text, int dx = 0,
                                  int dy = 0);

    // -- arranging several components, each one undo step. The first element
    // of the list (the first picked) is the one the others follow.
    using Align = arrange::Align;
    using Size = arrange::Size;
    void alignElements(const QList<report::Object *> &elements, Align how);
    void makeSameSize(const QList<report::Object *> &elements, Size what);
    // Equal gaps between neighbours (at least three elements); the outermost stay.
    void spaceEvenly(const QList<report::Object *> &elements, Qt::Orientation direction);
    // Centres the components, as one block per band (or region), across the
    // page's printable width or within the band's height.
    void centreInBand(const QList<report::Object *> &elements, Qt::Orientation direction);
    // To the end (drawn last, on top) or the start of the order in their band.
    void bringToFront(const QList<report::Object *> &elements);
    void sendToBack(const QList<report::Object *> &elements);

    // -- page and bands (DesignDocumentBands.cpp), each one undo step
    void setPageSetup(const PageSettings &settings, int gesture = 0);
    // Shows a title, summary, page or column header or footer band (added
    // where the product puts it) or hides it (removed with its components).
    void setBandShown(report::BandKind kind, bool shown);
    // Runs `edit` on a band's properties (inspector).
    void editBand(report::Object *band, const QString &text,
                  const std::function<void(const report::Band &)> &edit, int gesture = 0);
    // A new innermost group breaking on a pipeline's field; null when refused.
    report::Group addGroup(const PipelineRef &pipeline, const QString &field);
    // Removes a group with its bands and their components.
    void removeGroup(report::Object *group);
    void setGroupBreak(report::Object *group, const PipelineRef &pipeline, const QString &field);
    // Runs `edit` on a group's own properties (inspector).
    void editGroup(report::Object *group, const QString &text,
                   const std::function<void(const report::Group &)> &edit);
    // Replaces the whole layout (a recovered copy) in one undoable step; the
    // views rebuild as on layoutReset and the history stays.
    void replaceLayout(report::ReportLayout layout, const QString &text);

    // -- called by the undo steps once the tree is in the state `to`
    void notifyEdited(const Snapshot &from, const Snapshot &to);
    // The layout's objects were all put in anew (replaceLayout and its undo).
    void notifyLayoutReplaced();

    // The element and every element inside it (regions), depth first.
    static QList<report::Object *> withDescendants(const QList<report::Object *> &elements);
    // The components among `objects` (not bands, groups or the report).
    static QList<report::Object *> onlyElements(const QList<report::Object *> &objects);

signals:
    // Properties of these objects (elements or bands) changed; `structural`
    // when some moved to another band or place.
    void objectsChanged(const QList<report::Object *> &objects, bool structural);
    // Band heights or the set of bands changed.
    void bandsChanged();
    // Components left the tree or came into it, each listed with what it
    // holds. The removed ones are still alive while the signal runs.
    void structureChanged(const QList<report::Object *> &removed,
                          const QList<report::Object *> &inserted);
    void selectionChanged();
    void lockChanged(const QList<report::Object *> &elements);
    void layoutReset();
    // An edit could not be made (the model refused it); nothing changed.
    void editFailed(const QString &message);

private:
    // What an edit takes out of the tree, for its undo step to keep.
    using Detached = std::vector<std::unique_ptr<report::Object>>;
    using Edit = std::function<void(Detached &)>;
    // The one way to change the report: snapshots `scope` (every object whose
    // properties or children the edit may change), runs `edit` and pushes the
    // difference as one undo step. An edit that throws is rolled back and
    // reported; it must not throw once it has taken something out.
    // `replacesLayout`: the views start over rather than follow the change.
    bool runEdit(const QString &text, const QList<report::Object *> &scope, const Edit &edit,
                 int gesture = 0, bool replacesLayout = false);
    // Every object of the layout, for edits of its structure.
    QList<report::Object *> wholeTree() const;
    void notifyChanged(const QList<report::Object *> &objects, bool structural);
    // Objects an undo step took out of the tree leave the selection and the locks.
    void forgetRemoved(const QList<report::Object *> &removed);
    // One step that runs `edit` on the elements' rectangles; what they hold
    // (regions) moves with them.
    void arrange(const QString &text, const QList<report::Object *> &elements,
                 const std::function<QList<report::UmRect>(QList<report::UmRect>)> &edit,
                 int minimum = 2);

    TppReport &m_report;
    QUndoStack m_undoStack;
    QList<report::Object *> m_selection;
    QSet<report::Object *> m_selected;
    QSet<const report::Object *> m_locked;
    int m_lastGesture = 0;
};

} // namespace designer
