#pragma once

#include "component/Component.h"
#include "component/Data.h"

#include <QStringList>

// The report's database pipeline: a named source of records whose fields come
// from its data source's dataset.
class TppDBPipeline : public TComponent
{
public:
    using TComponent::TComponent;
    ~TppDBPipeline() override;
    QString className() const override { return QStringLiteral("TppDBPipeline"); }

    // Setting the component name also sets the user name, as the report
    // component does; set UserName afterwards.
    void setName(const QString &name) override;
    const QString &userName() const { return m_userName; }
    void setUserName(const QString &userName) { m_userName = userName; }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    TDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(TDataSource *dataSource);

    // Field definitions of the dataset behind the data source (empty when none).
    QList<datasets::FieldDef> fields() const;
    QStringList fieldNames() const;
    bool hasField(const QString &name) const; // without regard to letter case

protected:
    void notification(TComponent *component) override;

private:
    QString m_userName;
    bool m_visible = true;
    TDataSource *m_dataSource = nullptr;
};

// The report's search for a pipeline reference when a template is loaded: by
// component name without regard to letter case, first match in this order:
// `templatePipelines`, the pipelines owned by `reportForm` (the form that owns
// the report), those of the application's data modules, then those of the
// application's other forms. Only visible pipelines are found.
TppDBPipeline *findPipeline(const QString &componentName,
                            const std::vector<TppDBPipeline *> &templatePipelines,
                            const TComponent *reportForm);

// Every visible pipeline the report can reach, in the search's order, each
// with the name of its owner ("" for the template's own).
struct ReachablePipeline
{
    TppDBPipeline *pipeline = nullptr;
    QString ownerName;
};
std::vector<ReachablePipeline> reachablePipelines(const std::vector<TppDBPipeline *> &templatePipelines,
                                                  const TComponent *reportForm);
