/*
 * Checks a report template's layout against the pipelines its report can bind, and gathers every
 * finding into a Result. checkReport lists each pipeline reference with where its bound pipeline
 * is owned, data fields missing from bound outside pipelines, elements outside their band or the
 * printable width, duplicate names, and compile errors of the template's code. checkLayout adds
 * the template file's path and stream format. Result::ok then decides whether the template passes.
 */
#include "layout/LayoutCheck.h"

#include "report/CodeModule.h"
#include "report/Names.h"
#include "platform/Error.h"
#include "component/Pipeline.h"
#include "reportcomponent/Report.h"
#include "report/TemplateFile.h"


namespace layoutcheck {

namespace {

// Names the bound pipeline's owner: "template" for the report itself, otherwise the host form's or
// another owner's name, or empty when there is no owner.
QString bindingPlace(const TComponent *hostForm, const TppReport &report,
                     const TppDBPipeline &pipeline)
{
    const TComponent *owner = pipeline.owner();
    if (owner == &report)
        return QStringLiteral("template");
    if (hostForm && owner == hostForm)
        return hostForm->name();
    return owner ? owner->name() : QString();
}

void checkBounds(const report::ReportLayout &layout, std::vector<OutOfBounds> &out)
{
    const int pageWidth = layout.pageSetup().printableWidth();
    for (const report::Band &band : layout.bands()) {
        const int bandHeight = band.height();
        for (const report::Element &element : band.elements()) {
            const report::UmRect r = element.rect();
            // Leaving the band is checked first, so an element outside both the band and the page
            // is reported once, as Band.
            if (r.left < 0 || r.top < 0 || r.bottom() > bandHeight)
                out.push_back({element.name(), band.name(), OutOfBounds::Band, element.object()});
            else if (r.right() > pageWidth)
                out.push_back({element.name(), band.name(), OutOfBounds::Page, element.object()});
        }
    }
}

} // namespace

bool Result::ok() const
{
    // Out-of-bounds elements do not make the result fail; every other kind of finding does.
    if (!missingFields.empty() || !scriptErrors.empty() || !duplicateNames.empty())
        return false;
    for (const Reference &r : references) {
        if (!r.boundTo)
            return false;
    }
    return true;
}

QString ScriptError::text() const
{
    // Formats through report::ScriptError with no report, so the text takes the same form as the
    // model's own errors.
    return report::ScriptError{nullptr, component, event, line, column, message}.text();
}

QString formatName(report::StreamFormat format)
{
    return format == report::StreamFormat::Binary ? QStringLiteral("binary")
                                                  : QStringLiteral("text");
}

Result checkLayout(const TComponent &hostForm, const TppReport &report, const QString &templatePath)
{
    const report::StreamFormat format = report::templateFileFormat(templatePath);
    Result result = checkReport(&hostForm, report);
    result.templatePath = templatePath;
    result.format = format;
    return result;
}

Result checkReport(const TComponent *hostForm, const TppReport &report)
{
    Result result;
    const report::ReportLayout &layout = report.layout();
    for (const auto &ref : layout.pipelineReferences()) {
        // boundTo stays empty when no pipeline is found, which makes ok() false.
        Reference entry{ref.object->nameString(), ref.componentName, std::nullopt, ref.object};
        if (const TppDBPipeline *pipeline = report.pipelineFor(*ref.object))
            entry.boundTo = bindingPlace(hostForm, report, *pipeline);
        result.references.push_back(std::move(entry));
    }

    for (const report::Element &element : layout.elements(true)) {
        const QString field = element.dataField();
        if (field.isEmpty())
            continue;
        const TppDBPipeline *pipeline = report.pipelineFor(*element.object());
        // An unbound reference is reported as such, and the template's own
        // pipelines carry no dataset here: neither has fields to check.
        if (!pipeline || pipeline->owner() == &report)
            continue;
        if (!pipeline->hasField(field))
            result.missingFields.push_back(
                {element.name(), element.dataPipeline(), field, element.object()});
    }

    checkBounds(layout, result.outOfBounds);

    for (const report::DuplicateName &d : report::duplicateNames(layout.root()))
        result.duplicateNames.push_back(
            {d.name, d.userName, d.object->nameString(), d.first->nameString(), d.object});

    const QStringList pipelines = report.codePipelineNames();
    // Names are built from the same pipeline names the compile uses, so an error's component
    // resolves as the code sees it.
    const report::ScriptNames names(layout.root(), pipelines);
    for (const report::ScriptError &e : report::compileErrors(layout.root(), pipelines)) {
        const int id = names.resolve(e.component);
        // A component that does not resolve gives a negative id, and the entry then carries no
        // object.
        result.scriptErrors.push_back(
            {e.report ? report::reportDisplayName(*e.report) : QString(), e.component, e.event,
             e.line, e.column, e.message,
             id >= 0 ? names.targets()[std::size_t(id)].object : nullptr});
    }
    return result;
}

} // namespace layoutcheck
