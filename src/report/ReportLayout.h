#pragma once

// A template as a document: the report tree with its structural edits (bands,
// groups, components, clipboard) and the default layout.

#include "report/StreamIO.h"
#include "report/Views.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace report {

struct FontFace;

// A template as a document: the tree and the operations the designer needs.
class ReportLayout
{
public:
    // The empty default report: A4 portrait, margins 6350, header, detail and
    // footer bands of 13229, a design layer and a parameter list.
    static ReportLayout defaultLayout(const QByteArray &reportName = "ppReport");
    // Reads either form. Throws Error when the bytes are not a template of a
    // TppReport or TppChildReport.
    static ReportLayout fromBytes(const QByteArray &bytes, StreamFormat *format = nullptr);
    explicit ReportLayout(std::unique_ptr<Object> root);
    ReportLayout(ReportLayout &&) = default;
    ReportLayout &operator=(ReportLayout &&) = default;

    QByteArray toBinary() const { return writeBinary(*m_root); }
    QByteArray toText() const { return writeText(*m_root); }
    ReportLayout clone() const { return ReportLayout(m_root->clone()); }

    Object &root() const { return *m_root; }
    PageSetup pageSetup() const { return PageSetup(m_root.get()); }

    // Bands of the main report in print order: header, title, column header,
    // group headers (outer first), detail, group footers (inner first), column
    // footer, summary, footer. The page style band is not among them.
    std::vector<Band> bands() const;
    Band band(BandKind kind) const; // not for group bands
    std::vector<Group> groups() const;
    // The same for any report object, e.g. a sub-report's child report.
    static std::vector<Band> bandsOf(const Object &report);
    static std::vector<Group> groupsOf(const Object &report);
    // Adds a title, summary, column or page style band where it belongs.
    Band addBand(BandKind kind);
    // A new innermost group breaking on a pipeline's field, with its header
    // and footer bands, as the product writes a fresh one; it goes after the
    // report's last group (or its bands).
    Group addGroup(const QString &pipelineComponent, const QString &pipelineUserName,
                   const QString &field);
    // Detaches a group with its bands and their components. The elements of
    // the groups after it get their new GroupNo, and ResetGroup references to
    // it are dropped.
    std::unique_ptr<Object> removeGroup(const Group &group);

    // Every element of the report (into regions, not into sub-reports' child
    // reports when `intoSubReports` is false).
    std::vector<Element> elements(bool intoSubReports = false) const;
    Element findElement(QByteArrayView name) const;

    // ppLabel1, ppLabel2...: the class name without its T and the smallest
    // number not yet used by any object's name in the template.
    QByteArray uniqueName(QByteArrayView className) const;

    // A new element with the product's default properties for its kind, a
    // unique name and user name, the band's codes and the design layer.
    // `name`, when given, is used as it is (the caller keeps names unique).
    // Text takes `face`, else the face most of the report's text is set in
    // (a walk over the report: callers adding many pass the face).
    Element addElement(const Band &band, ElementKind kind, const UmRect &rect,
                       const QByteArray &name = {}, const FontFace *face = nullptr);

    // Structure edits. takeObject detaches a subtree and reports where it was.
    std::unique_ptr<Object> takeObject(Object *o, Object **parent = nullptr, int *index = nullptr);
    Object *insertObject(Object *parent, int index, std::unique_ptr<Object> o);
    // Moves an element into another band or region (index -1: on top) and
    // fits its BandType and GroupNo (and those of the elements inside it).
    void moveElement(const Element &e, Object *newContainer, int index = -1);

    // The text form of the elements, for the clipboard.
    static QByteArray copyElements(const std::vector<Element> &elements);
    // Reads the clipboard's text form into `container` (a band or region),
    // giving every object a fresh unique name (and user name), fitting
    // BandType, GroupNo and the design layer. Throws Error for text that is
    // not a list of elements.
    std::vector<Element> pasteElements(Object *container, const QByteArray &text);

    // Every DataPipeline reference of the layout (elements, groups, the report
    // and child reports), with the object that holds it.
    struct PipelineReference
    {
        Object *object;
        QString componentName;
    };
    std::vector<PipelineReference> pipelineReferences() const;

    // The name of the design layer new elements go to (empty without layers).
    QByteArray defaultDesignLayer() const;

private:
    std::unique_ptr<Object> m_root;
};

} // namespace report
