#pragma once

#include "component/Component.h"
#include "datasets/DataSet.h"

// Dataset components: one class each for the two storage kinds, holding an
// in-memory dataset.
class TDataSet : public TComponent
{
public:
    using TComponent::TComponent;
    datasets::DataSet &data() { return m_data; }
    const datasets::DataSet &data() const { return m_data; }
    // Loads the file (definitions and records) in the component's own format.
    virtual void loadFromFile(const QString &fileName) = 0;

    void open() { m_data.open(); }
    void first() { m_data.first(); }
    void next() { m_data.next(); }
    bool eof() const { return m_data.eof(); }
    void emptyDataSet() { m_data.emptyDataSet(); }
    QString fieldAsString(const QString &name) const { return m_data.fieldAsString(name); }

protected:
    datasets::DataSet m_data;
};

// Stands in for the DataSnap client dataset (XML data packets).
class TClientDataSet : public TDataSet
{
public:
    using TDataSet::TDataSet;
    QString className() const override { return QStringLiteral("TClientDataSet"); }
    void loadFromFile(const QString &fileName) override;
    // Loads definitions only (the file is still checked to be a packet).
    void loadStructureFromFile(const QString &fileName);
    // Field definitions of another dataset; drops the records.
    void assignFieldDefs(const TDataSet &source);
    // An empty, open dataset from the current field definitions.
    void createDataSet();
};

// Stands in for the FireDAC in-memory table (XML storage, chosen by the ".XML" ending).
class TFDMemTable : public TDataSet
{
public:
    using TDataSet::TDataSet;
    QString className() const override { return QStringLiteral("TFDMemTable"); }
    void loadFromFile(const QString &fileName) override;
};

class TDataSource : public TComponent
{
public:
    using TComponent::TComponent;
    ~TDataSource() override;
    QString className() const override { return QStringLiteral("TDataSource"); }
    TDataSet *dataSet() const { return m_dataSet; }
    void setDataSet(TDataSet *dataSet);

protected:
    void notification(TComponent *component) override;

private:
    TDataSet *m_dataSet = nullptr;
};
