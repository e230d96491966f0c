#pragma once

#include "component/Data.h"
#include "designer/core/DesignDocument.h"
#include "component/Pipeline.h"
#include "reportcomponent/Report.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>
#include "TestFiles.h"

// A report loaded from a template with a design document on it. The document
// goes before the report (members are destroyed in reverse order).
struct DesignFixture
{
    TComponent form;
    TppReport *report = nullptr;
    std::unique_ptr<designer::DesignDocument> doc;
    QByteArray original; // the layout's binary form as read

    explicit DesignFixture(const QString &path)
    {
        report = new TppReport(&form);
        report->Template.FileName = path;
        report->Template.LoadFromFile();
        doc = std::make_unique<designer::DesignDocument>(*report);
        original = bytes();
    }

    QByteArray bytes() const { return report->layout().toBinary(); }
    report::ReportLayout &layout() const { return report->layout(); }
    report::Object *element(const char *name) const
    {
        const report::Element e = layout().findElement(name);
        EXPECT_TRUE(e) << name;
        return e.object();
    }
    report::Object *band(report::BandKind kind) const { return layout().band(kind).object(); }
    QUndoStack &undo() const { return *doc->undoStack(); }
};

// The corpus's report templates (binary and text); none without the corpus.
using testfiles::corpusTemplates;

// A pipeline on `form` over a client dataset with these fields, as a loaded
// layout has them.
inline TppDBPipeline *
addPipeline(TComponent &form, const QString &name, const QString &userName,
            const std::vector<std::pair<QString, datasets::FieldType>> &fields)
{
    auto *pipeline = new TppDBPipeline(&form);
    pipeline->setName(name);
    pipeline->setUserName(userName);
    auto *source = new TDataSource(&form);
    auto *data = new TClientDataSet(&form);
    QList<datasets::FieldDef> defs;
    for (const auto &[fieldName, type] : fields) {
        datasets::FieldDef def;
        def.name = fieldName;
        def.type = type;
        defs << def;
    }
    data->data().setFieldDefs(defs);
    source->setDataSet(data);
    pipeline->setDataSource(source);
    return pipeline;
}

inline QString testData(const char *name)
{
    return QStringLiteral(VORN_TEST_DATA_DIR "/") + QLatin1String(name);
}
