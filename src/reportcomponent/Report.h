#pragma once

// The report component and its template object. The layout itself, its views
// and edit operations are in ReportModel.h (read its top comment first).
//
//   TppReport report(hostForm);            // owned by the host form
//   report.Template.FileName = path;
//   report.Template.LoadFromFile();        // either form; binds pipelines
//   report.layout().bands() ...            // edit through the model
//   report.Template.SaveToFile();          // binary, atomically
//
// Pipelines: LoadFromFile binds every DataPipeline reference of the new
// layout through findPipeline (the template's own pipelines, the report's
// form, data modules, other forms). pipelineFor(element) gives the bound
// pipeline; the designer binds new references with bindPipeline.

#include "component/Component.h"
#include "component/Pipeline.h"
#include "report/ReportModel.h"

#include <QString>

#include <memory>
#include <vector>

class TppReport;

enum TppFormatType { ftBinary, ftASCII };
enum TppSaveToType { stFile, stDatabase };

// The report's template settings and file operations.
class TppReportTemplate
{
public:
    explicit TppReportTemplate(TppReport &report) : m_report(report) {}

    QString FileName;
    TppFormatType Format = ftBinary;
    TppSaveToType SaveTo = stFile;
    int Offset = 0;

    // Reads FileName in either form, replaces the report's layout and binds
    // its pipeline references. On any failure it throws Error and the report
    // keeps the layout it had. FileName, Format and SaveTo are not changed.
    void LoadFromFile();
    // Writes the report's layout to FileName in Format, creating or replacing
    // the file atomically. Throws Error when it cannot (empty name, missing
    // folder, read-only file, ...), leaving any existing file as it was.
    void SaveToFile();

private:
    TppReport &m_report;
};

// The report component.
class TppReport : public TComponent
{
public:
    explicit TppReport(TComponent *owner = nullptr);
    ~TppReport() override;
    QString className() const override { return QStringLiteral("TppReport"); }

    TppReportTemplate Template;

    report::ReportLayout &layout() { return m_layout; }
    const report::ReportLayout &layout() const { return m_layout; }
    // Replaces the layout (unbinding the old one's pipelines) and binds the
    // new one's references.
    void setLayout(report::ReportLayout layout);

    // The template's SaveAsTemplate setting (false when absent).
    bool saveAsTemplate() const;

    // -- pipelines
    // Binds every reference that is not bound yet; returns how many stay unbound.
    int bindPipelines();
    // Binds one reference by component name (also "Form.Pipeline"); null when
    // no reachable pipeline has that name.
    TppDBPipeline *bindPipeline(const QString &componentName);
    // The pipeline bound to an object's DataPipeline, or null.
    TppDBPipeline *pipelineFor(const report::Object &o) const;
    // The bound pipelines, each once, in binding order.
    std::vector<TppDBPipeline *> dataPipelines() const;
    // The names the template's code may give a pipeline: those of the bound
    // pipelines and of every other one the report can reach, as the preview
    // hands them to the code.
    QStringList codePipelineNames() const;
    // A bound pipeline by user name (letter case ignored), or null.
    TppDBPipeline *findPipelineByUserName(const QString &userName) const;
    // References in the layout that bind to nothing (for the layout check).
    QStringList unboundPipelineReferences() const;
    // Pipelines the template itself carries, as components owned by the report.
    const std::vector<TppDBPipeline *> &templatePipelines() const { return m_templatePipelines; }

protected:
    void notification(TComponent *component) override;

private:
    void clearBindings();
    void createTemplatePipelines();

    report::ReportLayout m_layout;
    std::vector<TppDBPipeline *> m_templatePipelines;
    // Bound references by upper-cased component name, in binding order.
    std::vector<std::pair<QString, TppDBPipeline *>> m_bindings;
};
