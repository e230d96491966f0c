/*
 * Loads dataset components from their XML files, and links a data source to its dataset through
 * free notification, so the link is cleared when that dataset is destroyed.
 */
#include "component/Data.h"

void TClientDataSet::loadFromFile(const QString &fileName)
{
    // The assignment replaces the whole previous dataset, both definitions and records, and the
    // new one is then opened.
    m_data = datasets::readClientDataSetXml(fileName, datasets::LoadMode::Full);
    m_data.open();
}

void TClientDataSet::loadStructureFromFile(const QString &fileName)
{
    m_data = datasets::readClientDataSetXml(fileName, datasets::LoadMode::StructureOnly);
    m_data.open();
}

void TClientDataSet::assignFieldDefs(const TDataSet &source)
{
    // The dataset stays closed after the new definitions are set, until createDataSet empties and
    // opens it.
    m_data.close();
    m_data.setFieldDefs(source.data().fieldDefs());
}

void TClientDataSet::createDataSet()
{
    m_data.emptyDataSet();
    m_data.open();
}

void TFDMemTable::loadFromFile(const QString &fileName)
{
    m_data = datasets::readFireDacXml(fileName, datasets::LoadMode::Full);
    m_data.open();
}

TDataSource::~TDataSource() = default;

void TDataSource::setDataSet(TDataSet *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // The link to the old dataset is dropped before the new one is made, so a destroyed former
    // dataset can no longer reach this source.
    if (m_dataSet)
        removeFreeNotification(m_dataSet);
    m_dataSet = dataSet;
    if (m_dataSet)
        freeNotification(m_dataSet);
}

void TDataSource::notification(TComponent *component)
{
    // The dataset is going away, so the source forgets it and dataSet() returns null from then on.
    if (component == m_dataSet)
        m_dataSet = nullptr;
}
