/*
 * Writes test tables to XML files in either a DATAPACKET layout with a METADATA section and
 * ROWDATA rows, or an FDBS layout with a column list and a row list. writeTable opens the file,
 * writes the XML declaration by hand, then passes one QXmlStreamWriter to the matching writer.
 * Each writer emits the column definitions first and then one element per row. header and
 * pipelineList build text-only tables for a layout's header and pipeline-list files, and picture
 * supplies fixed bytes for picture columns.
 */
#include "LayoutFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QXmlStreamWriter>

namespace fixtures {

namespace {

// Each row becomes an empty ROW element with one attribute per column. Picture bytes are written
// as base64 and every other value as UTF-8 text.
void writeDataSnap(QXmlStreamWriter &w, const Table &t)
{
    w.writeStartElement("DATAPACKET");
    w.writeAttribute("Version", "2.0");
    w.writeStartElement("METADATA");
    w.writeStartElement("FIELDS");
    for (const Column &c : t.columns) {
        w.writeEmptyElement("FIELD");
        w.writeAttribute("attrname", c.name);
        switch (c.type) {
        case Column::Text:
            w.writeAttribute("fieldtype", "string");
            w.writeAttribute("WIDTH", "60");
            break;
        case Column::Integer:
            w.writeAttribute("fieldtype", "i4");
            break;
        case Column::Picture:
            w.writeAttribute("fieldtype", "bin.hex");
            w.writeAttribute("SUBTYPE", "Graphics");
            w.writeAttribute("WIDTH", "1");
            break;
        }
    }
    w.writeEndElement();
    w.writeEmptyElement("PARAMS");
    w.writeEndElement();
    w.writeStartElement("ROWDATA");
    for (const auto &row : t.rows) {
        w.writeEmptyElement("ROW");
        // QList::value returns an empty QByteArray for a missing index, so a row shorter than the
        // column list writes empty attributes.
        for (int i = 0; i < t.columns.size(); ++i) {
            const QByteArray &v = row.value(i);
            w.writeAttribute(t.columns[i].name, t.columns[i].type == Column::Picture
                                                    ? QString::fromLatin1(v.toBase64())
                                                    : QString::fromUtf8(v));
        }
    }
    w.writeEndElement();
    w.writeEndElement();
}

// Rows go under RowList with an Original element per row, holding plain values as attributes and
// each picture as a child element whose CDATA is upper-case hex.
void writeFireDac(QXmlStreamWriter &w, const Table &t)
{
    w.writeStartElement("FDBS");
    w.writeAttribute("Version", "15");
    w.writeStartElement("Manager");
    w.writeStartElement("TableList");
    w.writeStartElement("Table");
    w.writeAttribute("Name", "Table");
    w.writeStartElement("ColumnList");
    for (const Column &c : t.columns) {
        w.writeEmptyElement("Column");
        w.writeAttribute("Name", c.name);
        switch (c.type) {
        case Column::Text:
            w.writeAttribute("DataType", "AnsiString");
            w.writeAttribute("Size", "60");
            break;
        case Column::Integer:
            w.writeAttribute("DataType", "Int32");
            break;
        case Column::Picture:
            w.writeAttribute("DataType", "Blob");
            w.writeAttribute("BlobData", "True");
            break;
        }
        w.writeAttribute("AllowNull", "True");
        w.writeAttribute("OriginColName", c.name);
    }
    w.writeEndElement();
    w.writeEmptyElement("ConstraintList");
    w.writeEmptyElement("ViewList");
    w.writeStartElement("RowList");
    // RowID counts up from 0 in row order.
    int id = 0;
    for (const auto &row : t.rows) {
        w.writeStartElement("Row");
        w.writeAttribute("RowID", QString::number(id++));
        w.writeStartElement("Original");
        // Attributes must be written before any child element, because QXmlStreamWriter can only
        // add attributes right after a start tag; that is why plain columns and pictures are
        // written in two separate loops.
        for (int i = 0; i < t.columns.size(); ++i) {
            if (t.columns[i].type != Column::Picture)
                w.writeAttribute(t.columns[i].name, QString::fromUtf8(row.value(i)));
        }
        for (int i = 0; i < t.columns.size(); ++i) {
            if (t.columns[i].type == Column::Picture) {
                w.writeStartElement(t.columns[i].name);
                w.writeCDATA(QString::fromLatin1(row.value(i).toHex().toUpper()));
                w.writeEndElement();
            }
        }
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement(); // RowList
    w.writeEndElement(); // Table
    w.writeEndElement(); // TableList
    w.writeEmptyElement("RelationList");
    w.writeStartElement("UpdatesJournal");
    w.writeEmptyElement("Changes");
    w.writeEndElement();
    w.writeEndElement(); // Manager
    w.writeEndElement(); // FDBS
}

} // namespace

// An unwritable path aborts the test run through qFatal, so callers never see a half-written
// fixture.
void writeTable(const QString &path, Format format, const Table &table)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write fixture %s", qPrintable(path));
    QXmlStreamWriter w(&file);
    // The declaration is written straight to the file before the writer emits anything, and
    // writeStartDocument is never called, so there is exactly one declaration.
    if (format == Format::DataSnap) {
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  ");
        writeDataSnap(w, table);
    } else {
        file.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
        writeFireDac(w, table);
    }
}

// A one-row table with two text columns whose names differ in letter case.
Table header(const QString &title, const QString &reportName)
{
    Table t;
    t.columns = {{"REPORTTITLE"}, {"reportname"}};
    t.rows = {{title.toUtf8(), reportName.toUtf8()}};
    return t;
}

// One row per record, with the four text columns in a fixed order; an empty list still yields the
// columns but no rows.
Table pipelineList(const QList<PipelineRecord> &records)
{
    Table t;
    t.columns = {{"NAMEFORM"}, {"NAMEPIPELINE"}, {"USERPIPELINE"}, {"DATASET"}};
    for (const PipelineRecord &r : records)
        t.rows.append({r.nameForm.toUtf8(), r.namePipeline.toUtf8(), r.userPipeline.toUtf8(),
                       r.dataSet.toUtf8()});
    return t;
}

// The bytes are the same on every call, so a test can compare a loaded blob with picture()
// directly.
QByteArray picture()
{
    // 1x1 red PNG.
    return QByteArray::fromHex("89504E470D0A1A0A0000000D49484452000000010000000108020000009077"
                               "53DE0000000C4944415408D763F8CFC000000301010018DD8DB00000000049"
                               "454E44AE426082");
}

} // namespace fixtures
