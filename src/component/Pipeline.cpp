/*
 * A pipeline follows its data source through free notification and reads its field definitions
 * from that source's dataset. reachablePipelines gathers visible pipelines in a fixed order: the
 * template's own, the report form's, each data module's, and then other forms'. findPipeline
 * returns the first pipeline in that order whose name matches.
 */
#include "component/Pipeline.h"

#include "component/Forms.h"

TppDBPipeline::~TppDBPipeline() = default;

void TppDBPipeline::setName(const QString &name)
{
    // The old name is kept before the rename, so a user name that still equals it follows the new
    // name.
    const QString old = this->name();
    TComponent::setName(name);
    // The user name follows the component name until it is set on its own.
    if (m_userName.isEmpty() || m_userName == old)
        m_userName = name;
}

void TppDBPipeline::setDataSource(TDataSource *dataSource)
{
    if (m_dataSource == dataSource)
        return;
    if (m_dataSource)
        removeFreeNotification(m_dataSource);
    m_dataSource = dataSource;
    if (m_dataSource)
        freeNotification(m_dataSource);
}

void TppDBPipeline::notification(TComponent *component)
{
    if (component == m_dataSource)
        m_dataSource = nullptr;
}

QList<datasets::FieldDef> TppDBPipeline::fields() const
{
    // With no data source, or a source without a dataset, the pipeline has no fields.
    if (!m_dataSource || !m_dataSource->dataSet())
        return {};
    return m_dataSource->dataSet()->data().fieldDefs();
}

QStringList TppDBPipeline::fieldNames() const
{
    QStringList names;
    for (const auto &def : fields())
        names << def.name;
    return names;
}

bool TppDBPipeline::hasField(const QString &name) const
{
    if (!m_dataSource || !m_dataSource->dataSet())
        return false;
    return m_dataSource->dataSet()->data().fieldIndex(name) >= 0;
}

namespace {

void collectOwned(const TComponent *owner, const QString &ownerName,
                  std::vector<ReachablePipeline> &out)
{
    if (!owner)
        return;
    for (TComponent *c : owner->components()) {
        // Only visible pipelines owned directly by the container are taken; hidden ones are
        // skipped.
        if (auto *pipeline = dynamic_cast<TppDBPipeline *>(c); pipeline && pipeline->visible())
            out.push_back({pipeline, ownerName});
    }
}

} // namespace

std::vector<ReachablePipeline> reachablePipelines(const std::vector<TppDBPipeline *> &templatePipelines,
                                                  const TComponent *reportForm)
{
    std::vector<ReachablePipeline> result;
    for (TppDBPipeline *pipeline : templatePipelines) {
        if (pipeline && pipeline->visible())
            result.push_back({pipeline, QString()});
    }
    collectOwned(reportForm, reportForm ? reportForm->name() : QString(), result);
    const TApplication &app = Application();
    for (const TDataModule *module : app.dataModules())
        collectOwned(module, module->name(), result);
    for (const TForm *form : app.forms()) {
        // The report form is skipped here because its pipelines were already collected second.
        if (form != reportForm)
            collectOwned(form, form->name(), result);
    }
    return result;
}

TppDBPipeline *findPipeline(const QString &componentName,
                            const std::vector<TppDBPipeline *> &templatePipelines,
                            const TComponent *reportForm)
{
    // An empty name finds nothing.
    if (componentName.isEmpty())
        return nullptr;
    // The first match wins and case is ignored, so a same-named pipeline later in the order is
    // never returned.
    for (const ReachablePipeline &entry : reachablePipelines(templatePipelines, reportForm)) {
        if (entry.pipeline->name().compare(componentName, Qt::CaseInsensitive) == 0)
            return entry.pipeline;
    }
    return nullptr;
}
