/*
 * Keeps a report's layout together with the pipelines its DataPipeline references resolve to, and
 * loads or saves that layout through the template object. Setting a layout drops the old bindings
 * and template pipelines, creates a pipeline component for each named pipeline object in the
 * layout, then binds each distinct reference. Bindings are pairs of an upper-cased name and a
 * pipeline. Each bound pipeline gets a free notification, and notification removes a destroyed
 * component from both the bindings and the template pipelines. Name lookups ignore letter case.
 */
#include "reportcomponent/Report.h"

#include "component/Forms.h"
#include "platform/Error.h"
#include "report/CodeModule.h"
#include "report/TemplateFile.h"

#include <QCoreApplication>

#include <algorithm>

using report::Object;
using report::ReportLayout;

namespace {

// Bindings are matched on this key, so "orders" and "ORDERS" share one entry.
QString key(const QString &componentName)
{
    return componentName.toUpper();
}

} // namespace

// -- TppReportTemplate

void TppReportTemplate::LoadFromFile()
{
    m_report.setLayout(report::readLayoutFile(FileName));
}

void TppReportTemplate::SaveToFile()
{
    // Only stFile is written, and this check runs before any file is touched.
    if (SaveTo != stFile)
        throw Error(QCoreApplication::translate("TemplateFile",
                                                "Cannot save the template: only files are supported"));
    report::writeTemplateFile(FileName, m_report.layout().root(),
                              Format == ftBinary ? report::StreamFormat::Binary
                                                 : report::StreamFormat::Text);
}

// -- TppReport

TppReport::TppReport(TComponent *owner)
    : TComponent(owner), Template(*this), m_layout(ReportLayout::defaultLayout())
{}

TppReport::~TppReport()
{
    clearBindings();
}

void TppReport::setLayout(ReportLayout layout)
{
    // Bindings are released before the template pipelines they may point to are deleted. The new
    // template pipelines are created before bindPipelines, because plain names are searched among
    // them.
    clearBindings();
    for (TppDBPipeline *p : m_templatePipelines)
        delete p;
    m_templatePipelines.clear();
    m_layout = std::move(layout);
    createTemplatePipelines();
    bindPipelines();
}

bool TppReport::saveAsTemplate() const
{
    const report::Value *v = m_layout.root().find("SaveAsTemplate");
    return v && v->toBool();
}

void TppReport::createTemplatePipelines()
{
    m_layout.root().forEach([&](const Object &o) {
        // Objects with no name, and objects whose class name lacks the Pipeline suffix, get no
        // component.
        if (!o.className.endsWith("Pipeline") || o.name.isEmpty())
            return true;
        auto *p = new TppDBPipeline(this);
        try {
            p->setName(o.nameString());
        } catch (const Error &) {
            delete p; // a name the component layer refuses cannot be referenced either
            return true;
        }
        if (const report::Value *user = o.find("UserName"))
            p->setUserName(user->toString());
        // Visible is applied only when it is stored as a boolean.
        if (const report::Value *visible = o.find("Visible"); visible && visible->isBoolean())
            p->setVisible(visible->toBool());
        m_templatePipelines.push_back(p);
        return true;
    });
}

TppDBPipeline *TppReport::bindPipeline(const QString &componentName)
{
    if (componentName.isEmpty())
        return nullptr;
    auto it = std::find_if(m_bindings.begin(), m_bindings.end(),
                           [&](const auto &b) { return b.first == key(componentName); });
    if (it != m_bindings.end())
        return it->second;
    TppDBPipeline *found = nullptr;
    const qsizetype dot = componentName.indexOf(u'.');
    // dot > 0 needs text before the dot, so ".Orders" takes the plain-name path.
    if (dot > 0) {
        // "Form.Pipeline": the pipeline of that name on the application's form
        // or data module of that name.
        const TComponent *holder = Application().findComponent(componentName.left(dot));
        if (holder)
            found =
                dynamic_cast<TppDBPipeline *>(holder->findComponent(componentName.mid(dot + 1)));
        // An invisible pipeline on another form counts as not found.
        if (found && !found->visible())
            found = nullptr;
    } else {
        found = findPipeline(componentName, m_templatePipelines, owner());
    }
    if (found) {
        m_bindings.emplace_back(key(componentName), found);
        // The free notification lets notification() drop this binding when the pipeline is
        // destroyed.
        freeNotification(found);
    }
    return found;
}

int TppReport::bindPipelines()
{
    int unbound = 0;
    QStringList seen;
    for (const auto &ref : m_layout.pipelineReferences()) {
        // Names repeated in any letter case count once, so the result is the number of distinct
        // unbound names.
        if (seen.contains(ref.componentName, Qt::CaseInsensitive))
            continue;
        seen << ref.componentName;
        if (!bindPipeline(ref.componentName))
            ++unbound;
    }
    return unbound;
}

TppDBPipeline *TppReport::pipelineFor(const Object &o) const
{
    const report::Value *v = o.find("DataPipeline");
    // Only an identifier names a pipeline; a missing DataPipeline, or one that is not an
    // identifier, gives null.
    if (!v || v->type() != report::ValueType::Ident)
        return nullptr;
    const QString k = key(v->toString());
    for (const auto &b : m_bindings) {
        if (b.first == k)
            return b.second;
    }
    return nullptr;
}

std::vector<TppDBPipeline *> TppReport::dataPipelines() const
{
    std::vector<TppDBPipeline *> out;
    for (const auto &b : m_bindings) {
        // Different names can bind the same pipeline; it is listed once, at the position of its
        // first binding.
        if (std::find(out.begin(), out.end(), b.second) == out.end())
            out.push_back(b.second);
    }
    return out;
}

QStringList TppReport::codePipelineNames() const
{
    QStringList names;
    for (const TppDBPipeline *p : dataPipelines())
        names << report::pipelineCodeNames(p->name(), p->userName());
    for (const ReachablePipeline &r : reachablePipelines(m_templatePipelines, owner()))
        names << report::pipelineCodeNames(r.pipeline->name(), r.pipeline->userName());
    return names;
}

TppDBPipeline *TppReport::findPipelineByUserName(const QString &userName) const
{
    for (TppDBPipeline *p : dataPipelines()) {
        if (p->userName().compare(userName, Qt::CaseInsensitive) == 0)
            return p;
    }
    return nullptr;
}

QStringList TppReport::unboundPipelineReferences() const
{
    QStringList out;
    for (const auto &ref : m_layout.pipelineReferences()) {
        // A reference counts as unbound when its own object resolves to nothing, and it is listed
        // once per name in any letter case.
        if (!pipelineFor(*ref.object) && !out.contains(ref.componentName, Qt::CaseInsensitive))
            out << ref.componentName;
    }
    return out;
}

void TppReport::notification(TComponent *component)
{
    m_bindings.erase(std::remove_if(m_bindings.begin(), m_bindings.end(),
                                    [&](const auto &b) { return b.second == component; }),
                     m_bindings.end());
    m_templatePipelines.erase(
        std::remove(m_templatePipelines.begin(), m_templatePipelines.end(), component),
        m_templatePipelines.end());
}

void TppReport::clearBindings()
{
    for (const auto &b : m_bindings)
        removeFreeNotification(b.second);
    m_bindings.clear();
}
