#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Writes small descriptor files in both storage formats for loader tests.
namespace fixtures {

enum class Format { DataSnap, FireDac };

struct Column
{
    QString name;
    enum Type { Text, Integer, Picture } type = Text;
};

struct Table
{
    QList<Column> columns;
    QList<QList<QByteArray>> rows; // one value per column; pictures as raw bytes
};

void writeTable(const QString &path, Format format, const Table &table);

// Header file with the given title and report name, plus optional extra records.
Table header(const QString &title, const QString &reportName);

struct PipelineRecord
{
    QString nameForm, namePipeline, userPipeline, dataSet;
};
Table pipelineList(const QList<PipelineRecord> &records);

// A small valid PNG picture.
QByteArray picture();

} // namespace fixtures
